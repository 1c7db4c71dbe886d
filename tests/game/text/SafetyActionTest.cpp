/*
 * Checks that invoking an action nobody has set does nothing, and that a multicast action calls
 * its handlers in the order they were added, even when one removes itself during the call.
 */
#include "game/text/SafetyAction.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace game {
namespace {

// Calling an empty std::function directly would throw std::bad_function_call, so SafeInvoke has to
// test for it first.
TEST(SafetyAction, UnsetActionsDoNothing) {
    std::function<void()> none;
    std::function<void(int, const std::string&)> noneWithArguments;
    MulticastAction<> nobody;
    SafetyAction::SafeInvoke(none);
    SafetyAction::SafeInvoke(noneWithArguments, 1, std::string("x"));
    SafetyAction::SafeInvoke(nobody);

    std::vector<std::string> calls;
    std::function<void(int, const std::string&)> set = [&](int n, const std::string& s) {
        calls.push_back(std::to_string(n) + s);
    };
    SafetyAction::SafeInvoke(set, 2, std::string("b"));
    EXPECT_EQ(calls, (std::vector<std::string>{"2b"}));
}

TEST(MulticastAction, HandlersMayRemoveThemselvesWhileCalled) {
    MulticastAction<int> action;
    std::vector<std::string> calls;
    // The token is declared before add because the handler captures it by reference and its value
    // is known only once add returns. The first round calls both handlers, the second only the one
    // that is left.
    MulticastAction<int>::Token first = 0;
    first = action.add([&](int n) {
        calls.push_back("first " + std::to_string(n));
        action.remove(first);
    });
    action.add([&](int n) { calls.push_back("second " + std::to_string(n)); });
    SafetyAction::SafeInvoke(action, 1);
    SafetyAction::SafeInvoke(action, 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1", "second 2"}));
    EXPECT_EQ(action.size(), 1u);
    action.remove(12345);  // an unknown token changes nothing
    EXPECT_EQ(action.size(), 1u);
}

}  // namespace
}  // namespace game
