#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/SettingsStore.h"
#include "engine/save/RecordCodec.h"

namespace engine {

// Encrypted records in the settings store. A record lives under the key
// "<keyPrefix>/<identifier>", where the game's key prefix is its data directory path; its value
// is the stored text of RecordCodec.h. Every write is flushed before it returns.
//
// The library keeps a reference to the store, which must outlive it.
class SaveLibrary {
public:
    SaveLibrary(SettingsStore& store, std::string keyPrefix);

    bool exists(std::string_view identifier) const;
    // Nothing is stored when it fails.
    Result<> write(std::string_view identifier, std::string_view json, std::string_view password);
    // The record's JSON text. A missing record, a damaged one or one under another password all
    // fail, with the reason.
    Result<std::string> read(std::string_view identifier, std::string_view password) const;
    void remove(std::string_view identifier);
    // The identifiers of every stored record under this prefix, in byte order.
    std::vector<std::string> identifiers() const;

    std::string keyOf(std::string_view identifier) const;
    const std::string& keyPrefix() const { return keyPrefix_; }

private:
    SettingsStore& store_;
    std::string keyPrefix_;
};

}  // namespace engine
