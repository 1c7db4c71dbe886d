/*
 * Formats a call as one line of text, joining the arguments with bare commas, without quoting or
 * escaping; no arguments gives "Method()".
 */
#include "engine/host/AdvertHost.h"

namespace engine {

std::string describeCall(std::string_view method, const std::vector<std::string>& arguments) {
    std::string out(method);
    out += '(';
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) out += ',';
        out += arguments[i];
    }
    out += ')';
    return out;
}

}  // namespace engine
