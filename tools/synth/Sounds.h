#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Dsp.h"

namespace synth {

struct SoundRecipe {
    std::string name;  // file name without ".wav"
    bool loop = false;
    std::function<Buffer()> make;  // finished samples in [-1, 1] at kRateHz
};

// Every clip the game plays, in the order they are written.
std::vector<SoundRecipe> gameSounds();

// Grouped by where they are heard; each returns the finished samples.
Buffer engineHum();
Buffer tyreSkid();
Buffer buttonClick();
Buffer panelSlide();
Buffer rimChange();
Buffer paintSpray();
Buffer purchaseCoins();
Buffer turnSignal();
Buffer crash();
Buffer successJingle();
Buffer failSting();
Buffer checkpointPing();

}  // namespace synth
