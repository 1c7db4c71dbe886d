#pragma once

#include <cstdint>

#include "engine/core/Random.h"
#include "engine/core/System.h"

namespace engine {
class Runtime;
}

namespace game {

// The random numbers of the gifts and the cross promotion, a stream of their own seeded from
// the run's seed: a run with --seed replays them, and drawing them (once per menu load) never
// shifts the draws of the worlds, the levels or the traffic.
class OnlineDraws final : public engine::System {
public:
    explicit OnlineDraws(std::uint32_t runSeed) : random(runSeed ^ 0x6f6e6c69u) {}

    engine::Random random;

    // Adds the runtime's stream, once.
    static void Provide(engine::Runtime& runtime);
    // The runtime's stream; its shared one where none was provided.
    static engine::Random& Of(engine::Runtime& runtime);
};

}  // namespace game
