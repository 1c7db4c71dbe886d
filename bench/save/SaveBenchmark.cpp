// The save front's two moments: writing every record (the 17 cars and the player record,
// each flushed, as a mode start does) and reading them all (as the menu scene's creation does).
// Budgets: 30 ms for the writes, 10 ms for the reads. The store lives in the build folder so
// the flushes reach a real disk rather than a memory file system.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/prefs/SettingsStore.h"
#include "game/garage/SavedRecords.h"

namespace {

constexpr int kCars = 17;

struct Fixture {
    Fixture() {
        dir = std::filesystem::path(PARKLINE_BUILD_DIR) / "bench-save-data";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        store = engine::SettingsStore::open(dir / "settings.db", log);
        records = std::make_unique<game::SavedRecords>(*store, dir, log);
        for (int i = 0; i < kCars; ++i) {
            cars[i].isCarUnlocked = i % 3 == 0;
            cars[i].rimIndex = std::uint8_t(i % 8);
            cars[i].rims = std::vector<bool>(8, i % 2 == 0);
        }
    }
    ~Fixture() {
        records.reset();
        store.reset();
        std::filesystem::remove_all(dir);
    }
    void writeAll() {
        for (int i = 0; i < kCars; ++i) records->writeCarData(i, cars[i]);
        records->writeGameData(player);
    }

    std::filesystem::path dir;
    engine::Log log;
    std::unique_ptr<engine::SettingsStore> store;
    std::unique_ptr<game::SavedRecords> records;
    game::CarDataSlots cars[kCars];
    game::GameData player{.ownedCarIndex = 3, .playerCoin = 1500000, .unlockedCheckpoint = 20, .unlockedCareer = 40};
};

void WriteAllRecordsFlushed(benchmark::State& state) {
    Fixture fixture;
    for (auto _ : state) fixture.writeAll();
    state.counters["records"] = kCars + 1;
}
BENCHMARK(WriteAllRecordsFlushed)->Unit(benchmark::kMillisecond);

void ReadAllRecords(benchmark::State& state) {
    Fixture fixture;
    fixture.writeAll();
    int unlocked = 0;
    for (auto _ : state) {
        for (int i = 0; i < kCars; ++i) {
            if (fixture.records->hasCarData(i)) unlocked += fixture.records->readCarData(i, {}).isCarUnlocked;
        }
        if (fixture.records->hasGameData()) benchmark::DoNotOptimize(fixture.records->readGameData());
    }
    benchmark::DoNotOptimize(unlocked);
    state.counters["records"] = kCars + 1;
}
BENCHMARK(ReadAllRecords)->Unit(benchmark::kMillisecond);

}  // namespace
