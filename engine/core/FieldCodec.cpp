/*
 * Holds the JSON conversions for rotations, colours and asset references that the header only
 * declares. The rotation and colour readers gather into temporaries and assign their output once
 * the whole value has proved usable, so a failed read leaves the field untouched. Asset paths are
 * resolved through the cache supplied by the read context.
 */
#include "engine/core/FieldCodec.h"

#include <cctype>

#include "engine/core/AssetCache.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace engine {

std::string describeObject(const Object* object) {
    if (!object) return {};
    return object->runtime().pathOf(*object);
}

FieldError FieldCodec<glm::quat>::read(const Json& j, glm::quat& out, ReadContext&) {
    float degrees[3];
    // The general message about an array of numbers is replaced by one that names the unit and the
    // order.
    if (auto e = detail::readFloats<3>(j, degrees)) return "expected Euler angles in degrees, [x, y, z]";
    out = Transform::fromEulerDegrees({degrees[0], degrees[1], degrees[2]});
    return std::nullopt;
}

Json FieldCodec<glm::quat>::write(const glm::quat& q) {
    glm::vec3 e = Transform::toEulerDegrees(q);
    return Json::array({e.x, e.y, e.z});
}

namespace {
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // std::tolower is undefined for negative values other than EOF, and plain char may be signed,
    // hence the cast to unsigned char first.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}
}  // namespace

FieldError FieldCodec<Color>::read(const Json& j, Color& out, ReadContext&) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // Seven characters are '#' and three digit pairs, nine add the alpha pair. The length is
        // tested first, so s[0] exists when it is read.
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return "expected \"#RRGGBB\" or \"#RRGGBBAA\"";
        int channels[4] = {0, 0, 0, 255};
        // i steps by one pair and the + 1 skips the '#': "#FF8000" runs with i = 0, 2, 4 and gives
        // 255, 128, 0, while alpha keeps its preset 255.
        for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
            int hi = hexValue(s[i + 1]), lo = hexValue(s[i + 2]);
            if (hi < 0 || lo < 0) return "expected \"#RRGGBB\" or \"#RRGGBBAA\"";
            channels[i / 2] = hi * 16 + lo;
        }
        out = Color::rgba8(channels[0], channels[1], channels[2], channels[3]);
        return std::nullopt;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Starting from ones makes a three-element array opaque. Numbers outside 0..1 are taken as
        // they are, without clamping.
        float c[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return "expected [r, g, b, a] in 0..1";
            c[i] = j[i].get<float>();
        }
        out = {c[0], c[1], c[2], c[3]};
        return std::nullopt;
    }
    return "expected [r, g, b, a] in 0..1 or \"#RRGGBBAA\"";
}

Json FieldCodec<Color>::write(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }

Result<std::shared_ptr<Asset>> loadAssetForField(ReadContext& ctx, const std::string& path, const std::type_info& type) {
    AssetCache* cache = ctx.assets();
    if (!cache) return fail("assets cannot be loaded here");
    // Templates have a loader of their own with a differently typed result, so its error and value
    // are repacked below as the plain Asset result that callers cast back.
    if (type != typeid(Template)) return cache->load(path, type);
    Result<std::shared_ptr<Template>> made = cache->loadTemplate(path);
    if (!made) return fail(made.error());
    return std::shared_ptr<Asset>(std::move(made.value()));
}

}  // namespace engine
