#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace engine {

// The Rijndael block cipher with any of its block sizes (16, 24 or 32 bytes) and key sizes
// (16, 24 or 32 bytes). With a 16-byte block it is AES; the saved records use the 32-byte
// block, which no maintained library offers. Table-free byte arithmetic: small, and fast
// enough for records of a few hundred bytes.
class Rijndael {
public:
    // Null when either size is not 16, 24 or 32.
    static std::optional<Rijndael> create(std::span<const std::uint8_t> key, std::size_t blockBytes);

    std::size_t blockBytes() const { return std::size_t(columns_) * 4; }
    // in and out hold blockBytes() bytes each; they may be the same buffer.
    void encryptBlock(const std::uint8_t* in, std::uint8_t* out) const;
    void decryptBlock(const std::uint8_t* in, std::uint8_t* out) const;

private:
    Rijndael() = default;
    void addRoundKey(std::uint8_t* state, int round) const;
    void shiftRows(std::uint8_t* state, bool inverse) const;

    static constexpr int kMaxRounds = 14;
    int columns_ = 0;  // block words
    int rounds_ = 0;
    std::array<std::uint8_t, 32 * (kMaxRounds + 1)> roundKeys_{};
};

}  // namespace engine
