/*
 * Stores type descriptions for lookup by name or by C++ type; byName_ owns them and byType_ points
 * to the same ones.
 */
#include "engine/core/TypeRegistry.h"

namespace engine {

// With duplicate names the first registered field wins.
const FieldInfo* TypeInfo::field(std::string_view fieldName) const {
    for (const FieldInfo& f : fields) {
        if (f.name == fieldName) return &f;
    }
    return nullptr;
}

const OperationInfo* TypeInfo::operation(std::string_view operationName) const {
    for (const OperationInfo& op : operations) {
        if (op.name == operationName) return &op;
    }
    return nullptr;
}

TypeInfo& TypeRegistry::add(std::string name, std::type_index type) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = type;
    // Taken before the move empties `info`. The description itself stays put on the heap, so this
    // reference outlives growth of the maps.
    TypeInfo& ref = *info;
    byName_[name] = std::move(info);
    byType_[type] = &ref;
    return ref;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

// Names come out sorted, as the map keeps them.
std::vector<std::string> TypeRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& [name, info] : byName_) out.push_back(name);
    return out;
}

}  // namespace engine
