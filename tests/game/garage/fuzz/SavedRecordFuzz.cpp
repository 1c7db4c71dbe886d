// libFuzzer target for everything that reads a stored record: the stored-text decoder and the
// two record readers, fed both the raw input and, when it decrypts, the text inside.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/save/RecordCodec.h"
#include "game/garage/CarDataSlots.h"
#include "game/garage/GameData.h"

namespace {

void readAsRecords(std::string_view text) {
    if (auto data = game::GameData::fromJson(text)) {
        std::string again = data->toJson();
        if (!game::GameData::fromJson(again)) __builtin_trap();
    }
    if (auto slots = game::CarDataSlots::fromJson(text)) {
        std::string again = slots->toJson();
        if (!game::CarDataSlots::fromJson(again)) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(bytes), size);
    readAsRecords(input);
    engine::Result<std::string> decoded = engine::decodeRecord(input, "qmz4827");
    if (decoded) readAsRecords(*decoded);
    return 0;
}
