// Cost of the picture codecs on a 1024x1024 picture, the size of a downloaded banner.
#include <benchmark/benchmark.h>

#include "engine/io/ImageCodec.h"
#include "tests/engine/io/TestPictures.h"

namespace {

// Made on the first call and kept until the program ends, so the encoders and decoders here all
// work from the same pixels.
const engine::Image& picture() {
    static const engine::Image image = engine::test::makeTestPicture(1024, 1024);
    return image;
}

void encodePngAtLevel(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(engine::encodePng(picture(), level));
    // Encodes once more after the timed loop just to read the size, so each level's time can be
    // set against the bytes it produces.
    state.counters["bytes"] = static_cast<double>(engine::encodePng(picture(), level).value().size());
}
BENCHMARK(encodePngAtLevel)->Arg(1)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond);

void decodePng(benchmark::State& state) {
    // Encoded before the loop, so only decoding is timed; the reported bytes are the compressed
    // input, not the decoded pixels.
    const auto bytes = engine::encodePng(picture(), 6).value();
    for (auto _ : state) benchmark::DoNotOptimize(engine::decodePng(bytes));
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(decodePng)->Unit(benchmark::kMillisecond);

void encodeJpeg(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(engine::encodeJpeg(picture(), 90));
}
BENCHMARK(encodeJpeg)->Unit(benchmark::kMillisecond);

void decodeJpeg(benchmark::State& state) {
    const auto bytes = engine::encodeJpeg(picture(), 90).value();
    for (auto _ : state) benchmark::DoNotOptimize(engine::decodeJpeg(bytes));
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(decodeJpeg)->Unit(benchmark::kMillisecond);

// A hostile header must be refused at once, whatever size it claims.
void refuseOversizePng(benchmark::State& state) {
    auto bytes = engine::encodePng(engine::test::makeTestPicture(8, 8), 6).value();
    // The header now claims 100000 by 100000, ten billion pixels, while the data behind it still
    // holds the 64 of an 8 by 8 picture.
    engine::test::setPngHeaderSize(bytes, 100000, 100000);
    for (auto _ : state) benchmark::DoNotOptimize(engine::decodePng(bytes));
}
BENCHMARK(refuseOversizePng)->Unit(benchmark::kMicrosecond);

}  // namespace
