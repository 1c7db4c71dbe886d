/*
 * Encrypts and decrypts byte buffers in CBC mode over a Rijndael cipher of any supported block
 * size. Both functions walk the blocks in order and carry a pointer to the previous ciphertext
 * block, which starts out at the IV. Encryption pads before chaining, and decryption removes the
 * chaining before it checks the padding.
 */
#include "engine/save/Cbc.h"

namespace engine {

std::vector<std::uint8_t> encryptCbcPkcs7(const Rijndael& cipher, std::span<const std::uint8_t> iv,
                                          std::span<const std::uint8_t> plaintext) {
    const std::size_t block = cipher.blockBytes();
    if (iv.size() != block) return {};
    // Between 1 and block bytes: with 32-byte blocks, 40 bytes of input get 24 bytes of value 24.
    const std::size_t padding = block - plaintext.size() % block;
    std::vector<std::uint8_t> out(plaintext.begin(), plaintext.end());
    out.insert(out.end(), padding, std::uint8_t(padding));
    const std::uint8_t* previous = iv.data();
    for (std::size_t offset = 0; offset < out.size(); offset += block) {
        std::uint8_t* current = out.data() + offset;
        for (std::size_t i = 0; i < block; ++i) current[i] ^= previous[i];
        cipher.encryptBlock(current, current);
        // Points into out, which must therefore not be resized inside this loop.
        previous = current;
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> decryptCbcPkcs7(const Rijndael& cipher, std::span<const std::uint8_t> iv,
                                                         std::span<const std::uint8_t> ciphertext) {
    const std::size_t block = cipher.blockBytes();
    if (iv.size() != block || ciphertext.empty() || ciphertext.size() % block != 0) return std::nullopt;
    std::vector<std::uint8_t> out(ciphertext.size());
    const std::uint8_t* previous = iv.data();
    for (std::size_t offset = 0; offset < ciphertext.size(); offset += block) {
        cipher.decryptBlock(ciphertext.data() + offset, out.data() + offset);
        for (std::size_t i = 0; i < block; ++i) out[offset + i] ^= previous[i];
        previous = ciphertext.data() + offset;
    }
    const std::uint8_t padding = out.back();
    if (padding == 0 || padding > block) return std::nullopt;
    // The length checks guarantee at least one block, so this subtraction cannot wrap.
    for (std::size_t i = out.size() - padding; i < out.size(); ++i)
        if (out[i] != padding) return std::nullopt;
    out.resize(out.size() - padding);
    return out;
}

}  // namespace engine
