#pragma once

#include <cstdint>
#include <string>

namespace game {

// A whole number with its thousands grouped by commas and no decimals, as the game shows coin
// amounts: 1234567 is "1,234,567", -2000 is "-2,000".
std::string GroupThousands(std::int64_t value);

}  // namespace game
