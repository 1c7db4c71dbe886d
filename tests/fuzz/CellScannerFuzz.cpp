// libFuzzer entry: the hand-written cell scanner against the cell expression run by PCRE2, on
// any line. A difference stops the fuzzer with the line that shows it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "game/text/CSVReader.h"
#include "tests/game/text/CellExpressionOracle.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const game::testing::CellExpressionOracle oracle;
    // Short lines reach every branch; long ones only cost time in the oracle.
    const std::string_view line(reinterpret_cast<const char*>(data), size < 512 ? size : 512);
    if (game::CSVReader::SplitCsvLine(line) != oracle.split(line)) {
        std::fprintf(stderr, "scanner and expression differ\n");
        __builtin_trap();
    }
    return 0;
}
