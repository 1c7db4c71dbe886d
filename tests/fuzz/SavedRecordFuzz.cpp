// libFuzzer target for everything that reads a stored record: the stored-text decoder and the
// two record readers with their field checks, fed both the raw input and, when it decrypts, the
// text inside. What a reader accepts must write out and read back to the same record.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/save/RecordCodec.h"
#include "game/garage/CarDataSlots.h"
#include "game/garage/GameData.h"

namespace {

void readAsRecords(std::string_view text) {
    std::vector<std::string> notes;
    if (auto data = game::GameData::fromJson(text, notes)) {
        if (data->playerCoin < 0) __builtin_trap();
        std::vector<std::string> none;
        auto again = game::GameData::fromJson(data->toJson(), none);
        if (!again || !(*again == *data) || !none.empty()) __builtin_trap();
    }
    if (auto slots = game::CarDataSlots::fromJson(text, notes)) {
        std::vector<std::string> none;
        auto again = game::CarDataSlots::fromJson(slots->toJson(), none);
        if (!again || !(*again == *slots) || !none.empty()) __builtin_trap();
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
