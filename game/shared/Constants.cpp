/*
 * Builds a car's save identifier by appending its index to carDataFile.
 */
#include "game/shared/Constants.h"

namespace game {

std::string Constants::carDataFileOf(int carIndex) {
    return std::string(carDataFile) + std::to_string(carIndex);
}

}  // namespace game
