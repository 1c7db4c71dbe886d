/*
 * Passes calls straight to the advert host, keeping a short record of them, and holds the host's
 * answers until the next input step sends them to scene objects.
 */
#include "engine/host/AdvertBridge.h"

#include "engine/core/Runtime.h"

namespace engine {

AdvertBridge::AdvertBridge(std::unique_ptr<AdvertHost> host) : host_(std::move(host)) {
    // The sink captures this, so the bridge must stay at one address for as long as the host may
    // answer.
    host_->connect([this](HostAnswer answer) { post(std::move(answer)); });
}

Result<> AdvertBridge::call(Runtime& runtime, std::string_view method, const std::vector<std::string>& arguments) {
    recent_.push_back(describeCall(method, arguments));
    if (recent_.size() > kRecentCalls) recent_.pop_front();
    return host_->call(runtime, method, arguments);
}

void AdvertBridge::deliver(Runtime& runtime, const HostAnswer& answer) {
    if (!runtime.sendMessage(answer.objectName, answer.method, answer.argument))
        runtime.log().warning("advert host: nothing answers " + answer.objectName + "." + answer.method);
}

void AdvertBridge::input(Runtime& runtime) {
    // Answers posted while these run (a reward that asks for the next advert) wait a frame.
    std::vector<HostAnswer> due;
    due.swap(queued_);
    for (const HostAnswer& answer : due) deliver(runtime, answer);
}

}  // namespace engine
