#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

// How much of the network one request may use. Both times are wall-clock seconds: a download
// goes on while the game is paused.
struct HttpLimits {
    // The body is counted while it arrives; the transfer is aborted the moment it would pass this.
    std::size_t maxBytes = 64 * 1024;
    double connectTimeoutSeconds = 10.0;  // name lookup and connection (and TLS handshake)
    double totalTimeoutSeconds = 20.0;    // the whole request, redirects included

    // A small text document (JSON).
    static HttpLimits document() { return {}; }
    // A picture to decode.
    static HttpLimits picture() { return {.maxBytes = 2 * 1024 * 1024, .totalTimeoutSeconds = 60.0}; }
};

enum class HttpOutcome {
    Ok,          // a 2xx answer; `body` holds it
    HttpStatus,  // the server answered with another status (404, 500, a 3xx that was not followed)
    Refused,     // never sent, or a redirect not followed: the address is not one we fetch
    TooLarge,    // the body would have passed `maxBytes`
    TimedOut,    // a timeout of `HttpLimits` ran out
    Failed,      // no answer: name lookup, connection, certificate, too many redirects...
};

struct HttpResponse {
    HttpOutcome outcome = HttpOutcome::Failed;
    long status = 0;    // HTTP status of the last answer; 0 when none came
    std::string body;   // the bytes of a 2xx answer; empty otherwise
    std::string error;  // why it failed, one printable line for the log; empty when ok

    bool ok() const { return outcome == HttpOutcome::Ok; }
};

// Names a request for `HttpClient::cancel` and `pending`. Ids are never reused, so an old id
// cancels nothing. The default one names no request.
struct HttpRequestId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(HttpRequestId, HttpRequestId) = default;
};

}  // namespace engine
