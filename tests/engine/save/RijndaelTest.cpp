/*
 * Checks the block cipher against fixed hex vectors and against libmcrypt on seeded random data,
 * then checks which input the CBC layer refuses. A cipher comes from create(), which answers false
 * for sizes it does not have, so the tests assert on it before use and then pass it to the CBC
 * functions with an IV of one block. mcryptCbc() is the independent side: it adds no padding of
 * its own, so a test decides exactly which bytes are sealed.
 */
#include "engine/save/Rijndael.h"

#include <gtest/gtest.h>

#include "TestBytes.h"
#include "engine/save/Cbc.h"

namespace {

// Published vectors: FIPS-197 (AES), Gladman's Rijndael set for every block and key size
// (key 2b7e15..., plaintext 3243f6...), and the first variable-key vector for a 256-bit block.
TEST(Rijndael, MatchesPublishedVectors) {
    // Both strings hold 64 hex digits, or 32 bytes. The shorter cases are prefixes: substr(0, 32)
    // gives 16 bytes and substr(0, 48) gives 24.
    const std::string gladmanKey = "2b7e151628aed2a6abf7158809cf4f3c762e7160f38b4da56a784d9045190cfe";
    const std::string gladmanPlain = "3243f6a8885a308d313198a2e03707344a4093822299f31d0082efa98ec4e6c8";
    struct Vector {
        std::string key, plain, cipher;
    };
    const Vector vectors[] = {
        {"000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff", "69c4e0d86a7b0430d8cdb78070b4c55a"},
        {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "00112233445566778899aabbccddeeff",
         "8ea2b7ca516745bfeafc49904b496089"},
        {gladmanKey.substr(0, 32), gladmanPlain.substr(0, 48), "b24d275489e82bb8f7375e0d5fcdb1f481757c538b65148a"},
        {gladmanKey.substr(0, 48), gladmanPlain.substr(0, 48), "725ae43b5f3161de806a7c93e0bca93c967ec1ae1b71e1cf"},
        {gladmanKey, gladmanPlain.substr(0, 48), "0ebacf199e3315c2e34b24fcc7c46ef4388aa475d66c194c"},
        {gladmanKey.substr(0, 32), gladmanPlain, "7d15479076b69a46ffb3b3beae97ad8313f622f67fedb487de9f06b9ed9c8f19"},
        {gladmanKey.substr(0, 48), gladmanPlain, "5d7101727bb25781bf6715b0e6955282b9610e23a43c2eb062699f0ebf5887b2"},
        {gladmanKey, gladmanPlain, "a49406115dfb30a40418aafa4869b7c6a886ff31602a7dd19c889dc64f7e4e7a"},
        {"8000000000000000000000000000000000000000000000000000000000000000", std::string(64, '0'),
         "e62abce069837b65309be4eda2c0e149fe56c07b7082d3287f592c4a4927a277"},
    };
    for (const Vector& v : vectors) {
        Bytes key = fromHex(v.key), plain = fromHex(v.plain), expected = fromHex(v.cipher);
        auto cipher = engine::Rijndael::create(key, plain.size());
        ASSERT_TRUE(cipher) << v.key;
        Bytes out(plain.size());
        cipher->encryptBlock(plain.data(), out.data());
        EXPECT_EQ(out, expected) << "key " << v.key << " block " << plain.size();
        // Input and output are the same buffer, so this also requires decryptBlock() to work in
        // place.
        cipher->decryptBlock(out.data(), out.data());
        EXPECT_EQ(out, plain) << "key " << v.key << " block " << plain.size();
    }
}

TEST(Rijndael, RejectsSizesItDoesNotHave) {
    Bytes key16(16), key20(20), key32(32);
    // Each refused call pairs one bad size with a good one, so the refusal cannot come from the
    // other argument.
    EXPECT_FALSE(engine::Rijndael::create(key20, 32));
    EXPECT_FALSE(engine::Rijndael::create(Bytes{}, 32));
    EXPECT_FALSE(engine::Rijndael::create(key32, 20));
    EXPECT_FALSE(engine::Rijndael::create(key16, 64));
    EXPECT_TRUE(engine::Rijndael::create(key16, 24));
}

// Random keys of every size, random IVs, every length up to a few blocks, every block size:
// CBC encryption of the PKCS #7 padded text must equal libmcrypt's, and decryption must undo it.
TEST(Rijndael, CbcMatchesMcryptOnRandomInput) {
    // The seed is fixed, so a failing length fails again on the next run with the same key, IV and
    // text.
    std::mt19937 random(20261223);
    for (std::size_t blockBytes : {32u, 16u, 24u}) {
        for (std::size_t keyBytes : {16u, 24u, 32u}) {
            // Length 0 becomes a full block of padding, and with 32-byte blocks 200 bytes become
            // 224, so exact multiples and partial blocks both occur.
            for (std::size_t length = 0; length <= 200; ++length) {
                Bytes key = randomBytes(random, keyBytes);
                Bytes iv = randomBytes(random, blockBytes);
                Bytes plain = randomBytes(random, length);
                auto cipher = engine::Rijndael::create(key, blockBytes);
                ASSERT_TRUE(cipher);
                Bytes ours = engine::encryptCbcPkcs7(*cipher, iv, plain);
                ASSERT_EQ(ours, mcryptCbc(key, iv, pkcs7(plain, blockBytes)))
                    << "block " << blockBytes << " key " << keyBytes << " length " << length;
                auto back = engine::decryptCbcPkcs7(*cipher, iv, ours);
                ASSERT_TRUE(back);
                ASSERT_EQ(*back, plain);
            }
        }
    }
}

TEST(Cbc, RejectsBadPaddingAndLengths) {
    std::mt19937 random(7);
    Bytes key = randomBytes(random, 32), iv = randomBytes(random, 32);
    auto cipher = engine::Rijndael::create(key, 32);
    ASSERT_TRUE(cipher);
    auto block = [](std::uint8_t fill, std::uint8_t last) {
        Bytes b(32, fill);
        b.back() = last;
        return b;
    };
    struct Case {
        const char* name;
        Bytes plain;  // decrypted form, sealed with libmcrypt as is
        bool valid;
    };
    // The last byte claims four bytes of padding, at indices 28 to 31, and index 29 then breaks
    // the run. The claimed length is acceptable, so only a check of the padding bytes themselves
    // can refuse this block.
    Bytes mixed = block(4, 4);
    mixed[29] = 3;
    const Case cases[] = {
        {"padding byte zero", block('a', 0), false},
        {"padding longer than a block", block('a', 33), false},
        {"padding bytes disagree", mixed, false},
        {"one byte of padding", block('a', 1), true},
        {"a whole block of padding", block(32, 32), true},
    };
    for (const Case& c : cases) {
        Bytes sealed = mcryptCbc(key, iv, c.plain);
        // Compares success, not content: a whole block of padding leaves an empty text, which must
        // still count as a result.
        EXPECT_EQ(engine::decryptCbcPkcs7(*cipher, iv, sealed).has_value(), c.valid) << c.name;
    }
    EXPECT_FALSE(engine::decryptCbcPkcs7(*cipher, iv, Bytes{}));
    EXPECT_FALSE(engine::decryptCbcPkcs7(*cipher, iv, Bytes(33)));
    EXPECT_FALSE(engine::decryptCbcPkcs7(*cipher, Bytes(16), Bytes(32)));
    // Encryption reports the wrong IV size with an empty result. Success cannot look like that,
    // since padding turns 5 bytes into 32.
    EXPECT_TRUE(engine::encryptCbcPkcs7(*cipher, Bytes(16), Bytes(5)).empty());
}

}  // namespace
