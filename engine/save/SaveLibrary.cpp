#include "engine/save/SaveLibrary.h"

#include <algorithm>

namespace engine {

SaveLibrary::SaveLibrary(SettingsStore& store, std::string keyPrefix) : store_(store), keyPrefix_(std::move(keyPrefix)) {}

std::string SaveLibrary::keyOf(std::string_view identifier) const {
    std::string key;
    key.reserve(keyPrefix_.size() + 1 + identifier.size());
    key.append(keyPrefix_).append("/").append(identifier);
    return key;
}

bool SaveLibrary::exists(std::string_view identifier) const { return store_.has(keyOf(identifier)); }

Result<> SaveLibrary::write(std::string_view identifier, std::string_view json, std::string_view password) {
    Result<std::string> encoded = encodeRecord(json, password);
    if (!encoded) return fail(encoded.error());
    if (Result<> stored = store_.setString(keyOf(identifier), *encoded); !stored) return stored;
    return store_.flush();
}

Result<std::string> SaveLibrary::read(std::string_view identifier, std::string_view password) const {
    Result<std::optional<std::string>> stored = store_.readString(keyOf(identifier));
    if (!stored) return fail("cannot read it from the store: " + stored.error());
    if (!stored->has_value()) return fail("no record " + std::string(identifier));
    return decodeRecord(**stored, password);
}

void SaveLibrary::remove(std::string_view identifier) { store_.remove(keyOf(identifier)); }

std::vector<std::string> SaveLibrary::identifiersUnder(std::string_view prefix) const {
    const std::string start = std::string(prefix) + "/";
    std::vector<std::string> found;
    for (std::string& key : store_.keysWithPrefix(start)) {
        std::string identifier = key.substr(start.size());
        // Deeper keys belong to some other prefix that merely starts like this one.
        if (!identifier.empty() && identifier.find('/') == std::string::npos) found.push_back(std::move(identifier));
    }
    return found;
}

std::vector<std::string> SaveLibrary::identifiers() const { return identifiersUnder(keyPrefix_); }

Result<std::string> SaveLibrary::moveAside(std::string_view identifier, std::string_view suffix) {
    std::string target = std::string(identifier) + std::string(suffix);
    for (int attempt = 2; store_.has(keyOf(target)) && attempt < 1000; ++attempt)
        target = std::string(identifier) + std::string(suffix) + "-" + std::to_string(attempt);
    if (Result<> renamed = store_.renameKeys({{keyOf(identifier), keyOf(target)}}); !renamed)
        return fail(renamed.error());
    return target;
}

std::vector<std::string> SaveLibrary::otherPrefixesHolding(std::string_view identifier) const {
    const std::string ending = "/" + std::string(identifier);
    std::vector<std::string> prefixes;
    for (const std::string& key : store_.keysWithPrefix("")) {
        if (key.size() <= ending.size() || !key.ends_with(ending)) continue;
        std::string prefix = key.substr(0, key.size() - ending.size());
        if (prefix != keyPrefix_) prefixes.push_back(std::move(prefix));
    }
    std::sort(prefixes.begin(), prefixes.end());
    return prefixes;
}

Result<std::vector<std::string>> SaveLibrary::adopt(std::string_view oldPrefix) {
    std::vector<std::string> moved = identifiersUnder(oldPrefix);
    std::vector<std::pair<std::string, std::string>> renames;
    renames.reserve(moved.size());
    for (const std::string& identifier : moved)
        renames.emplace_back(std::string(oldPrefix) + "/" + identifier, keyOf(identifier));
    if (Result<> renamed = store_.renameKeys(renames); !renamed) return fail(renamed.error());
    if (Result<> flushed = store_.flush(); !flushed && store_.isPersistent()) return fail(flushed.error());
    return moved;
}

}  // namespace engine
