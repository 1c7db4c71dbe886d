#include <gtest/gtest.h>

#include "engine/core/Automation.h"
#include "engine/host/HostSetUp.h"
#include "tests/engine/host/HostFixture.h"

namespace engine::testing {
namespace {

constexpr const char* kSettings = R"({"asksConsent": true, "answers": {"SetEmail": "help"}})";

struct ChoiceCase {
    const char* asked;  // the command line's --advert-host, "" when not given
    bool headless;
    const char* settings;  // the desktop host's settings file, nullptr when there is none
    const char* kind;
    bool asksConsent;
    bool warns;
};

// Headless runs must not stop at a consent question nobody will answer (a script that stands in
// for the host is asked, as a player would be), and a window must not lose its adverts quietly
// when the desktop host's file is broken: it says so and shows none.
TEST_F(HostTest, TheCommandLineChoosesTheHostAndABrokenDesktopFileFallsBackToSilence) {
    const ChoiceCase cases[] = {
        {"", true, kSettings, "silent", false, false},
        {"", false, kSettings, "desktop", true, false},
        {"desktop", true, kSettings, "desktop", true, false},
        {"script", false, kSettings, "script", true, false},
        {"silent", false, kSettings, "silent", false, false},
        {"desktop", false, nullptr, "silent", false, true},
        {"", false, R"({"closeAfterSeconds": "soon"})", "silent", false, true},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(std::string("--advert-host '") + c.asked + "'" + (c.headless ? " headless" : "") +
                     (c.settings ? std::string(" with ") + c.settings : " without settings"));
        // A runtime and content folder of its own for each case.
        runtime.reset();
        SetUp();
        warnings.clear();
        if (c.settings) write(std::string(kDesktopHostSettings), c.settings);
        AdvertBridge& bridge = setUpAdvertHost(*runtime, c.asked, c.headless);
        EXPECT_EQ(bridge.hostKind(), c.kind);
        EXPECT_EQ(bridge.asksConsent(), c.asksConsent);
        EXPECT_EQ(runtime->service<AdvertBridge>(), &bridge) << "the game reaches the bridge as a service";
        EXPECT_NE(runtime->automation().step("host"), nullptr);
        EXPECT_EQ(warnings.size(), c.warns ? 1u : 0u);
        if (c.warns && !warnings.empty()) EXPECT_NE(warnings[0].find("no adverts are shown"), std::string::npos) << warnings[0];
    }
}

}  // namespace
}  // namespace engine::testing
