/*
 * Wraps OpenSSL's random generator, PBKDF2 and Base64 block functions in calls that own their
 * buffers. OpenSSL takes lengths as int and reports failure through return codes, so the wrappers
 * check ranges before narrowing and turn failures into nullopt.
 */
#include "engine/save/CryptoPrimitives.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>

namespace engine {

std::optional<std::vector<std::uint8_t>> secureRandomBytes(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    if (count > INT_MAX || RAND_bytes(bytes.data(), int(count)) != 1) return std::nullopt;
    return bytes;
}

std::optional<std::vector<std::uint8_t>> pbkdf2HmacSha1(std::string_view password, std::span<const std::uint8_t> salt,
                                                        int iterations, std::size_t outputBytes) {
    if (password.size() > INT_MAX || salt.size() > INT_MAX || outputBytes > INT_MAX || iterations < 1)
        return std::nullopt;
    std::vector<std::uint8_t> key(outputBytes);
    if (PKCS5_PBKDF2_HMAC_SHA1(password.data(), int(password.size()), salt.data(), int(salt.size()), iterations,
                               int(outputBytes), key.data()) != 1)
        return std::nullopt;
    return key;
}

std::string base64Encode(std::span<const std::uint8_t> bytes) {
    // Four characters for every three bytes begun: 4 bytes give 4 * (6 / 3) = 8 characters.
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    if (bytes.empty()) return text;
    int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(), int(bytes.size()));
    // The count leaves out the terminating zero that EVP_EncodeBlock also writes, which lands on
    // the string's own terminator.
    text.resize(size_t(written));
    return text;
}

std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text) {
    if (text.size() % 4 != 0 || text.size() > INT_MAX) return std::nullopt;
    std::size_t padding = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool alphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
                        c == '/';
        // Once a "=" has been seen no alphabet character is accepted, so "ab=c" fails at its last
        // character.
        if (alphabet && padding == 0) continue;
        if (c == '=' && i + 2 >= text.size()) {
            ++padding;
            continue;
        }
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(text.size() / 4 * 3);
    if (text.empty()) return bytes;
    // OpenSSL decodes the padding as zero bytes and counts them; they are dropped here.
    int decoded = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
    if (decoded < 0 || std::size_t(decoded) < padding) return std::nullopt;
    // "QQ==" decodes to 3 bytes with padding 2, which leaves the single byte 'A'.
    bytes.resize(std::size_t(decoded) - padding);
    return bytes;
}

}  // namespace engine
