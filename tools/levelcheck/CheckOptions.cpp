/*
 * Turns the command line into CheckOptions, and those options into the ordered list of levels to
 * play. parseOptions goes through the arguments once and stops at the first mistake or at --help,
 * so a caller has to look at `help` and `error` before using the options. Level numbers are
 * checked there only for form; jobsFor later cuts the range to the levels that exist, once the
 * content has been loaded and the counts are known.
 */
#include "CheckOptions.h"

#include <algorithm>
#include <charconv>

namespace levelcheck {

// A const at namespace scope is private to its source file by default; the extern declaration in
// the header, seen first, is what lets other files link to this one.
const char* const kUsage =
    "usage: levelcheck [options]\n"
    "Plays career and checkpoint levels headless with the autopilot; exits 1 when a level\n"
    "does not end in success, naming the level and the reason.\n"
    "  --mode career|checkpoint|all   which levels (default all)\n"
    "  --mode drift                   one drift run instead, to see what it pays\n"
    "  --level N                      only level N of each chosen mode\n"
    "  --levels A-B                   levels A to B of each chosen mode\n"
    "  --skip MODE:N[,MODE:N...]      leave these levels out (career:27,checkpoint:9)\n"
    "  --timeout S                    game seconds a level may take (default 180)\n"
    "  --report FILE                  write one line a level and the timings to FILE\n"
    "  --seed N                       seed of the run (default 1)\n"
    "  --content-dir DIR              the game's content folder\n"
    "  --data-dir DIR                 where the run saves (default: a new temporary folder)\n"
    "  --trace                        print the car's state every game second\n";

namespace {
// True only when the whole text is one number: "12x" stops before the end, "" and "+5" do not
// parse, and a value too large for long long comes back as an error. A leading minus is accepted,
// so callers check the range themselves.
bool number(const std::string& text, long long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// The range is tested while the value is still a long long, so the cast to int cannot cut it.
// `out` is left alone on failure.
bool levelNumber(const std::string& text, int& out) {
    long long value = 0;
    if (!number(text, value) || value < 1 || value > 100000) return false;
    out = static_cast<int>(value);
    return true;
}
}  // namespace

ParseResult parseOptions(const std::vector<std::string>& args, std::string defaultContentDir) {
    ParseResult result;
    CheckOptions& o = result.options;
    o.contentDir = std::move(defaultContentDir);
    // Returns a copy of the result with the options read so far still in it; only a non-empty
    // `error` marks it as failed.
    auto fail = [&result](std::string message) {
        result.error = std::move(message);
        return result;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool hasValue = false;
        // Splits "--level=3" into "--level" and "3". Only the first '=' counts, so "--report=a=b"
        // gives the value "a=b".
        if (const auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasValue = true;
        }
        // Uses the part after '=' if there was one, even an empty one, and otherwise consumes the
        // next argument by moving the loop's own index. That argument is taken as it stands, even
        // if it starts with "--".
        auto take = [&](std::string& out) {
            if (hasValue) {
                out = value;
                return true;
            }
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        if (arg == "--help") {
            result.help = true;
            return result;
        }
        if (arg == "--trace") {
            o.trace = true;
            continue;
        }
        std::string v;
        // Names are checked before a value is taken, so a mistyped last option is reported as
        // unknown and not as lacking a value. A new option with a value must be added here and to
        // the chain below, whose final else takes whatever is left as --data-dir.
        if (arg != "--mode" && arg != "--level" && arg != "--levels" && arg != "--timeout" && arg != "--report" &&
            arg != "--seed" && arg != "--content-dir" && arg != "--data-dir" && arg != "--skip")
            return fail("unknown option \"" + arg + "\"");
        if (!take(v)) return fail(arg + " needs a value");
        if (arg == "--mode") {
            if (v == "career") {
                o.career = true;
                o.checkpoint = false;
            } else if (v == "checkpoint") {
                o.career = false;
                o.checkpoint = true;
            } else if (v == "all") {
                o.career = o.checkpoint = true;
                o.drift = false;
            } else if (v == "drift") {
                o.career = o.checkpoint = false;
                o.drift = true;
            } else {
                return fail("--mode is career, checkpoint, all or drift, not \"" + v + "\"");
            }
        } else if (arg == "--level") {
            int n = 0;
            if (!levelNumber(v, n)) return fail("--level needs a level number from 1, not \"" + v + "\"");
            o.first = n;
            o.last = n;
        } else if (arg == "--skip") {
            std::size_t start = 0;
            // For "career:27,checkpoint:9" (22 characters) the items start at 0 and 10; after the
            // second, start is 23 and the loop ends. Because of `<=`, an empty value or a trailing
            // comma yields an empty item, which is refused.
            while (start <= v.size()) {
                const std::size_t comma = std::min(v.find(',', start), v.size());
                const std::string item = v.substr(start, comma - start);
                const std::size_t colon = item.find(':');
                int n = 0;
                const std::string mode = colon == std::string::npos ? "" : item.substr(0, colon);
                // An item without a colon gets an empty mode and fails here before colon + 1 is
                // used.
                if ((mode != "career" && mode != "checkpoint") || !levelNumber(item.substr(colon + 1), n))
                    return fail("--skip needs levels like career:27,checkpoint:9, not \"" + item + "\"");
                o.skip.push_back({mode == "career" ? Mode::Career : Mode::Checkpoint, n});
                start = comma + 1;
            }
        } else if (arg == "--levels") {
            const auto dash = v.find('-');
            int a = 0;
            int b = 0;
            // Splits at the first dash: "3-7" gives 3 and 7, while "-7" has an empty left side and
            // "3-7-9" a right side that is not a number.
            if (dash == std::string::npos || !levelNumber(v.substr(0, dash), a) || !levelNumber(v.substr(dash + 1), b) ||
                b < a)
                return fail("--levels needs a range like 3-7, not \"" + v + "\"");
            o.first = a;
            o.last = b;
        } else if (arg == "--timeout") {
            long long seconds = 0;
            if (!number(v, seconds) || seconds < 1 || seconds > 3600)
                return fail("--timeout needs whole seconds from 1 to 3600, not \"" + v + "\"");
            o.timeoutSeconds = static_cast<double>(seconds);
        } else if (arg == "--seed") {
            long long seed = 0;
            if (!number(v, seed) || seed < 0) return fail("--seed needs a number, not \"" + v + "\"");
            o.seed = static_cast<std::uint64_t>(seed);
        } else if (arg == "--report") {
            o.reportPath = v;
        } else if (arg == "--content-dir") {
            o.contentDir = v;
        } else {
            o.dataDir = v;
        }
    }
    return result;
}

std::vector<LevelJob> jobsFor(const CheckOptions& options, int careerCount, int checkpointCount) {
    std::vector<LevelJob> jobs;
    auto add = [&](Mode mode, int count) {
        // With 30 levels, first 28 and last 40 this plays 28 to 30; a first beyond the count adds
        // nothing.
        const int last = std::min(count, options.last.value_or(count));
        for (int n = options.first; n <= last; ++n) {
            const bool skipped = std::any_of(options.skip.begin(), options.skip.end(),
                                             [&](const LevelJob& s) { return s.mode == mode && s.number == n; });
            if (!skipped) jobs.push_back({mode, n});
        }
    };
    if (options.career) add(Mode::Career, careerCount);
    if (options.checkpoint) add(Mode::Checkpoint, checkpointCount);
    // The drift run has no level list, so neither the range nor the skip list applies to it.
    if (options.drift) jobs.push_back({Mode::Drift, 1});
    return jobs;
}

const char* modeName(Mode mode) {
    switch (mode) {
        case Mode::Career: return "career";
        case Mode::Checkpoint: return "checkpoint";
        case Mode::Drift: return "drift";
    }
    return "";
}

}  // namespace levelcheck
