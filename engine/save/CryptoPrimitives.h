#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The primitives of the record format that OpenSSL provides.

// Bytes from the operating system's cryptographic generator; nullopt if it fails.
std::optional<std::vector<std::uint8_t>> secureRandomBytes(std::size_t count);

// PBKDF2 (RFC 2898) with HMAC-SHA1; nullopt if OpenSSL refuses the parameters.
std::optional<std::vector<std::uint8_t>> pbkdf2HmacSha1(std::string_view password, std::span<const std::uint8_t> salt,
                                                        int iterations, std::size_t outputBytes);

// Standard Base64 (RFC 4648 alphabet) with "=" padding and no line breaks.
std::string base64Encode(std::span<const std::uint8_t> bytes);
// Strict: only the alphabet, a length that is a multiple of 4, "=" only as the last one or two
// characters. No whitespace. Nullopt for anything else.
std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text);

}  // namespace engine
