/*
 * Implements Rijndael on a state of four rows and 4, 6 or 8 columns, stored column by column. The
 * S-boxes are computed at compile time, and create expands the key into one round key per round
 * plus an initial one. The block functions then only read that schedule, working on a local copy
 * of the state. Decryption applies the inverse steps with the round keys in reverse order.
 */
#include "engine/save/Rijndael.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// Multiplies by 2 in GF(2^8). A bit shifted out of the byte is folded back by the XOR with 0x1b,
// so 0x80 becomes 0x1b.
constexpr std::uint8_t xtime(std::uint8_t value) {
    return std::uint8_t((value << 1) ^ ((value & 0x80) ? 0x1b : 0x00));
}

// Adds up the doublings of a selected by the bits of b, where addition is XOR: multiply(0x80, 3)
// is 0x80 ^ 0x1b = 0x9b.
constexpr std::uint8_t multiply(std::uint8_t a, std::uint8_t b) {
    std::uint8_t product = 0;
    while (b) {
        if (b & 1) product ^= a;
        a = xtime(a);
        b >>= 1;
    }
    return product;
}

struct SBoxes {
    std::array<std::uint8_t, 256> forward{};
    std::array<std::uint8_t, 256> inverse{};
};

// The S-box from its definition (multiplicative inverse in GF(2^8), then the affine map),
// built at compile time so no table is typed in by hand.
constexpr SBoxes makeSBoxes() {
    // Powers of the generator 3 give logarithms, and with them every multiplicative inverse.
    std::array<std::uint8_t, 255> power{};
    std::array<int, 256> logarithm{};
    std::uint8_t x = 1;
    for (int i = 0; i < 255; ++i) {
        power[i] = x;
        logarithm[x] = i;
        // Multiplies by 3, as x plus its double. The 255 steps visit each non-zero byte once, so
        // logarithm is filled except for entry 0.
        x = std::uint8_t(x ^ xtime(x));
    }
    SBoxes boxes;
    for (int value = 0; value < 256; ++value) {
        // Zero has no inverse and stands for itself. The remainder matters for value 1, whose
        // logarithm is 0: index 255 would lie outside the table.
        std::uint8_t s = value == 0 ? 0 : power[(255 - logarithm[value]) % 255];
        std::uint8_t result = 0x63;
        // XORs the inverse and its four left rotations into 0x63. For value 1 that is 0x63 ^ 0x1f
        // = 0x7c.
        for (int i = 0; i < 5; ++i) {
            result ^= s;
            s = std::uint8_t((s << 1) | (s >> 7));
        }
        boxes.forward[value] = result;
        boxes.inverse[result] = std::uint8_t(value);
    }
    return boxes;
}

constexpr SBoxes kBoxes = makeSBoxes();

// Row r of the state moves left by this many columns; the offsets depend on the block size.
constexpr int shiftOf(int columns, int row) {
    if (row == 0) return 0;
    if (columns == 8) return row == 1 ? 1 : row == 2 ? 3 : 4;
    return row;
}

void subBytes(std::uint8_t* state, int bytes, const std::array<std::uint8_t, 256>& box) {
    for (int i = 0; i < bytes; ++i) state[i] = box[state[i]];
}

void mixColumns(std::uint8_t* state, int columns) {
    for (int c = 0; c < columns; ++c) {
        std::uint8_t* column = state + 4 * c;
        std::uint8_t a0 = column[0], a1 = column[1], a2 = column[2], a3 = column[3];
        std::uint8_t all = a0 ^ a1 ^ a2 ^ a3;
        // Equals 2*a0 + 3*a1 + a2 + a3 in the field: a0 cancels out of all, and xtime supplies the
        // doubled a0 and a1. The other rows follow by rotation.
        column[0] = std::uint8_t(a0 ^ all ^ xtime(a0 ^ a1));
        column[1] = std::uint8_t(a1 ^ all ^ xtime(a1 ^ a2));
        column[2] = std::uint8_t(a2 ^ all ^ xtime(a2 ^ a3));
        column[3] = std::uint8_t(a3 ^ all ^ xtime(a3 ^ a0));
    }
}

// Multiplies each column by the inverse of the mixColumns matrix, so the two must change together.
void inverseMixColumns(std::uint8_t* state, int columns) {
    for (int c = 0; c < columns; ++c) {
        std::uint8_t* column = state + 4 * c;
        std::uint8_t a0 = column[0], a1 = column[1], a2 = column[2], a3 = column[3];
        column[0] = multiply(a0, 14) ^ multiply(a1, 11) ^ multiply(a2, 13) ^ multiply(a3, 9);
        column[1] = multiply(a0, 9) ^ multiply(a1, 14) ^ multiply(a2, 11) ^ multiply(a3, 13);
        column[2] = multiply(a0, 13) ^ multiply(a1, 9) ^ multiply(a2, 14) ^ multiply(a3, 11);
        column[3] = multiply(a0, 11) ^ multiply(a1, 13) ^ multiply(a2, 9) ^ multiply(a3, 14);
    }
}

bool validSize(std::size_t bytes) { return bytes == 16 || bytes == 24 || bytes == 32; }

}  // namespace

std::optional<Rijndael> Rijndael::create(std::span<const std::uint8_t> key, std::size_t blockBytes) {
    if (!validSize(key.size()) || !validSize(blockBytes)) return std::nullopt;
    Rijndael cipher;
    const int keyWords = int(key.size() / 4);
    cipher.columns_ = int(blockBytes / 4);
    // The larger of key and block sets the round count. With 32 bytes for both it is 8 + 6 = 14,
    // which needs 15 * 32 = 480 bytes and fills roundKeys_ exactly.
    cipher.rounds_ = std::max(keyWords, cipher.columns_) + 6;
    const int totalWords = cipher.columns_ * (cipher.rounds_ + 1);

    std::uint8_t* words = cipher.roundKeys_.data();
    std::memcpy(words, key.data(), key.size());
    std::uint8_t roundConstant = 1;
    // The key itself forms the first words; each later word is the one keyWords back XORed with a
    // transformed copy of its predecessor.
    for (int i = keyWords; i < totalWords; ++i) {
        std::uint8_t temp[4];
        std::memcpy(temp, words + 4 * (i - 1), 4);
        if (i % keyWords == 0) {
            std::uint8_t first = temp[0];
            temp[0] = std::uint8_t(kBoxes.forward[temp[1]] ^ roundConstant);
            temp[1] = kBoxes.forward[temp[2]];
            temp[2] = kBoxes.forward[temp[3]];
            temp[3] = kBoxes.forward[first];
            roundConstant = xtime(roundConstant);
        } else if (keyWords > 6 && i % keyWords == 4) {
            for (std::uint8_t& byte : temp) byte = kBoxes.forward[byte];
        }
        for (int b = 0; b < 4; ++b) words[4 * i + b] = std::uint8_t(words[4 * (i - keyWords) + b] ^ temp[b]);
    }
    return cipher;
}

void Rijndael::addRoundKey(std::uint8_t* state, int round) const {
    const std::uint8_t* key = roundKeys_.data() + round * columns_ * 4;
    for (int i = 0; i < columns_ * 4; ++i) state[i] ^= key[i];
}

// Copies each row first because it is rewritten in place. With 8 columns row 2 shifts by 3: column
// 6 takes from column 1, and the inverse returns it by taking column 1 from column 6.
void Rijndael::shiftRows(std::uint8_t* state, bool inverse) const {
    std::uint8_t row[8];
    for (int r = 1; r < 4; ++r) {
        int shift = shiftOf(columns_, r);
        for (int c = 0; c < columns_; ++c) row[c] = state[r + 4 * c];
        for (int c = 0; c < columns_; ++c) {
            int from = inverse ? (c - shift + columns_) % columns_ : (c + shift) % columns_;
            state[r + 4 * c] = row[from];
        }
    }
}

void Rijndael::encryptBlock(const std::uint8_t* in, std::uint8_t* out) const {
    std::uint8_t state[32];
    const int bytes = columns_ * 4;
    std::memcpy(state, in, size_t(bytes));
    addRoundKey(state, 0);
    for (int round = 1; round < rounds_; ++round) {
        subBytes(state, bytes, kBoxes.forward);
        shiftRows(state, false);
        mixColumns(state, columns_);
        addRoundKey(state, round);
    }
    // The last round has no mixColumns, which is why decryptBlock starts without
    // inverseMixColumns.
    subBytes(state, bytes, kBoxes.forward);
    shiftRows(state, false);
    addRoundKey(state, rounds_);
    std::memcpy(out, state, size_t(bytes));
}

void Rijndael::decryptBlock(const std::uint8_t* in, std::uint8_t* out) const {
    std::uint8_t state[32];
    const int bytes = columns_ * 4;
    std::memcpy(state, in, size_t(bytes));
    addRoundKey(state, rounds_);
    for (int round = rounds_ - 1; round > 0; --round) {
        shiftRows(state, true);
        subBytes(state, bytes, kBoxes.inverse);
        // Encryption mixes and then adds the key, so the key must come off before the columns are
        // unmixed.
        addRoundKey(state, round);
        inverseMixColumns(state, columns_);
    }
    shiftRows(state, true);
    subBytes(state, bytes, kBoxes.inverse);
    addRoundKey(state, 0);
    std::memcpy(out, state, size_t(bytes));
}

}  // namespace engine
