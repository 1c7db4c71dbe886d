#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/SettingsStore.h"
#include "engine/save/RecordCodec.h"

namespace engine {

// Encrypted records in the settings store. A record lives under the key
// "<keyPrefix>/<identifier>"; its value is the stored text of RecordCodec.h. Every write is
// flushed before it returns.
//
// The library keeps a reference to the store, which must outlive it.
class SaveLibrary {
public:
    SaveLibrary(SettingsStore& store, std::string keyPrefix);

    bool exists(std::string_view identifier) const;
    // Fails, with the reason, when the record did not reach the disk: the encoding refused it,
    // the store refused the write, or the store could not force it to the disk (a store kept
    // in memory never can). A failed write leaves the stored record as it was.
    Result<> write(std::string_view identifier, std::string_view json, std::string_view password);
    // The record's JSON text. A missing record, a damaged one or one under another password all
    // fail, with the reason.
    Result<std::string> read(std::string_view identifier, std::string_view password) const;
    void remove(std::string_view identifier);
    // The identifiers of every stored record under this prefix, in byte order.
    std::vector<std::string> identifiers() const;

    // Renames the record to "<identifier><suffix>" (a free name: "-2", "-3", ... follow when
    // taken) without reading it, so even a value too large to read is kept. The new identifier.
    Result<std::string> moveAside(std::string_view identifier, std::string_view suffix);

    // The other prefixes under which a record `identifier` is stored, in byte order.
    std::vector<std::string> otherPrefixesHolding(std::string_view identifier) const;
    // Moves every record of `oldPrefix` under this library's prefix in one transaction, so a
    // crash leaves them all in one place or the other. The identifiers moved.
    Result<std::vector<std::string>> adopt(std::string_view oldPrefix);

    std::string keyOf(std::string_view identifier) const;
    const std::string& keyPrefix() const { return keyPrefix_; }
    SettingsStore& store() const { return store_; }

private:
    std::vector<std::string> identifiersUnder(std::string_view prefix) const;

    SettingsStore& store_;
    std::string keyPrefix_;
};

}  // namespace engine
