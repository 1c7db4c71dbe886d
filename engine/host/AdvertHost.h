#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

class Runtime;

// What a host says back: one operation of a named scene object, with at most one text.
struct HostAnswer {
    std::string objectName;
    std::string method;
    std::string argument;
};

// Whatever shows the adverts, outside the game: a phone's host activity, the desktop's cards,
// a script. The game calls it by method name with text arguments, and it answers later by
// naming a scene object and one of its operations. A host never calls into the game itself:
// its answers go out through answer(), and the bridge delivers them between frames.
class AdvertHost {
public:
    using AnswerSink = std::function<void(HostAnswer)>;

    virtual ~AdvertHost() = default;

    // "desktop", "script", "silent": how the log and the automation state name it.
    virtual std::string_view kind() const = 0;
    // Whether the player is asked about personalised adverts before the first one goes out. A
    // host that shows nothing has nothing to ask about.
    virtual bool asksConsent() const = 0;
    // Fails, saying why, when the host has no such method or cannot take the call now.
    virtual Result<> call(Runtime& runtime, std::string_view method, const std::vector<std::string>& arguments) = 0;

    // The bridge connects itself before the first call.
    void connect(AnswerSink sink) { sink_ = std::move(sink); }

protected:
    void answer(HostAnswer answer) {
        if (sink_) sink_(std::move(answer));
    }

private:
    AnswerSink sink_;
};

// "Method(arg,...)": how a call reads in the log and the automation state.
std::string describeCall(std::string_view method, const std::vector<std::string>& arguments);

}  // namespace engine
