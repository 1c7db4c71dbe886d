/*
 * Turns the program's arguments into an AppOptions, a help text or an error message with an exit
 * status. One table of options drives both the parser and the help text: parseCommandLine looks
 * each argument up there, works out its value from the entry's kind and hands both to apply, which
 * checks and stores it. The first mistake ends the parse, and its result carries default options
 * rather than half-filled ones. Nothing is printed here; the caller acts on the returned action,
 * message and status.
 */
#include "engine/app/CommandLine.h"

#include <charconv>
#include <vector>

#include "engine/net/WebAddress.h"

namespace engine {
namespace {

CommandLineResult badCommandLine(std::string message) {
    CommandLineResult out;
    out.action = CommandLineAction::Fail;
    out.message = "game: " + std::move(message) + " (see --help)";
    out.exitStatus = 2;
    return out;
}

// Succeeds only if the whole text is one decimal number that fits 64 bits: "12px", "+5", "-1" and
// 18446744073709551616 all fail. On "12px" out has already become 12 when false is returned, so
// callers parse into a local and store it only on success.
bool parseUnsigned(std::string_view text, std::uint64_t& out) {
    if (text.empty() || text.front() < '0' || text.front() > '9') return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Control characters become '?'. The cast to unsigned char matters where char is signed: without
// it the bytes of UTF-8 letters would be negative, count as below 0x20 and be replaced too.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    // The message is one line, whatever the argument holds.
    for (char c : text) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    out += '"';
    return out;
}

// The kind decides how apply checks the value. Flag is the one kind that takes no value.
enum class Kind { Flag, Text, Unsigned, Pixels, Level, Address, AdvertHost };

struct OptionDef {
    std::string_view name;
    Kind kind;
    std::string_view valueName;
    std::string_view help;
};

// The order here is the order of the help text. A new Flag, Text or Unsigned entry also needs its
// own name test in apply, because a name no branch matches is accepted without storing anything.
// The help of --content-dir is left open on purpose: usageText adds the default folder and the
// closing bracket.
constexpr OptionDef kOptions[] = {
    {"--headless", Kind::Flag, "", "no window, no audio device; fixed 1/60 s frames, as fast as possible"},
    {"--data-dir", Kind::Text, "DIR", "folder for saved games and settings"},
    {"--content-dir", Kind::Text, "DIR", "folder of the game's content (default: "},
    {"--script", Kind::Text, "FILE", "run an automation script; - reads it from standard input"},
    {"--frames", Kind::Unsigned, "N", "quit after N frames"},
    {"--seed", Kind::Unsigned, "N", "seed of every random choice, for repeatable runs"},
    {"--log-level", Kind::Level, "LEVEL", "info, warning or error (default: info)"},
    {"--width", Kind::Pixels, "W", "window width in pixels (default: 1280)"},
    {"--height", Kind::Pixels, "H", "window height in pixels (default: 720)"},
    {"--fullscreen", Kind::Flag, "", "fill the screen"},
    {"--ca-file", Kind::Text, "FILE", "also trust the PEM certificates in FILE for https"},
    {"--online-base", Kind::Address, "URL", "fetch the online documents from URL (scheme, host, port)"},
    {"--advert-host", Kind::AdvertHost, "HOST", "desktop, script or silent (default: silent headless, else desktop)"},
    {"--help", Kind::Flag, "", "show this text and exit"},
};

const OptionDef* findOption(std::string_view name) {
    for (const OptionDef& option : kOptions) {
        if (option.name == name) return &option;
    }
    return nullptr;
}

// Stores one option's value; returns an error message or an empty string.
std::string apply(const OptionDef& option, std::string_view value, AppOptions& options) {
    std::string_view name = option.name;
    switch (option.kind) {
        case Kind::Flag:
            if (name == "--headless") options.headless = true;
            else if (name == "--fullscreen") options.fullscreen = options.fullscreenGiven = true;
            return {};
        case Kind::Text:
            // An empty value gets this far through the form "--script=" or an empty argument. It
            // is refused because an empty string in AppOptions means the option was not given.
            if (value.empty()) return std::string(name) + " needs a non-empty " + std::string(option.valueName);
            if (name == "--data-dir") options.dataDir = std::string(value);
            else if (name == "--content-dir") options.contentDir = std::string(value);
            else if (name == "--script") options.scriptPath = std::string(value);
            else if (name == "--ca-file") options.caFile = std::string(value);
            return {};
        case Kind::Unsigned: {
            std::uint64_t number = 0;
            if (!parseUnsigned(value, number))
                return std::string(name) + " needs a whole number from 0 to 18446744073709551615, not " + quoted(value);
            if (name == "--frames") options.frames = number;
            else if (name == "--seed") options.seed = number;
            return {};
        }
        // The range is checked on the 64-bit number before it is narrowed to int, so a huge value
        // is refused instead of wrapping into a plausible size.
        case Kind::Pixels: {
            std::uint64_t number = 0;
            if (!parseUnsigned(value, number) || number < 1 || number > std::uint64_t(kMaxWindowPixels))
                return std::string(name) + " needs a size from 1 to " + std::to_string(kMaxWindowPixels) +
                       " pixels, not " + quoted(value);
            (name == "--width" ? options.widthPixels : options.heightPixels) = int(number);
            // One dimension is enough to set this: "--height 900" alone gives 1280x900, with the
            // width left at its default.
            options.sizeGiven = true;
            return {};
        }
        case Kind::Level:
            if (!Log::parseLevel(value, options.logLevel))
                return std::string(name) + " must be info, warning or error, not " + quoted(value);
            return {};
        case Kind::Address:
            // whyNotOnlineBase returns the reason for refusing the address; an empty reason means
            // it is accepted.
            if (std::string why = whyNotOnlineBase(value); !why.empty())
                return std::string(name) + " needs an http or https address such as http://127.0.0.1:8080, not " +
                       quoted(value) + ": " + why;
            options.onlineBase = std::string(value);
            return {};
        case Kind::AdvertHost:
            if (value != "desktop" && value != "script" && value != "silent")
                return std::string(name) + " must be desktop, script or silent, not " + quoted(value);
            options.advertHost = std::string(value);
            return {};
    }
    return {};
}

}  // namespace

std::string usageText(std::string_view defaultContentDir) {
    std::string text = "Usage: game [options]\n\nOptions:\n";
    for (const OptionDef& option : kOptions) {
        std::string left = "  " + std::string(option.name);
        if (!option.valueName.empty()) {
            left += ' ';
            left += option.valueName;
        }
        // Help starts at column 24: "  --frames N" is 12 characters and gets 12 spaces. Longer
        // entries take the other branch, since resize would cut them off.
        if (left.size() < 24) left.resize(24, ' ');
        else left += "  ";
        text += left;
        text += option.help;
        if (option.name == "--content-dir") {
            text += defaultContentDir;
            text += ')';
        }
        text += '\n';
    }
    text += "\nExit status: 0 on success, 1 when a script step fails, 2 for a bad command line.\n";
    return text;
}

CommandLineResult parseCommandLine(std::span<const std::string_view> args, std::string_view defaultContentDir) {
    // Help is looked for before anything is parsed, so it wins over mistakes elsewhere: "--bogus
    // --help" shows the help. It also wins where a value was expected, as in "--script --help",
    // but not inside "--script=--help". The short form -h is known only here.
    for (std::string_view arg : args) {
        if (arg == "--help" || arg == "-h") {
            CommandLineResult help;
            help.action = CommandLineAction::ShowHelp;
            help.message = usageText(defaultContentDir);
            return help;
        }
    }

    CommandLineResult out;
    out.options.contentDir = std::string(defaultContentDir);
    // Options are applied from left to right, so a repeated one overwrites the earlier: "--seed 1
    // --seed 2" leaves 2.
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        // The length test also refuses a bare "--", which has no meaning as a separator here.
        if (arg.size() < 3 || arg.substr(0, 2) != "--") return badCommandLine("unexpected argument " + quoted(arg));
        std::size_t equals = arg.find('=');
        // Without '=' the position is npos and substr takes the whole argument. Only the first '='
        // splits, so "--script=a=b" has the value "a=b".
        std::string_view name = arg.substr(0, equals);
        const OptionDef* option = findOption(name);
        if (option == nullptr) return badCommandLine("unknown option " + quoted(name));

        std::string_view value;
        if (option->kind == Kind::Flag) {
            if (equals != arg.npos) return badCommandLine(std::string(name) + " takes no value");
        } else if (equals != arg.npos) {
            value = arg.substr(equals + 1);
        } else {
            // "--width --height 9" means the width was forgotten, not that it is "--height".
            if (i + 1 >= args.size() || args[i + 1].substr(0, 2) == "--")
                return badCommandLine(std::string(name) + " needs a value: " + std::string(name) + " " +
                            std::string(option->valueName));
            // The increment consumes the value, so the loop does not read it as an option. A lone
            // "-" passes the test above, which lets "--script -" work; a value that begins with
            // "--" has to be written with '='.
            value = args[++i];
        }
        if (std::string error = apply(*option, value, out.options); !error.empty()) return badCommandLine(error);
    }
    return out;
}

CommandLineResult parseCommandLine(int argc, const char* const* argv, std::string_view defaultContentDir) {
    std::vector<std::string_view> args;
    // Starting at 1 skips the program name. A null entry becomes an empty argument, which is then
    // refused like any other empty one. The views point into argv, but the result holds its own
    // strings and does not depend on it afterwards.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
    return parseCommandLine(std::span<const std::string_view>(args), defaultContentDir);
}

}  // namespace engine
