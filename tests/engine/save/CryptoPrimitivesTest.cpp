/*
 * Checks key derivation and Base64 against published vectors, and random bytes against each other.
 * The functions return a result that is empty on refusal, so the tests assert it before reading
 * the value, and bad input is expected to give an empty one.
 */
#include "engine/save/CryptoPrimitives.h"

#include <gtest/gtest.h>

#include "TestBytes.h"

namespace {

// RFC 6070's PBKDF2-HMAC-SHA1 vectors.
TEST(CryptoPrimitives, Pbkdf2MatchesRfc6070) {
    struct Vector {
        std::string password, salt;
        int iterations;
        std::string key;
    };
    // The last vector passes explicit lengths because its password and salt contain a NUL, where a
    // plain literal would be cut short.
    const Vector vectors[] = {
        {"password", "salt", 1, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    for (const Vector& v : vectors) {
        Bytes salt = toBytes(v.salt);
        // Two hex digits make one byte, so the 50-digit key asks for 25 bytes. That is more than
        // one 20-byte SHA-1 digest and needs a second block.
        auto key = engine::pbkdf2HmacSha1(v.password, salt, v.iterations, v.key.size() / 2);
        ASSERT_TRUE(key);
        EXPECT_EQ(*key, fromHex(v.key)) << v.password << " " << v.iterations;
    }
    // Zero iterations must be refused.
    EXPECT_FALSE(engine::pbkdf2HmacSha1("p", Bytes(8), 0, 32));
}

TEST(CryptoPrimitives, Base64MatchesRfc4648) {
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
        {"\xfb\xff\xfe", "+//+"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(engine::base64Encode(toBytes(plain)), encoded);
        auto decoded = engine::base64Decode(encoded);
        ASSERT_TRUE(decoded) << encoded;
        EXPECT_EQ(*decoded, toBytes(plain)) << encoded;
    }
}

TEST(CryptoPrimitives, Base64RejectsAnythingButStrictText) {
    for (const char* bad : {"Zg=", "Z===", "=Zg=", "Zm9v\n", " Zm9v", "Zm=v", "Zm9v====", "Zm9-", "Zm9_", "Zg==Zg==",
                            "\xc3\xa9\xc3\xa9", "Zm9\0"}) {
        EXPECT_FALSE(engine::base64Decode(bad)) << bad;
    }
    // The explicit length makes the NUL a fourth character, so the text has a valid length but an
    // invalid character.
    EXPECT_FALSE(engine::base64Decode(std::string_view("Zm9\0", 4)));
}

TEST(CryptoPrimitives, RandomBytesAreFreshEachCall) {
    auto a = engine::secureRandomBytes(32), b = engine::secureRandomBytes(32);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->size(), 32u);
    EXPECT_NE(*a, *b);
}

}  // namespace
