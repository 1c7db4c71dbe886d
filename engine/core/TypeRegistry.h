#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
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

// Reads one field from data that may be hostile: a conversion the field's reader did not
// foresee comes back as its error instead of escaping as an exception.
inline FieldError readField(const FieldInfo& field, void* target, const Json& value, ReadContext& ctx) {
    try {
        return field.read(target, value, ctx);
    } catch (const nlohmann::json::exception& error) {
        return std::string("unusable value (") + error.what() + ")";
    }
}

struct OperationInfo {
    std::string name;
    std::function<void(void* target)> call;                              // no argument
    std::function<void(void* target, const std::string&)> callWithText;  // one string argument
};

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
    // An operation a button or an invoke can call by name.
    template <class C>
    TypeBuilder& operation(std::string name, void (C::*method)()) {
        static_assert(std::is_base_of_v<C, T>);
        info_.operations.push_back(
            OperationInfo{std::move(name), [method](void* target) { (static_cast<T*>(target)->*method)(); }, {}});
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
