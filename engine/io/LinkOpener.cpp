#include "engine/io/LinkOpener.h"

#include "engine/io/LinkAddress.h"

namespace engine {

namespace {
// Log lines quote what they refuse, which may be anything: keep them one short, printable line.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text.substr(0, 200)) {
        const auto u = static_cast<unsigned char>(c);
        out += (u < 0x20 || u == 0x7F) ? '?' : c;
    }
    return out + (text.size() > 200 ? "...\"" : "\"");
}
}  // namespace

bool LinkOpener::open(std::string_view address) {
    if (std::string problem = linkProblem(address); !problem.empty()) {
        log_.warning("link: refused " + quoted(address) + ": " + problem);
        return false;
    }
    const std::string whole(address);
    std::string failure = launcher_ ? launcher_(whole) : std::string("no way to open links here");
    if (!failure.empty()) {
        log_.warning("link: could not open " + whole + ": " + failure);
        return false;
    }
    log_.info("link: opened " + whole);
    return true;
}

}  // namespace engine
