/*
 * Wraps libcurl's URL parser and decides whether an address may be fetched. The check reads scheme
 * and host back from the parsed handle, not from the text, and returns that handle together with
 * the verdict.
 */
#include "engine/net/CurlUrl.h"

#include "engine/net/WebAddress.h"

namespace engine::net_detail {

bool CurlUrl::parse(std::string_view text) {
    // A NUL would end the text early for libcurl and let the rest go unchecked.
    if (!handle_ || text.find('\0') != std::string_view::npos) return false;
    // The copy supplies the terminating NUL that a view lacks. With flags 0 libcurl guesses no
    // scheme, so "example.com/x" fails.
    return curl_url_set(handle_, CURLUPART_URL, std::string(text).c_str(), 0) == CURLUE_OK;
}

std::optional<std::string> CurlUrl::part(CURLUPart which) const {
    char* value = nullptr;
    if (curl_url_get(handle_, which, &value, 0) != CURLUE_OK || value == nullptr) return std::nullopt;
    // libcurl allocated the text, so it is copied and then released with curl_free.
    std::string out = value;
    curl_free(value);
    return out;
}

bool CurlUrl::setPart(CURLUPart which, const char* value) {
    return curl_url_set(handle_, which, value, 0) == CURLUE_OK;
}

FetchTarget checkFetchTarget(std::string_view text) {
    FetchTarget target;
    if (!target.url.parse(text)) {
        target.whyNot = "not an absolute web address";
        return target;
    }
    std::string scheme = target.url.part(CURLUPART_SCHEME).value_or("");
    std::string host = target.url.part(CURLUPART_HOST).value_or("");
    // Set before the verdict, because the plain http branch depends on it.
    target.loopback = isLoopbackHost(host);
    if (scheme != "https" && scheme != "http") {
        target.whyNot = "only https addresses are fetched";
    } else if (host.empty()) {
        target.whyNot = "the address has no host";
    } else if (scheme == "http" && !target.loopback) {
        target.whyNot = "plain http is fetched only from a loopback address; use https";
    }
    return target;
}

}  // namespace engine::net_detail
