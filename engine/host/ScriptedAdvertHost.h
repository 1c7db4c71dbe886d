#pragma once

#include <string>
#include <vector>

#include "engine/host/AdvertHost.h"

namespace engine {

class Automation;
class AdvertBridge;
class Runtime;

// The host of tests and automation: records every call and answers nothing by itself. The
// script answers in its place with the `host` step (addHostStep), so a test decides when a
// video has been watched, twice if it likes, or never.
class ScriptedAdvertHost : public AdvertHost {
public:
    std::string_view kind() const override { return "script"; }
    bool asksConsent() const override { return true; }
    Result<> call(Runtime& runtime, std::string_view method, const std::vector<std::string>& arguments) override;

    // Every call so far as "Method(arg,...)", oldest first.
    const std::vector<std::string>& calls() const { return calls_; }

private:
    std::vector<std::string> calls_;
};

// The script step `host OBJECT METHOD [ARGUMENT]`: the answer a host would give, delivered at
// once (steps run between frames). A name with spaces is quoted, as in `get`. Refused when the
// script is read unless the bridge's host is the scripted one: no other host would let a
// script speak for it.
void addHostStep(Automation& automation, Runtime& runtime, AdvertBridge& bridge);

}  // namespace engine
