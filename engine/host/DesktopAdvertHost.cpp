/*
 * Reads the desktop advert settings from JSON and answers the game's calls from them. A method can
 * show a card, send back a fixed text or simply be accepted. Reading stops at the first bad entry
 * and returns an error that says where it is, so settings are never half applied. Answers leave
 * through the host's sink, both the fixed ones and the one sent when a video has been watched.
 */
#include "engine/host/DesktopAdvertHost.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/JsonFile.h"
#include "engine/core/Runtime.h"
#include "engine/host/AdvertCard.h"

namespace engine {

namespace {
constexpr std::size_t kMaxSettingsBytes = 64u << 10;
// Longer than any advert a player would sit through: a mistyped figure must not lock the game.
constexpr float kLongestVideoSeconds = 60.0f;

// An optional key that is absent gives an empty string, whereas one present but empty is an error;
// callers can therefore take empty to mean absent.
Result<std::string> text(const Json& object, const char* key, bool required) {
    auto it = object.find(key);
    if (it == object.end()) {
        if (required) return fail(std::string("needs \"") + key + "\"");
        return std::string();
    }
    if (!it->is_string() || it->get<std::string>().empty()) return fail(std::string("\"") + key + "\" must be a non-empty text");
    return it->get<std::string>();
}

// The fallback is returned unchecked when the key is absent. The upper limit holds for the close
// button's delay as well as for videos.
Result<float> seconds(const Json& object, const char* key, float fallback) {
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (!it->is_number() || it->get<double>() < 0.0 || it->get<double>() > kLongestVideoSeconds)
        return fail(std::string("\"") + key + "\" must be a number of seconds from 0 to 60");
    return it->get<float>();
}

// Each error starts with the card's method name, and readDesktopHostSettings puts the file path
// before that.
Result<DesktopHostSettings::Card> readCard(const std::string& method, const Json& entry) {
    if (!entry.is_object()) return fail("card " + method + " must be an object");
    DesktopHostSettings::Card card;
    Result<std::string> path = text(entry, "template", true);
    if (!path) return fail("card " + method + ": " + path.error());
    card.templatePath = *path;
    Result<float> video = seconds(entry, "videoSeconds", 0.0f);
    if (!video) return fail("card " + method + ": " + video.error());
    card.videoSeconds = *video;
    if (auto watched = entry.find("watched"); watched != entry.end()) {
        if (!watched->is_object()) return fail("card " + method + ": \"watched\" must be an object");
        Result<std::string> object = text(*watched, "object", true);
        Result<std::string> answer = text(*watched, "method", true);
        // Both keys are read before either is judged; if both are wrong, the message is about the
        // object.
        if (!object || !answer) return fail("card " + method + ": \"watched\" " + (!object ? object.error() : answer.error()));
        card.watchedObject = *object;
        card.watchedMethod = *answer;
    }
    // Testing the object is enough, since the block above stores object and method together or
    // fails. A still card may carry "watched" too, but showCard uses it only for videos.
    if (card.videoSeconds > 0.0f && card.watchedObject.empty())
        return fail("card " + method + ": a video needs \"watched\", the answer once it has been seen");
    return card;
}
}  // namespace

Result<DesktopHostSettings> readDesktopHostSettings(const std::filesystem::path& file) {
    // The size limit is 64 KiB (64 shifted left by 10 is 65536 bytes).
    Result<Json> document = readJsonFile(file, kMaxSettingsBytes);
    if (!document) return fail(document.error());
    const Json& root = *document;
    const std::string where = file.string() + ": ";
    if (!root.is_object()) return fail(where + "must be a JSON object");
    DesktopHostSettings settings;
    if (auto it = root.find("asksConsent"); it != root.end()) {
        if (!it->is_boolean()) return fail(where + "\"asksConsent\" must be true or false");
        settings.asksConsent = it->get<bool>();
    }
    // Starts from the default in DesktopHostSettings, so a file without the key keeps it.
    Result<float> closeAfter = seconds(root, "closeAfterSeconds", settings.closeAfterSeconds);
    if (!closeAfter) return fail(where + closeAfter.error());
    settings.closeAfterSeconds = *closeAfter;
    if (auto it = root.find("cards"); it != root.end()) {
        if (!it->is_object()) return fail(where + "\"cards\" must be an object");
        for (const auto& [method, entry] : it->items()) {
            Result<DesktopHostSettings::Card> card = readCard(method, entry);
            if (!card) return fail(where + card.error());
            settings.cards.emplace(method, std::move(card.value()));
        }
    }
    if (auto it = root.find("answers"); it != root.end()) {
        if (!it->is_object()) return fail(where + "\"answers\" must be an object");
        for (const auto& [method, value] : it->items()) {
            if (!value.is_string()) return fail(where + "the answer to " + method + " must be a text");
            settings.answers.emplace(method, value.get<std::string>());
        }
    }
    if (auto it = root.find("accepts"); it != root.end()) {
        if (!it->is_array()) return fail(where + "\"accepts\" must be a list of method names");
        for (const Json& method : *it) {
            if (!method.is_string()) return fail(where + "\"accepts\" must be a list of method names");
            settings.accepts.insert(method.get<std::string>());
        }
    }
    return settings;
}

Result<> DesktopAdvertHost::call(Runtime& runtime, std::string_view method, const std::vector<std::string>& arguments) {
    // The order decides when a method is listed more than once: a card wins over a fixed answer,
    // and an answer over plain acceptance.
    if (auto card = settings_.cards.find(method); card != settings_.cards.end()) return showCard(runtime, card->second);
    if (auto value = settings_.answers.find(method); value != settings_.answers.end()) {
        // The caller names the receiver: the first argument is the scene object, the second its
        // method. Further arguments are ignored.
        if (arguments.size() < 2 || arguments[0].empty() || arguments[1].empty())
            return fail(std::string(method) + " needs the object and the method that take the answer");
        // With AdvertBridge connected this only queues the answer, so the game hears it after this
        // call has returned.
        answer(HostAnswer{arguments[0], arguments[1], value->second});
        return {};
    }
    // Accepted methods succeed without doing anything, and no answer follows.
    if (settings_.accepts.contains(method)) return {};
    return fail("the desktop host has no method " + std::string(method));
}

Result<> DesktopAdvertHost::showCard(Runtime& runtime, const DesktopHostSettings::Card& card) {
    // One card at a time: a second request fails at once instead of waiting its turn. A second
    // card would also save the already stopped clock as the state to restore.
    if (card_) return fail("a card is already shown");
    Result<std::shared_ptr<Template>> source = runtime.assets().loadTemplate(card.templatePath);
    if (!source) return fail(source.error());
    Object* root = runtime.instantiate(*source.value());
    if (!root) return fail("cannot make the card " + card.templatePath);
    // A card shown as a level ends stays up while the player's next scene loads behind it.
    runtime.keepAcrossLoads(*root);
    AdvertCard::Def def;
    def.closeAfterSeconds = settings_.closeAfterSeconds;
    def.videoSeconds = card.videoSeconds;
    if (card.videoSeconds > 0.0f) {
        // Copied into the callback by value, so it does not depend on the card reference after
        // this function returns. The callback also captures this, so the host has to outlive the
        // card.
        HostAnswer watched{card.watchedObject, card.watchedMethod, {}};
        def.watched = [this, watched] { answer(watched); };
    }
    // Show stops the clock, so it comes after every step that can fail; an earlier failure leaves
    // the game running.
    root->addComponent<AdvertCard>().Show(std::move(def));
    // Remembered only now, so a failed attempt does not block the next one.
    card_ = Handle<Object>(root);
    return {};
}

}  // namespace engine
