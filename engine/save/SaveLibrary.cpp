/*
 * Stores encrypted records as string values in a settings store, each under the key prefix, a
 * slash and its identifier. Writing and reading pass through the record codec, while the existence
 * check, removal and listing work on keys alone and need no password.
 */
#include "engine/save/SaveLibrary.h"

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
    // Encoding comes first, so a failure leaves any earlier record under this key untouched.
    Result<std::string> encoded = encodeRecord(json, password);
    if (!encoded) return fail(encoded.error());
    store_.setString(keyOf(identifier), *encoded);
    store_.flush();
    return {};
}

Result<std::string> SaveLibrary::read(std::string_view identifier, std::string_view password) const {
    const std::string key = keyOf(identifier);
    // Tells a missing record apart from one that is present but cannot be decoded.
    if (!store_.has(key)) return fail("no record " + std::string(identifier));
    // A value of another type reads as the fallback, which is not Base64 and so reports damage.
    return decodeRecord(store_.getString(key, "\x01"), password);
}

void SaveLibrary::remove(std::string_view identifier) { store_.remove(keyOf(identifier)); }

std::vector<std::string> SaveLibrary::identifiers() const {
    const std::string prefix = keyPrefix_ + "/";
    std::vector<std::string> found;
    for (std::string& key : store_.keysWithPrefix(prefix)) {
        // With prefix "data", "data/slot1" gives "slot1", while "data/old/slot1" gives "old/slot1"
        // and is skipped. Identifiers must therefore be non-empty and free of slashes to be
        // listed.
        std::string identifier = key.substr(prefix.size());
        // Deeper keys belong to some other prefix that merely starts like this one.
        if (!identifier.empty() && identifier.find('/') == std::string::npos) found.push_back(std::move(identifier));
    }
    return found;
}

}  // namespace engine
