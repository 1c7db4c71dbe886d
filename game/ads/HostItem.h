#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace game {

// What a host sends to be shown, made safe to show: one line of plain text with no control
// characters, at most `maxCharacters` long. The host is outside the game; its text is never
// trusted to be short or well-formed.
std::string PlainHostText(std::string_view answer, std::size_t maxCharacters);

// A menu item whose presence (and, for the address label, content) the host decides. Each time
// it is enabled it asks the host, passing its own object's name, the name of the operation that
// takes the answer, and `TestValue`; the answer "-1" hides it.
class HostItem : public engine::Component {
public:
    static constexpr const char* kHide = "-1";

    std::string TestValue;

protected:
    void AskHost(std::string_view hostMethod, std::string_view answerMethod);
    // A host method with no arguments (a press).
    void CallHost(std::string_view hostMethod);
    // True, after hiding the item, when the answer says so.
    bool HiddenBy(const std::string& answer);
};

}  // namespace game
