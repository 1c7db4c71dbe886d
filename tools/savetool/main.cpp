// savetool: converts between plain record JSON and the stored text, and reads or writes the
// records of a data directory exactly as the game does.
//
//   savetool encode [--password P]            JSON on stdin -> stored text on stdout
//   savetool decode [--password P]            stored text on stdin -> JSON on stdout
//   savetool list  --data-dir DIR             identifiers of the records present
//   savetool read  --data-dir DIR ID [--password P]
//   savetool write --data-dir DIR ID [--password P]   JSON on stdin
//
// --key-prefix P makes list, read and write use exactly the prefix P instead (tests write the
// keys of an older version with it).
//
// Records are keyed as the game keys them ("parkline/<identifier>"). A store that still holds
// records under an older version's prefix is read from there by list and read, and carried
// over, as the game does, by write.
//
// Exit status 0 on success; 1 with one line on stderr when a write did not reach the disk; 2
// with one line on stderr for any bad input.

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/JsonReader.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/save/SaveLibrary.h"
#include "game/garage/SavedRecords.h"
#include "game/shared/Constants.h"

namespace {

constexpr int kNotWritten = 1;
constexpr int kBadInput = 2;
// Pretty-printed input may be larger than the compact record it becomes.
constexpr std::size_t kMaxInputBytes = 1024 * 1024;

struct Arguments {
    std::string command;
    std::optional<std::string> dataDir;
    std::optional<std::string> keyPrefix;
    std::string password{game::Constants::encodePassword};
    std::vector<std::string> positional;
    std::string error;
};

Arguments parse(int argc, char** argv) {
    Arguments args;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == "--password" || argument == "--data-dir" || argument == "--key-prefix") {
            if (i + 1 >= argc) {
                args.error = argument + " needs a value";
                return args;
            }
            std::string& value = argument == "--password"   ? args.password
                                 : argument == "--data-dir" ? args.dataDir.emplace()
                                                            : args.keyPrefix.emplace();
            value = argv[++i];
        } else if (argument.starts_with("--")) {
            args.error = "unknown option " + argument;
            return args;
        } else if (args.command.empty()) {
            args.command = argument;
        } else {
            args.positional.push_back(argument);
        }
    }
    return args;
}

int fail(const std::string& message, int status = kBadInput) {
    std::fprintf(stderr, "savetool: %s\n", message.c_str());
    return status;
}

std::optional<std::string> readStdin(std::string& error) {
    std::string text;
    char buffer[65536];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) {
        text.append(buffer, got);
        if (text.size() > kMaxInputBytes) {
            error = "input is larger than " + std::to_string(kMaxInputBytes) + " bytes";
            return std::nullopt;
        }
    }
    return text;
}

std::string trimmed(const std::string& text) {
    const char* space = " \t\r\n";
    std::size_t first = text.find_first_not_of(space);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// The game writes compact JSON with its members in declaration order; any JSON object or
// array given here is brought to that compact form with its member order kept.
std::optional<std::string> compactJson(const std::string& text, std::string& error) {
    engine::JsonLimits limits = engine::JsonLimits::record();
    limits.maxBytes = kMaxInputBytes;
    engine::Result<nlohmann::ordered_json> document = engine::parseOrderedJson(text, "input", limits);
    if (!document) {
        error = "input is not JSON: " + document.error();
        return std::nullopt;
    }
    return document->dump();
}

struct OpenedStore {
    std::unique_ptr<engine::SettingsStore> store;
    std::filesystem::path directory;
};

// Where the records of an opened store are: the game's prefix, or, in a store the game has not
// opened since it changed its keys, the older prefix it would carry over.
std::string readPrefix(engine::SettingsStore& store, const std::filesystem::path& directory) {
    const std::string current(game::SavedRecords::kKeyPrefix);
    engine::SaveLibrary library(store, current);
    if (!library.identifiers().empty()) return current;
    std::vector<std::string> older = library.otherPrefixesHolding(game::Constants::gameDataFile);
    if (older.empty()) older = library.otherPrefixesHolding(game::Constants::carDataFileOf(0));
    if (older.empty()) return current;
    if (std::find(older.begin(), older.end(), directory.string()) != older.end()) return directory.string();
    return older.front();
}

std::optional<OpenedStore> openStore(const Arguments& args, engine::Log& log, bool create, std::string& error) {
    if (!args.dataDir) {
        error = args.command + " needs --data-dir DIR";
        return std::nullopt;
    }
    engine::DataDirectorySources sources;
    sources.dataDirOption = *args.dataDir;
    engine::DataDirectoryResult dir =
        create ? engine::prepareDataDirectory(sources) : engine::chooseDataDirectory(sources);
    if (!dir.error.empty()) {
        error = dir.error;
        return std::nullopt;
    }
    const std::filesystem::path file = engine::settingsFile(dir.directory);
    std::error_code ignored;
    OpenedStore opened;
    opened.directory = dir.directory;
    if (create && !std::filesystem::exists(file, ignored))
        opened.store = engine::SettingsStore::open(file, log);
    else if (auto existing = engine::SettingsStore::openExisting(file, log))
        opened.store = std::move(existing.value());
    else
        error = existing.error();
    if (!opened.store) return std::nullopt;
    return opened;
}

int run(const Arguments& args) {
    engine::Log log;
    // The tool's own one-line errors say what failed; the store's warnings would repeat them.
    log.setLevel(engine::LogLevel::Error);
    std::string error;
    const std::string& command = args.command;
    const std::size_t wantPositional = (command == "read" || command == "write") ? 1 : 0;
    if (command.empty()) return fail("no command (encode, decode, list, read, write)");
    if (command != "encode" && command != "decode" && command != "list" && command != "read" && command != "write")
        return fail("unknown command " + command);
    if (args.positional.size() != wantPositional)
        return fail(command + (wantPositional ? " takes one identifier" : " takes no further arguments"));

    if (command == "encode" || command == "write") {
        auto input = readStdin(error);
        if (!input) return fail(error);
        auto json = compactJson(*input, error);
        if (!json) return fail(error);
        if (command == "encode") {
            engine::Result<std::string> encoded = engine::encodeRecord(*json, args.password);
            if (!encoded) return fail(encoded.error());
            std::printf("%s\n", encoded->c_str());
            return 0;
        }
        auto opened = openStore(args, log, true, error);
        if (!opened) return fail(error);
        if (!opened->store->isPersistent())
            return fail("the settings store in " + opened->directory.string() + " cannot be written", kNotWritten);
        std::optional<game::SavedRecords> carried;
        if (!args.keyPrefix) carried.emplace(*opened->store, opened->directory, log);
        engine::SaveLibrary library(*opened->store, args.keyPrefix.value_or(std::string(game::SavedRecords::kKeyPrefix)));
        if (engine::Result<> written = library.write(args.positional[0], *json, args.password); !written)
            return fail("not written: " + written.error(), kNotWritten);
        return 0;
    }
    if (command == "decode") {
        auto input = readStdin(error);
        if (!input) return fail(error);
        engine::Result<std::string> decoded = engine::decodeRecord(trimmed(*input), args.password);
        if (!decoded) return fail(decoded.error());
        std::printf("%s\n", decoded->c_str());
        return 0;
    }
    auto opened = openStore(args, log, false, error);
    if (!opened) return fail(error);
    engine::SaveLibrary library(*opened->store,
                                args.keyPrefix.value_or(readPrefix(*opened->store, opened->directory)));
    if (command == "list") {
        for (const std::string& identifier : library.identifiers()) std::printf("%s\n", identifier.c_str());
        return 0;
    }
    engine::Result<std::string> decoded = library.read(args.positional[0], args.password);
    if (!decoded) return fail(decoded.error());
    std::printf("%s\n", decoded->c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Arguments args = parse(argc, argv);
    if (!args.error.empty()) return fail(args.error);
    return run(args);
}
