#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

// The stored form of a saved record: the JSON text, prefixed with a UTF-8 byte-order mark,
// encrypted with Rijndael (32-byte block, 32-byte key) in CBC mode with PKCS #7 padding under
// a key from PBKDF2-HMAC-SHA1 (10 iterations, fresh 32-byte salt), with a fresh 32-byte IV;
// stored as Base64 of salt, IV and ciphertext. Both directions are pure: errors come back as
// text for the caller to log.
struct RecordFormat {
    static constexpr std::size_t kSaltBytes = 32;
    static constexpr std::size_t kIvBytes = 32;
    static constexpr std::size_t kKeyBytes = 32;
    static constexpr std::size_t kBlockBytes = 32;
    static constexpr int kKeyIterations = 10;
    // Longest JSON text a record may hold; longer texts are refused on write and read.
    static constexpr std::size_t kMaxJsonBytes = 64 * 1024;
    // Longest stored text a record of kMaxJsonBytes can produce.
    static constexpr std::size_t kMaxStoredChars =
        4 * ((kSaltBytes + kIvBytes + (kMaxJsonBytes + 3) / kBlockBytes * kBlockBytes + kBlockBytes + 2) / 3);
};

// The stored text of a record. Refuses text over kMaxJsonBytes and text that is not UTF-8. A
// byte-order mark already at the start of json is not doubled.
Result<std::string> encodeRecord(std::string_view json, std::string_view password);

// The record's JSON text, without the byte-order mark. Reports (never throws) bad Base64, a
// wrong length, a wrong password or bad padding, text that is not UTF-8 and text that is not
// one JSON document.
Result<std::string> decodeRecord(std::string_view stored, std::string_view password);

// True when text is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool isValidUtf8(std::string_view text);

}  // namespace engine
