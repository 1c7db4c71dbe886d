#include "engine/net/HttpTransfer.h"

#include <algorithm>
#include <cmath>

#include "engine/net/TlsTrust.h"
#include "engine/net/LogText.h"

namespace engine::net_detail {

namespace {

constexpr long kMaxRedirects = 3;

// libcurl reads 0 as "no timeout" and waits minutes; a limit is always at least a millisecond
// and at most ten minutes.
long milliseconds(double seconds) {
    if (!(seconds > 0.0)) return 1;
    return static_cast<long>(std::clamp(std::ceil(seconds * 1000.0), 1.0, 600'000.0));
}

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto& transfer = *static_cast<HttpTransfer*>(self);
    std::size_t bytes = size * count;
    // Counted as it arrives: a body without a length, or lying about it, stops at the cap.
    // The body never passes the cap, so the subtraction cannot wrap.
    if (bytes > transfer.limits.maxBytes - transfer.body.size()) {
        transfer.overCap = true;
        return CURL_WRITEFUNC_ERROR;
    }
    transfer.body.append(data, bytes);
    return bytes;
}

}  // namespace

HttpTransfer::~HttpTransfer() {
    if (easy) curl_easy_cleanup(easy);
}

bool HttpTransfer::configure(FetchTarget target, const TlsTrust& trust) {
    parsed = std::move(target.url);
    easy = curl_easy_init();
    if (!easy) return false;
    bool ok = true;
    auto set = [&](CURLoption option, auto value) { ok = ok && curl_easy_setopt(easy, option, value) == CURLE_OK; };
    // The checked address itself, not its text read again: what was judged is what is fetched.
    set(CURLOPT_CURLU, parsed.handle());
    set(CURLOPT_PRIVATE, static_cast<void*>(this));
    set(CURLOPT_ERRORBUFFER, errorText);
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_HTTPGET, 1L);
    set(CURLOPT_PROTOCOLS_STR, target.loopback ? "http,https" : "https");
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, kMaxRedirects);
    set(CURLOPT_REDIR_PROTOCOLS_STR, "https");
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    set(CURLOPT_CONNECTTIMEOUT_MS, milliseconds(limits.connectTimeoutSeconds));
    set(CURLOPT_TIMEOUT_MS, milliseconds(limits.totalTimeoutSeconds));
    // A declared length over the cap fails before the body; the write hook catches the rest.
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    set(CURLOPT_WRITEFUNCTION, &onBody);
    set(CURLOPT_WRITEDATA, static_cast<void*>(this));
    // A proxy from the environment would see, and could answer for, this machine's own servers.
    if (target.loopback) set(CURLOPT_NOPROXY, "*");
    ok = ok && trust.applyTo(easy);
    // Cancelling during a name lookup would otherwise wait for the lookup thread to finish,
    // which can take as long as the resolver's own timeout. Not every libcurl knows it.
    curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
    return ok;
}

HttpResponse HttpTransfer::finish(CURLcode code) {
    HttpResponse out;
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    out.status = status;
    std::string detail = errorText[0] ? errorText : curl_easy_strerror(code);
    if (code == CURLE_OK) {
        if (status >= 200 && status < 300) {
            out.outcome = HttpOutcome::Ok;
            out.body = std::move(body);
            return out;
        }
        out.outcome = HttpOutcome::HttpStatus;
        out.error = "HTTP " + std::to_string(status);
        return out;
    }
    if (overCap || code == CURLE_FILESIZE_EXCEEDED) {
        out.outcome = HttpOutcome::TooLarge;
        out.error = "the answer is larger than " + std::to_string(limits.maxBytes) + " bytes";
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        out.outcome = HttpOutcome::TimedOut;
        out.error = printable(detail);
    } else if (code == CURLE_UNSUPPORTED_PROTOCOL) {
        // The first address was checked before sending, so this is a redirect elsewhere.
        out.outcome = HttpOutcome::Refused;
        out.error = "refused a redirect: only https addresses are followed";
    } else if (code == CURLE_TOO_MANY_REDIRECTS) {
        out.error = "more than " + std::to_string(kMaxRedirects) + " redirects";
    } else {
        out.error = printable(detail);
    }
    return out;
}

}  // namespace engine::net_detail
