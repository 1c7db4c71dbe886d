/*
 * Turns JSON text into the stored form of a record and back. Encoding checks the text, derives a
 * key from the password and a new salt, encrypts, and packs salt, IV and ciphertext into Base64.
 * Decoding undoes those steps in reverse, taking salt and IV from fixed positions at the front,
 * and checks the result before returning it.
 */
#include "engine/save/RecordCodec.h"

#include <nlohmann/json.hpp>

#include <cstring>

#include "engine/save/Cbc.h"
#include "engine/save/CryptoPrimitives.h"

namespace engine {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Shared by both directions so that the same password and salt give the same key. The iteration
// count and sizes are not written into the record, so changing them makes existing records
// unreadable.
std::optional<Rijndael> cipherFor(std::string_view password, std::span<const std::uint8_t> salt) {
    auto key = pbkdf2HmacSha1(password, salt, RecordFormat::kKeyIterations, RecordFormat::kKeyBytes);
    if (!key) return std::nullopt;
    return Rijndael::create(*key, RecordFormat::kBlockBytes);
}

}  // namespace

// Decodes each sequence to its code point, then checks the value against the range its length
// allows. E2 82 AC gives 0x20AC and passes, while E0 80 80 gives 0 and fails as overlong.
bool isValidUtf8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t size = text.size();
    for (std::size_t i = 0; i < size;) {
        unsigned char lead = bytes[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length;
        std::uint32_t value;
        // C0 and C1 are left out because they could only start overlong forms of ASCII.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            value = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            value = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            value = lead & 0x07;
        } else {
            return false;
        }
        // Must come before the continuation bytes are read, or a sequence cut off at the end would
        // read past the text.
        if (size - i < length) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80) return false;
            value = (value << 6) | (bytes[i + k] & 0x3F);
        }
        if ((length == 3 && value < 0x800) || (length == 4 && (value < 0x10000 || value > 0x10FFFF)) ||
            (value >= 0xD800 && value <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

Result<std::string> encodeRecord(std::string_view json, std::string_view password) {
    // Removed before the size check, so the limit counts only the JSON, with or without a mark.
    if (json.starts_with(kByteOrderMark)) json.remove_prefix(kByteOrderMark.size());
    if (json.size() > RecordFormat::kMaxJsonBytes)
        return fail("record text of " + std::to_string(json.size()) + " bytes is over the limit of " +
                    std::to_string(RecordFormat::kMaxJsonBytes));
    if (!isValidUtf8(json)) return fail("record text is not UTF-8");
    auto salt = secureRandomBytes(RecordFormat::kSaltBytes);
    auto iv = secureRandomBytes(RecordFormat::kIvBytes);
    if (!salt || !iv) return fail("no random bytes for the salt and IV");
    auto cipher = cipherFor(password, *salt);
    if (!cipher) return fail("key derivation failed");
    std::vector<std::uint8_t> plain;
    plain.reserve(kByteOrderMark.size() + json.size());
    plain.insert(plain.end(), kByteOrderMark.begin(), kByteOrderMark.end());
    plain.insert(plain.end(), json.begin(), json.end());
    // 100 bytes of JSON become 103 with the mark and 128 once padded; with salt and IV that is 192
    // bytes, or 256 Base64 characters.
    std::vector<std::uint8_t> sealed = encryptCbcPkcs7(*cipher, *iv, plain);

    std::vector<std::uint8_t> whole;
    whole.reserve(salt->size() + iv->size() + sealed.size());
    whole.insert(whole.end(), salt->begin(), salt->end());
    whole.insert(whole.end(), iv->begin(), iv->end());
    whole.insert(whole.end(), sealed.begin(), sealed.end());
    return base64Encode(whole);
}

Result<std::string> decodeRecord(std::string_view stored, std::string_view password) {
    // Bounds the work before anything is decoded; the limit comes to 87512 characters.
    if (stored.size() > RecordFormat::kMaxStoredChars) return fail("stored text is longer than any record");
    auto whole = base64Decode(stored);
    if (!whole) return fail("stored text is not Base64");
    constexpr std::size_t kHeader = RecordFormat::kSaltBytes + RecordFormat::kIvBytes;
    // Padding makes even an empty text fill one block, so the shortest record is 64 + 32 = 96
    // bytes.
    if (whole->size() < kHeader + RecordFormat::kBlockBytes || (whole->size() - kHeader) % RecordFormat::kBlockBytes)
        return fail("stored record has the wrong length (" + std::to_string(whole->size()) + " bytes)");
    std::span<const std::uint8_t> bytes(*whole);
    auto cipher = cipherFor(password, bytes.subspan(0, RecordFormat::kSaltBytes));
    if (!cipher) return fail("key derivation failed");
    auto plain = decryptCbcPkcs7(*cipher, bytes.subspan(RecordFormat::kSaltBytes, RecordFormat::kIvBytes),
                                 bytes.subspan(kHeader));
    if (!plain) return fail("bad padding (wrong password or damaged record)");
    std::string_view text(reinterpret_cast<const char*>(plain->data()), plain->size());
    // A wrong password can by chance produce acceptable padding, so the text checks also help to
    // detect one.
    if (!isValidUtf8(text)) return fail("record text is not UTF-8");
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    if (text.size() > RecordFormat::kMaxJsonBytes) return fail("record text is over the size limit");
    if (!nlohmann::json::accept(text)) return fail("record text is not JSON");
    return std::string(text);
}

}  // namespace engine
