/*
 * Runs downloads on one libcurl multi handle that moves forward only when poll is called. Requests
 * enter through start and wait in transfers_; a poll drops the abandoned ones, drives libcurl,
 * moves those with a response to delivering_ and then calls their callbacks. A request that is
 * refused or cannot start takes the same path with its response already filled in. A request can
 * sit in either list, so cancelling and counting look at both.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <optional>

#include "engine/core/Component.h"
#include "engine/net/CurlUrl.h"
#include "engine/net/HttpTransfer.h"
#include "engine/net/LogText.h"
#include "engine/net/NetworkReachability.h"
#include "engine/net/TlsTrust.h"
#include "engine/net/WebAddress.h"

namespace engine {

using net_detail::HttpTransfer;

namespace {

CURLM* multiOf(void* handle) { return static_cast<CURLM*>(handle); }

HttpResponse failure(HttpOutcome outcome, std::string error) {
    HttpResponse out;
    out.outcome = outcome;
    out.error = std::move(error);
    return out;
}

// Ends the request when the routine that waits for it is stopped before the answer came.
struct CancelOnExit {
    HttpClient& client;
    HttpRequestId id;
    // Harmless after a normal answer: cancel then finds no entry with this id, or marks one that
    // is already handed over.
    ~CancelOnExit() { client.cancel(id); }
};

}  // namespace

HttpClient::HttpClient(Log& log, HttpClientDef def)
    : log_(log), def_(std::move(def)), trust_(std::make_unique<net_detail::TlsTrust>()) {
    if (!def_.extraCaFile.empty()) {
        if (Result<> loaded = trust_->loadExtra(def_.extraCaFile); !loaded) {
            log_.error("http: no extra trusted certificate: " + net_detail::printable(loaded.error()) +
                       "; only the system store is trusted");
        }
    }
}

HttpClient::~HttpClient() {
    // Easy handles must leave the multi handle before it is cleaned up, and the global cleanup
    // comes last. Requests still waiting get no callback.
    for (auto& transfer : transfers_) discard(*transfer);
    transfers_.clear();
    delivering_.clear();
    if (multi_) curl_multi_cleanup(multiOf(multi_));
    if (curlReady_) curl_global_cleanup();
}

bool HttpClient::ensureMulti() {
    // Made with the first request, so a run that never downloads pays nothing for it.
    if (!curlReady_) {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return false;
        // Kept apart from multi_, so if curl_multi_init fails, the next request tries it again
        // without a second global init.
        curlReady_ = true;
        trust_->chooseSystemStore();
    }
    if (!multi_) multi_ = curl_multi_init();
    return multi_ != nullptr;
}

HttpRequestId HttpClient::get(std::string_view url, Component& owner, Callback onDone, const HttpLimits& limits) {
    return start(url, limits, &owner, std::move(onDone));
}

HttpRequestId HttpClient::getForScene(std::string_view url, Callback onDone, const HttpLimits& limits) {
    return start(url, limits, nullptr, std::move(onDone));
}

HttpRequestId HttpClient::start(std::string_view url, const HttpLimits& limits, Component* owner, Callback onDone) {
    auto transfer = std::make_unique<HttpTransfer>();
    transfer->id = HttpRequestId{++lastId_};
    transfer->owner = Handle<Component>(owner);
    // Recorded now, because a handle whose component is gone also reads empty later; the flag
    // tells "never had an owner" from "owner gone".
    transfer->sceneOwned = owner == nullptr;
    transfer->onDone = std::move(onDone);
    transfer->limits = limits;
    transfer->url = std::string(url);

    net_detail::FetchTarget target = net_detail::checkFetchTarget(url);
    if (!target.whyNot.empty()) {
        log_.warning("http: refused \"" + net_detail::printable(url) + "\": " + target.whyNot);
        transfer->response = failure(HttpOutcome::Refused, "refused: " + target.whyNot);
    } else if (!ensureMulti() || !transfer->configure(std::move(target), *trust_) ||
               curl_multi_add_handle(multiOf(multi_), transfer->easy) != CURLM_OK) {
        // On this path the easy handle never joined the multi handle, so it is freed directly.
        // Setting it to null makes a later discard do nothing.
        if (transfer->easy) {
            curl_easy_cleanup(transfer->easy);
            transfer->easy = nullptr;
        }
        transfer->response = failure(HttpOutcome::Failed, "the request could not be started");
    }
    // Even a refusal answers on a later poll, never inside this call: the caller is not ready
    // for its callback before `get` has returned.
    HttpRequestId id = transfer->id;
    // The id is copied out first because the move leaves transfer null.
    transfers_.push_back(std::move(transfer));
    return id;
}

// The url and limits are taken by value so that they live in the routine's frame across its waits.
// The answer is a reference written at the very end, so the caller's object must outlive the
// routine.
Routine HttpClient::fetch(std::string url, Component& owner, HttpResponse& answer, HttpLimits limits) {
    // The answer lands in shared memory rather than in this frame, which the routine's end may
    // free before the client lets go of the callback.
    auto arrived = std::make_shared<std::optional<HttpResponse>>();
    HttpRequestId id = get(url, owner, [arrived](const HttpResponse& r) { *arrived = r; }, limits);
    CancelOnExit guard{*this, id};
    while (!arrived->has_value()) co_await Wait::nextFrame();
    answer = std::move(**arrived);
}

// Frees only the libcurl side and leaves the transfer in its list. The handle is removed from the
// multi handle before its cleanup, as libcurl requires; a transfer without one, such as a refused
// request, is left as it is.
void HttpClient::discard(HttpTransfer& transfer) {
    if (transfer.easy) {
        curl_multi_remove_handle(multiOf(multi_), transfer.easy);
        curl_easy_cleanup(transfer.easy);
        transfer.easy = nullptr;
    }
}

void HttpClient::cancel(HttpRequestId id) {
    if (!id) return;
    auto it = std::find_if(transfers_.begin(), transfers_.end(), [id](const auto& t) { return t->id == id; });
    if (it != transfers_.end()) {
        // Still waiting, so the entry can go at once, and its callback is destroyed without being
        // called.
        discard(**it);
        transfers_.erase(it);
        return;
    }
    // These are only marked, never erased: deliver may be walking this list, and the entry may be
    // the one whose callback is running now.
    for (auto& transfer : delivering_) {
        if (transfer->id == id) transfer->cancelled = true;
    }
}

bool HttpClient::pending(HttpRequestId id) const {
    // A request whose response has arrived still counts as pending until its turn in deliver,
    // which marks it just before calling the callback.
    auto wanted = [id](const auto& t) { return t->id == id && !t->abandoned(); };
    return std::any_of(transfers_.begin(), transfers_.end(), wanted) ||
           std::any_of(delivering_.begin(), delivering_.end(), wanted);
}

std::size_t HttpClient::pendingCount() const {
    auto wanted = [](const auto& t) { return !t->abandoned(); };
    return static_cast<std::size_t>(std::count_if(transfers_.begin(), transfers_.end(), wanted) +
                                    std::count_if(delivering_.begin(), delivering_.end(), wanted));
}

void HttpClient::dropAbandoned() {
    std::erase_if(transfers_, [this](const std::unique_ptr<HttpTransfer>& t) {
        if (!t->abandoned()) return false;
        discard(*t);
        return true;
    });
}

void HttpClient::collectFinished() {
    if (!multi_) return;
    int running = 0;
    curl_multi_perform(multiOf(multi_), &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multiOf(multi_), &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        char* self = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &self);
        // The private pointer is read as the transfer itself. This relies on the transfer keeping
        // its address, which holding it by unique_ptr ensures while list entries move.
        auto* transfer = reinterpret_cast<HttpTransfer*>(self);
        if (!transfer) continue;
        transfer->response = transfer->finish(message->data.result);
        if (transfer->response->outcome == HttpOutcome::Refused) {
            log_.warning("http: refused a redirect from \"" + net_detail::printable(transfer->url) +
                         "\": only https addresses are followed");
        }
        // Must come after the last use of message, since removing the easy handle invalidates it.
        // The transfer stays in transfers_ with its response until poll moves it.
        discard(*transfer);
    }
}

void HttpClient::poll() {
    dropAbandoned();
    collectFinished();
    // Handed over apart from the table, so a callback may start or cancel requests freely.
    for (auto it = transfers_.begin(); it != transfers_.end();) {
        if ((*it)->response) {
            // Moved in list order, so the answers of one poll are delivered in the order their
            // requests were started.
            delivering_.push_back(std::move(*it));
            it = transfers_.erase(it);
        } else {
            ++it;
        }
    }
    deliver();
}

void HttpClient::deliver() {
    // Indexes: a callback may cancel a later entry, which only marks it.
    for (std::size_t i = 0; i < delivering_.size(); ++i) {
        HttpTransfer& transfer = *delivering_[i];
        if (transfer.abandoned()) continue;
        transfer.cancelled = true;  // handed over: no longer pending
        // A request started in this callback joins transfers_, so even a refusal is answered no
        // sooner than the next poll.
        if (transfer.onDone) transfer.onDone(*transfer.response);
    }
    // Finished transfers are destroyed only here, after the last callback has returned, so the
    // reference held in the loop stays valid.
    delivering_.clear();
}

void HttpClient::sceneUnloaded(Runtime&) {
    // The scene's components are gone by now, so their handles read empty.
    for (auto& transfer : transfers_) {
        if (transfer->sceneOwned) transfer->cancelled = true;
    }
    // An unload set off from inside a callback finds the remaining answers here; the mark makes
    // deliver skip them, while dropAbandoned below clears only transfers_.
    for (auto& transfer : delivering_) {
        if (transfer->sceneOwned) transfer->cancelled = true;
    }
    dropAbandoned();
}

bool HttpClient::networkAvailable() const {
    // A loopback base counts as available without asking for a route, so a local server works on a
    // machine that is offline.
    return isLoopbackHost(hostOf(def_.onlineBase)) || hasNetworkRoute();
}

// The engine:: prefix is needed: the bare name would find this member function and not the free
// function with two arguments.
std::string HttpClient::withOnlineBase(std::string_view url) const { return engine::withOnlineBase(url, def_.onlineBase); }

}  // namespace engine
