#pragma once

namespace engine {
class Runtime;
}

namespace game {

// The text service's script steps:
//
//     text KEY        prints {"key":KEY,"text":TEXT}, the text shown for KEY in the current language
//     language NAME   switches the language, as the options do; fails when NAME has no table
void AddTextSteps(engine::Runtime& runtime);

}  // namespace game
