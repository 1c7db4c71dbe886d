#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/save/Rijndael.h"

namespace engine {

// CBC chaining with PKCS #7 padding to whole blocks (a full block of padding when the input
// is already a multiple). The IV must be one block long; otherwise encryption gives an empty
// result and decryption nullopt.
std::vector<std::uint8_t> encryptCbcPkcs7(const Rijndael& cipher, std::span<const std::uint8_t> iv,
                                          std::span<const std::uint8_t> plaintext);

// Nullopt for a length that is not a whole, non-zero number of blocks or for bad padding.
std::optional<std::vector<std::uint8_t>> decryptCbcPkcs7(const Rijndael& cipher, std::span<const std::uint8_t> iv,
                                                         std::span<const std::uint8_t> ciphertext);

}  // namespace engine
