#pragma once

#include <string>
#include <string_view>

namespace engine {

// Why an address may not be handed to the system's browser, or empty when it may: only an
// absolute http or https address with a host (letters, digits, dots and dashes, or a bracketed
// IPv6 address, an optional port), with no spaces or control characters anywhere.
std::string linkProblem(std::string_view address);

}  // namespace engine
