#pragma once

// engine/net: HTTP GET of documents and pictures that never holds up a frame.
//
// The application adds one client to the runtime; components reach it as a service:
//
//   HttpClient* http = runtime().service<HttpClient>();
//   if (!http->networkAvailable()) { /* log the "no network" line, skip the feature */ }
//
//   // In a routine: waits across frames, ends with the routine (object deactivated/destroyed).
//   HttpResponse answer;
//   co_await http->fetch(http->withOnlineBase(jsonUrl), *this, answer);
//   if (!answer.ok()) runtime().log().warning(answer.error);
//
//   // Or with a callback, which never runs once `*this` is destroyed or the id cancelled.
//   request_ = http->get(imageUrl, *this, [this](const HttpResponse& answer) { ... },
//                        HttpLimits::picture());
//
// (The address and limits are plain arguments rather than one aggregate because GCC 12 destroys
// a braced temporary inside a co_await expression twice: `co_await f(Thing{...})` frees the
// same memory two times. Build such arguments before the co_await.)
//
// What every request gets:
// - Only https is fetched, and plain http to a literal loopback address (127.0.0.0/8, ::1) for
//   tests. Anything else is refused without touching the network: one warning in the log and an
//   answer with HttpOutcome::Refused on the next frame.
// - Certificates are checked against the system store (and the extra file of HttpClientDef).
// - At most 3 redirects, and only to https addresses.
// - A connection timeout, a total timeout and a size cap counted while the body arrives
//   (HttpLimits::document(): 64 KiB, HttpLimits::picture(): 2 MiB); over the cap the transfer
//   is aborted at once.
// - Answers arrive at the start of a frame, before the components' updates, in no promised
//   order between requests. A 2xx answer is `ok()`; every failure carries a printable `error`.
// - Nothing is logged but refusals: the caller logs failures with its own lines.
//
// Lifetime: a request belongs to a component (ends when it is destroyed), or with `getForScene`
// to the loaded scene (ends when it unloads). Ending means the transfer is cut at the next poll
// and its callback never runs. The client must outlive the routines that use `fetch`; as a
// system of the runtime it does, since the runtime ends routines before systems.
//
// Not thread-safe: like the rest of the engine, only the main thread calls it.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/System.h"
#include "engine/net/HttpTypes.h"

namespace engine {

class Component;

namespace net_detail {
struct HttpTransfer;
class TlsTrust;
}  // namespace net_detail

struct HttpClientDef {
    // PEM certificates trusted besides the system store (--ca-file); empty for none.
    std::string extraCaFile{};
    // Replaces the scheme, host and port of the addresses given to `withOnlineBase`
    // (--online-base), already checked with whyNotOnlineBase; empty for none.
    std::string onlineBase{};
};

class HttpClient final : public System {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    explicit HttpClient(Log& log, HttpClientDef def = {});
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a GET of `url` owned by `owner`. `onDone` runs once, at the start of a later frame,
    // unless the owner is destroyed or the request cancelled first.
    HttpRequestId get(std::string_view url, Component& owner, Callback onDone,
                      const HttpLimits& limits = HttpLimits::document());
    // The same, owned by the loaded scene: it ends when that scene unloads.
    HttpRequestId getForScene(std::string_view url, Callback onDone, const HttpLimits& limits = HttpLimits::document());
    // A routine that runs the GET when it starts and waits across frames for its answer, then
    // fills `answer`. Stopping the routine cancels the request.
    Routine fetch(std::string url, Component& owner, HttpResponse& answer, HttpLimits limits = HttpLimits::document());

    // Cuts the transfer now; its callback never runs. An id that has ended does nothing.
    void cancel(HttpRequestId id);
    // Started, and its answer not yet handed over (nor cancelled, nor its owner gone).
    bool pending(HttpRequestId id) const;
    // Requests still on the network or waiting to hand over their answer.
    std::size_t pendingCount() const;

    // "The platform reports a network": an interface other than loopback has a route that is
    // up (see NetworkReachability.h), or the online base is a loopback address, which is always
    // there. Cheap: no lookup, no connection.
    bool networkAvailable() const;
    // `url` with the online base's scheme, host and port (see WebAddress.h); unchanged without one.
    std::string withOnlineBase(std::string_view url) const;
    const std::string& onlineBase() const { return def_.onlineBase; }

    // Moves every transfer on and hands over the answers that came. Never waits.
    void poll();

    void input(Runtime&) override { poll(); }
    void sceneUnloaded(Runtime&) override;

private:
    HttpRequestId start(std::string_view url, const HttpLimits& limits, Component* owner, Callback onDone);
    bool ensureMulti();
    void discard(net_detail::HttpTransfer& transfer);
    void dropAbandoned();
    void collectFinished();
    void deliver();

    Log& log_;
    HttpClientDef def_;
    std::unique_ptr<net_detail::TlsTrust> trust_;
    bool curlReady_ = false;
    void* multi_ = nullptr;  // libcurl's multi handle, made with the first request
    std::uint64_t lastId_ = 0;
    std::vector<std::unique_ptr<net_detail::HttpTransfer>> transfers_;
    // Answers being handed over; a callback may cancel another request of the same batch.
    std::vector<std::unique_ptr<net_detail::HttpTransfer>> delivering_;
};

}  // namespace engine
