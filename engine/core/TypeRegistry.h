#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"

namespace engine {

struct FieldInfo {
    std::string name;
    std::function<FieldError(void* target, const Json& value, ReadContext& ctx)> read;
    std::function<Json(const void* target)> write;
};

struct OperationInfo {
    std::string name;
    std::function<void(void* target)> call;                              // no argument
    std::function<void(void* target, const std::string&)> callWithText;  // one string argument
    // Called with the arguments a binding in data gives (a JSON array); false, with nothing
    // called, when they do not fit the operation's parameters.
    std::function<bool(void* target, const Json& arguments)> callWithArguments;
    std::function<bool(const Json& arguments)> argumentsFit;
};

namespace detail {
// How a binding's JSON argument becomes a parameter: whole numbers, numbers, true/false, text.
template <class A>
struct ArgumentCodec;
template <>
struct ArgumentCodec<int> {
    static bool fits(const Json& j) {
        return j.is_number_integer() && j.get<long long>() >= INT32_MIN && j.get<long long>() <= INT32_MAX;
    }
    static int from(const Json& j) { return j.get<int>(); }
};
template <>
struct ArgumentCodec<float> {
    static bool fits(const Json& j) { return j.is_number(); }
    static float from(const Json& j) { return j.get<float>(); }
};
template <>
struct ArgumentCodec<bool> {
    static bool fits(const Json& j) { return j.is_boolean(); }
    static bool from(const Json& j) { return j.get<bool>(); }
};
template <>
struct ArgumentCodec<std::string> {
    static bool fits(const Json& j) { return j.is_string(); }
    static std::string from(const Json& j) { return j.get<std::string>(); }
};

template <class... A, std::size_t... I>
bool argumentsFit(const Json& arguments, std::index_sequence<I...>) {
    if (arguments.is_null()) return sizeof...(A) == 0;
    if (!arguments.is_array() || arguments.size() != sizeof...(A)) return false;
    return (ArgumentCodec<std::decay_t<A>>::fits(arguments[I]) && ...);
}

template <class T, class C, class... A, std::size_t... I>
void callUnpacked(T& target, void (C::*method)(A...), const Json& arguments, std::index_sequence<I...>) {
    (target.*method)(ArgumentCodec<std::decay_t<A>>::from(arguments[I])...);
}
}  // namespace detail

// A registered component or asset type: how to make one, its fields and its operations.
struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> createComponent;
    std::function<std::shared_ptr<Asset>()> createAsset;
    std::function<void*(Component&)> componentPointer;
    std::function<void*(Asset&)> assetPointer;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

    const FieldInfo* field(std::string_view fieldName) const;
    const OperationInfo* operation(std::string_view operationName) const;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // A field stored in a member (also a member of a base class of T).
    template <class M, class C>
    TypeBuilder& field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        info_.fields.push_back(FieldInfo{
            std::move(name),
            [member](void* target, const Json& value, ReadContext& ctx) {
                return FieldCodec<M>::read(value, static_cast<T*>(target)->*member, ctx);
            },
            [member](const void* target) { return FieldCodec<M>::write(static_cast<const T*>(target)->*member); }});
        return *this;
    }
    // A field read and written through functions (a property with side effects).
    template <class M>
    TypeBuilder& property(std::string name, std::function<M(const T&)> get, std::function<void(T&, const M&)> set) {
        info_.fields.push_back(FieldInfo{
            std::move(name),
            [set](void* target, const Json& value, ReadContext& ctx) -> FieldError {
                M v{};
                if (auto e = FieldCodec<M>::read(value, v, ctx)) return e;
                set(*static_cast<T*>(target), v);
                return std::nullopt;
            },
            [get](const void* target) { return FieldCodec<M>::write(get(*static_cast<const T*>(target))); }});
        return *this;
    }
    // An operation a button or an invoke can call by name. One with parameters (whole numbers,
    // numbers, bools, strings) takes them from the binding's arguments in data:
    //   {"target": "Managers", "call": "Garage.SelectRim", "args": [3]}
    template <class C, class... A>
    TypeBuilder& operation(std::string name, void (C::*method)(A...)) {
        static_assert(std::is_base_of_v<C, T>);
        using Indices = std::index_sequence_for<A...>;
        OperationInfo op;
        op.name = std::move(name);
        if constexpr (sizeof...(A) == 0) op.call = [method](void* target) { (static_cast<T*>(target)->*method)(); };
        op.argumentsFit = [](const Json& arguments) { return detail::argumentsFit<A...>(arguments, Indices{}); };
        op.callWithArguments = [method](void* target, const Json& arguments) {
            if (!detail::argumentsFit<A...>(arguments, Indices{})) return false;
            detail::callUnpacked(*static_cast<T*>(target), method, arguments, Indices{});
            return true;
        };
        info_.operations.push_back(std::move(op));
        return *this;
    }
    // An operation that takes one string: the target of a named message.
    template <class C, class S>
    TypeBuilder& message(std::string name, void (C::*method)(S)) {
        static_assert(std::is_base_of_v<C, T>);
        info_.operations.push_back(OperationInfo{
            std::move(name), {}, [method](void* target, const std::string& text) { (static_cast<T*>(target)->*method)(text); }});
        return *this;
    }

private:
    TypeInfo& info_;
};

// Component and asset types by name, so data files can create them, set their fields and bind
// buttons to their operations. Owned by the runtime; filled at start-up by each module.
class TypeRegistry {
public:
    template <class T>
    TypeBuilder<T> component(std::string name) {
        static_assert(std::is_base_of_v<Component, T>);
        TypeInfo& info = add(std::move(name), typeid(T));
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            info.createComponent = [] { return std::make_unique<T>(); };
        }
        info.componentPointer = [](Component& c) -> void* { return static_cast<T*>(&c); };
        return TypeBuilder<T>(info);
    }

    template <class T>
    TypeBuilder<T> asset(std::string name) {
        static_assert(std::is_base_of_v<Asset, T>);
        TypeInfo& info = add(std::move(name), typeid(T));
        info.createAsset = [] { return std::make_shared<T>(); };
        info.assetPointer = [](Asset& a) -> void* { return static_cast<T*>(&a); };
        return TypeBuilder<T>(info);
    }

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    std::vector<std::string> names() const;

private:
    TypeInfo& add(std::string name, std::type_index type);
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
    std::map<std::type_index, TypeInfo*> byType_;
};

}  // namespace engine
