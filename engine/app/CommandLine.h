#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/app/AppOptions.h"

namespace engine {

enum class CommandLineAction {
    Run,       // start the game with `options`
    ShowHelp,  // print `message` (the usage text) on stdout, exit with `exitStatus` (0)
    Fail,      // print `message` (one line) on stderr, exit with `exitStatus` (2)
};

struct CommandLineResult {
    CommandLineAction action = CommandLineAction::Run;
    AppOptions options;
    std::string message;
    int exitStatus = 0;
};

// `args` are the arguments after the program name. Values follow their option as the next
// argument or after '=' ("--frames 10", "--frames=10"); a later repeat of an option wins.
// --help anywhere shows the usage, even next to mistakes, because it is what was asked for.
CommandLineResult parseCommandLine(std::span<const std::string_view> args, std::string_view defaultContentDir);
CommandLineResult parseCommandLine(int argc, const char* const* argv, std::string_view defaultContentDir);

std::string usageText(std::string_view defaultContentDir);

inline constexpr int kMaxWindowPixels = 16384;

}  // namespace engine
