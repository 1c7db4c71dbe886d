// Cost of the text path: loading the fallback chain, laying out a label with a warm atlas
// (every frame a label changes, like the drift counter), best fit, and a cold atlas.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/font/TextLayout.h"

namespace {

// English, Turkish and Chinese text together, so one layout needs accented letters and glyphs from
// more than one script.
const char* const paragraph =
    "Park in the finish bay without crashing, running a red light or leaving the road. "
    "Sürüş sırasında kırmızı ışıkta geçmeyin. 漂移 漂移";

void loadFontChain(benchmark::State& state) {
    for (auto _ : state) {
        // Built inside the loop, so each iteration opens the whole chain from nothing and also
        // pays for tearing it down.
        engine::FontLibrary fonts;
        benchmark::DoNotOptimize(fonts.addFaces(engine::defaultFontSources()));
    }
}
BENCHMARK(loadFontChain)->Unit(benchmark::kMillisecond);

void layoutDriftCounterWarm(benchmark::State& state) {
    engine::FontLibrary fonts;
    fonts.addFaces(engine::defaultFontSources());
    engine::GlyphAtlas atlas;
    const engine::TextRect rect{0, 0, 400, 60};
    const engine::TextLayoutDef def{.fontSizePixels = 36, .horizontal = engine::HorizontalAlign::Centre};
    // Untimed first layout: it uses the label's fixed characters and all ten digits, so no number
    // the counter reaches later brings in a new character.
    engine::layoutText(fonts, atlas, "漂移: 0123456789", rect, def);
    int counter = 110;
    for (auto _ : state) {
        // The text differs on each pass (110, then 111, then 112), so no pass repeats the last
        // one's string; building it is part of the timed work.
        const std::string text = "漂移: " + std::to_string(counter++);
        benchmark::DoNotOptimize(engine::layoutText(fonts, atlas, text, rect, def));
    }
}
BENCHMARK(layoutDriftCounterWarm)->Unit(benchmark::kMicrosecond);

void layoutParagraphBestFitWarm(benchmark::State& state) {
    engine::FontLibrary fonts;
    fonts.addFaces(engine::defaultFontSources());
    engine::GlyphAtlas atlas;
    const engine::TextRect rect{0, 0, 500, 160};
    const engine::TextLayoutDef def{.bestFit = true, .minFontSizePixels = 10, .maxFontSizePixels = 48};
    // Uses the same text, box and size range of 10 to 48 as the loop, so the timed passes repeat a
    // search already done once.
    engine::layoutText(fonts, atlas, paragraph, rect, def);
    for (auto _ : state) benchmark::DoNotOptimize(engine::layoutText(fonts, atlas, paragraph, rect, def));
}
BENCHMARK(layoutParagraphBestFitWarm)->Unit(benchmark::kMicrosecond);

void layoutParagraphColdAtlas(benchmark::State& state) {
    engine::FontLibrary fonts;
    fonts.addFaces(engine::defaultFontSources());
    const engine::TextRect rect{0, 0, 500, 400};
    const engine::TextLayoutDef def{.fontSizePixels = 28};
    for (auto _ : state) {
        // A new atlas for each pass starts without glyphs, while the fonts stay loaded outside the
        // loop and their loading is not timed.
        engine::GlyphAtlas atlas;
        benchmark::DoNotOptimize(engine::layoutText(fonts, atlas, paragraph, rect, def));
    }
}
BENCHMARK(layoutParagraphColdAtlas)->Unit(benchmark::kMillisecond);

}  // namespace
