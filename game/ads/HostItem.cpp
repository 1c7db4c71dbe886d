/*
 * Carries the exchange between a menu item and the host. AskHost and CallHost send through the
 * AdvertBridge service and do nothing without one; HiddenBy acts on the answer, and PlainHostText
 * cleans text meant for display.
 */
#include "game/ads/HostItem.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/font/Utf8.h"
#include "engine/host/AdvertBridge.h"

namespace game {

std::string PlainHostText(std::string_view answer, std::size_t maxCharacters) {
    std::u32string text;
    for (char32_t c : engine::decodeUtf8(answer)) {
        const bool control = c < 0x20 || (c >= 0x7f && c < 0xa0) || c == 0x2028 || c == 0x2029;
        if (control) continue;
        // Checked after control characters are skipped, so they do not use up the limit, which
        // counts code points, not bytes: with a limit of 3, "a", a tab and "bcd" give "abc".
        if (text.size() == maxCharacters) break;
        text += c;
    }
    return engine::encodeUtf8(text);
}

void HostItem::AskHost(std::string_view hostMethod, std::string_view answerMethod) {
    if (auto* bridge = runtime().service<engine::AdvertBridge>())
        (void)bridge->call(runtime(), hostMethod, {object().name, std::string(answerMethod), TestValue});
}

void HostItem::CallHost(std::string_view hostMethod) {
    if (auto* bridge = runtime().service<engine::AdvertBridge>()) (void)bridge->call(runtime(), hostMethod, {});
}

bool HostItem::HiddenBy(const std::string& answer) {
    // The whole answer must match: "-1 " with a trailing space hides nothing.
    if (answer != kHide) return false;
    runtime().log().info("隐藏" + object().name);
    object().setActive(false);
    return true;
}

}  // namespace game
