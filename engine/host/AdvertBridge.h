#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/core/System.h"
#include "engine/host/AdvertHost.h"

namespace engine {

// The one way between the game and its advert host. Calls go out by method name with text
// arguments; the host's answers wait in a queue and reach their scene objects (by name, through
// Runtime::sendMessage) at the start of the next frame, before anything of that frame runs, so
// an answer never lands in the middle of a frame. The game reaches the bridge as a runtime
// service and never learns which host stands behind it.
//
//     auto& bridge = runtime.addSystem(std::make_unique<AdvertBridge>(std::make_unique<SilentAdvertHost>()));
//     runtime.provide(&bridge);
//     bridge.call(runtime, "GameCompleteAD", {});
class AdvertBridge : public System {
public:
    static constexpr std::size_t kRecentCalls = 20;

    explicit AdvertBridge(std::unique_ptr<AdvertHost> host);

    std::string_view hostKind() const { return host_->kind(); }
    bool asksConsent() const { return host_->asksConsent(); }
    AdvertHost& host() { return *host_; }

    Result<> call(Runtime& runtime, std::string_view method, const std::vector<std::string>& arguments);
    // The last kRecentCalls calls as "Method(arg,...)", oldest first, whether the host took them
    // or not.
    const std::deque<std::string>& recentCalls() const { return recent_; }

    // Queued for the start of the next frame.
    void post(HostAnswer answer) { queued_.push_back(std::move(answer)); }
    // Delivers one answer now; only between frames (the automation script's own answers). An
    // answer nobody takes is logged and dropped.
    void deliver(Runtime& runtime, const HostAnswer& answer);

    void input(Runtime& runtime) override;

private:
    std::unique_ptr<AdvertHost> host_;
    std::deque<std::string> recent_;
    std::vector<HostAnswer> queued_;
};

}  // namespace engine
