#pragma once

#include <curl/curl.h>

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/net/CurlUrl.h"
#include "engine/net/HttpTypes.h"

namespace engine::net_detail {

class TlsTrust;

// One request: its owner, its limits and, while it is on the network, libcurl's handle and the
// body received so far. Owned by the client, which adds it to and removes it from the multi
// handle.
struct HttpTransfer {
    HttpRequestId id;
    Handle<Component> owner;
    bool sceneOwned = false;  // no owning component: ends when the loaded scene unloads
    std::function<void(const HttpResponse&)> onDone;
    HttpLimits limits;
    std::string url;  // as asked for, for the log

    CurlUrl parsed;
    CURL* easy = nullptr;
    std::string body;
    bool overCap = false;
    char errorText[CURL_ERROR_SIZE] = {};

    std::optional<HttpResponse> response;  // set once it has ended, until it is delivered
    bool cancelled = false;

    HttpTransfer() = default;
    ~HttpTransfer();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    // Makes the easy handle for `target` (already checked). False when libcurl refuses an option.
    bool configure(FetchTarget target, const TlsTrust& trust);
    // The answer for libcurl's result of the transfer.
    HttpResponse finish(CURLcode code);
    // Whether its owner still wants it.
    bool abandoned() const { return cancelled || (!sceneOwned && !owner); }
};

}  // namespace engine::net_detail
