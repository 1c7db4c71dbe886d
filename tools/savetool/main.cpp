// savetool: converts between plain record JSON and the stored text, and reads or writes the
// records of a data directory exactly as the game does.
//
//   savetool encode [--password P]            JSON on stdin -> stored text on stdout
//   savetool decode [--password P]            stored text on stdin -> JSON on stdout
//   savetool list  --data-dir DIR             identifiers of the records present
//   savetool read  --data-dir DIR ID [--password P]
//   savetool write --data-dir DIR ID [--password P]   JSON on stdin
//
// Exit status 0 on success; 2 with one line on stderr for any bad input.

#include <nlohmann/json.hpp>

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/save/SaveLibrary.h"
#include "game/shared/Constants.h"

namespace {

constexpr int kBadInput = 2;
// Pretty-printed input may be larger than the compact record it becomes.
constexpr std::size_t kMaxInputBytes = 1024 * 1024;

struct Arguments {
    std::string command;
    std::optional<std::string> dataDir;
    std::string password{game::Constants::encodePassword};
    std::vector<std::string> positional;
    std::string error;
};

Arguments parse(int argc, char** argv) {
    Arguments args;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == "--password" || argument == "--data-dir") {
            if (i + 1 >= argc) {
                args.error = argument + " needs a value";
                return args;
            }
            (argument == "--password" ? args.password : args.dataDir.emplace()) = argv[++i];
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

int fail(const std::string& message) {
    std::fprintf(stderr, "savetool: %s\n", message.c_str());
    return kBadInput;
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
    nlohmann::ordered_json document = nlohmann::ordered_json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        error = "input is not JSON";
        return std::nullopt;
    }
    return document.dump();
}

struct OpenedStore {
    std::unique_ptr<engine::SettingsStore> store;
    std::string keyPrefix;
};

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
    opened.keyPrefix = dir.directory.string();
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
        engine::SaveLibrary library(*opened->store, opened->keyPrefix);
        if (engine::Result<> written = library.write(args.positional[0], *json, args.password); !written)
            return fail(written.error());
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
    engine::SaveLibrary library(*opened->store, opened->keyPrefix);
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
