#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Result.h"

#include "engine/core/Asset.h"
#include "engine/core/Color.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace engine {

class Object;
class Component;
class AssetCache;

using Json = nlohmann::json;

// What a field reader may need beyond the value: somewhere to resolve references to objects
// of the same file (done after every object of the file exists) and the asset cache.
class ReadContext {
public:
    virtual ~ReadContext() = default;
    // Calls `bind` with the object `reference` names ("Canvas/Main/Play" or "#id") once all the
    // objects of the file exist; with nullptr and a warning when it names nothing.
    virtual void deferObjectReference(const std::string& reference, std::function<void(Object*)> bind) = 0;
    virtual AssetCache* assets() = 0;
};

// Writes an object reference back as text (its path), for `get` and for tools.
std::string describeObject(const Object* object);

// Reads and writes one field type from and to JSON. An error message means the value was not
// usable and the field keeps its default.
template <class T, class Enable = void>
struct FieldCodec;

using FieldError = std::optional<std::string>;

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static FieldError read(const Json& j, T& out, ReadContext&) {
        if (!j.is_number()) return "expected a number";
        if constexpr (std::is_integral_v<T>) {
            if (!j.is_number_integer() && !j.is_number_unsigned()) {
                double d = j.get<double>();
                if (d != static_cast<double>(static_cast<long long>(d))) return "expected a whole number";
            }
            long double v = j.get<long double>();
            if (v < static_cast<long double>(std::numeric_limits<T>::min()) ||
                v > static_cast<long double>(std::numeric_limits<T>::max()))
                return "number out of range";
            out = static_cast<T>(v);
        } else {
            out = j.get<T>();
        }
        return std::nullopt;
    }
    static Json write(const T& v) { return v; }
};

template <>
struct FieldCodec<bool> {
    static FieldError read(const Json& j, bool& out, ReadContext&) {
        if (!j.is_boolean()) return "expected true or false";
        out = j.get<bool>();
        return std::nullopt;
    }
    static Json write(bool v) { return v; }
};

template <>
struct FieldCodec<std::string> {
    static FieldError read(const Json& j, std::string& out, ReadContext&) {
        if (!j.is_string()) return "expected a string";
        out = j.get<std::string>();
        return std::nullopt;
    }
    static Json write(const std::string& v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static FieldError read(const Json& j, T& out, ReadContext&) {
        if (!j.is_number_integer()) return "expected an enumeration value (a whole number)";
        out = static_cast<T>(j.get<long long>());
        return std::nullopt;
    }
    static Json write(const T& v) { return static_cast<long long>(v); }
};

namespace detail {
template <int N>
FieldError readFloats(const Json& j, float* out) {
    if (!j.is_array() || j.size() != N) return "expected an array of " + std::to_string(N) + " numbers";
    for (int i = 0; i < N; ++i) {
        if (!j[i].is_number()) return "expected an array of " + std::to_string(N) + " numbers";
    }
    for (int i = 0; i < N; ++i) out[i] = j[i].get<float>();
    return std::nullopt;
}
}  // namespace detail

template <glm::length_t N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static FieldError read(const Json& j, V& out, ReadContext&) {
        float tmp[N];
        if (auto e = detail::readFloats<N>(j, tmp)) return e;
        for (int i = 0; i < N; ++i) out[i] = tmp[i];
        return std::nullopt;
    }
    static Json write(const V& v) {
        Json a = Json::array();
        for (int i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
};

// Rotations are written as Euler angles in degrees, [x, y, z].
template <>
struct FieldCodec<glm::quat> {
    static FieldError read(const Json& j, glm::quat& out, ReadContext&);
    static Json write(const glm::quat& q);
};

template <>
struct FieldCodec<Color> {
    static FieldError read(const Json& j, Color& out, ReadContext&);
    static Json write(const Color& c);
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static FieldError read(const Json& j, std::vector<T>& out, ReadContext& ctx) {
        if (!j.is_array()) return "expected an array";
        // Sized first so that references bound later point into storage that no longer moves.
        out.assign(j.size(), T{});
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (auto e = FieldCodec<T>::read(j[i], out[i], ctx)) return "element " + std::to_string(i) + ": " + *e;
        }
        return std::nullopt;
    }
    static Json write(const std::vector<T>& v) {
        Json a = Json::array();
        for (const T& x : v) a.push_back(FieldCodec<T>::write(x));
        return a;
    }
};

// A reference to an object, or to the first component of type T on that object.
template <class T>
struct FieldCodec<Handle<T>> {
    static FieldError read(const Json& j, Handle<T>& out, ReadContext& ctx) {
        out = Handle<T>();
        if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return std::nullopt;
        if (!j.is_string()) return "expected an object path or \"#id\"";
        Handle<T>* target = &out;
        ctx.deferObjectReference(j.get<std::string>(), [target](Object* object) {
            if (!object) return;
            if constexpr (std::is_same_v<T, Object>) {
                *target = Handle<Object>(object);
            } else {
                *target = Handle<T>(object->template getComponent<T>());
            }
        });
        return std::nullopt;
    }
    static Json write(const Handle<T>& h) {
        T* t = h.get();
        if (!t) return nullptr;
        if constexpr (std::is_same_v<T, Object>) {
            return describeObject(t);
        } else {
            return describeObject(&t->object());
        }
    }
};

// Loads (once per run) the asset file the string names.
Result<std::shared_ptr<Asset>> loadAssetForField(ReadContext& ctx, const std::string& path, const std::type_info& type);

template <class T>
struct FieldCodec<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
    static FieldError read(const Json& j, std::shared_ptr<T>& out, ReadContext& ctx) {
        out.reset();
        if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return std::nullopt;
        if (!j.is_string()) return "expected an asset path";
        Result<std::shared_ptr<Asset>> asset = loadAssetForField(ctx, j.get<std::string>(), typeid(T));
        if (!asset) return asset.error();
        out = std::dynamic_pointer_cast<T>(asset.value());
        if (!out) return "asset " + j.get<std::string>() + " is of another type";
        return std::nullopt;
    }
    static Json write(const std::shared_ptr<T>& a) {
        if (!a) return nullptr;
        return a->path;
    }
};

}  // namespace engine
