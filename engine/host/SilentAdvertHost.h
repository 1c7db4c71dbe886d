#pragma once

#include "engine/host/AdvertHost.h"

namespace engine {

// Takes every call and shows nothing: headless runs that did not ask for another host, so
// their scripts see no question and no card. It never answers, so no reward ever runs.
class SilentAdvertHost : public AdvertHost {
public:
    std::string_view kind() const override { return "silent"; }
    bool asksConsent() const override { return false; }
    Result<> call(Runtime&, std::string_view, const std::vector<std::string>&) override { return {}; }
};

}  // namespace engine
