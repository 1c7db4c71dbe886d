#include "engine/save/RecordCodec.h"

#include <gtest/gtest.h>

#include "TestBytes.h"

namespace {

using engine::RecordFormat;

constexpr std::string_view kPassword = "qmz4827";

// A JSON string of n letters: open, n times x, close.
std::string jsonString(std::size_t letters) {
    std::string text(letters + 2, 'x');
    text.front() = text.back() = '"';
    return text;
}

TEST(RecordCodec, RoundTripsTexts) {
    const std::string texts[] = {
        "{}",
        R"({"ownedCarIndex":0,"playerCoin":0,"unlockedCheckpoint":1,"unlockedCareer":1,"isRemovedAds":false,"is3x":false})",
        R"({"name":"Şoför ığdır 漂移 🚗"})",
        "[" + std::string(28, '1').append("]"),  // plaintext with the mark is exactly one block: a whole block of padding
        "{\"a\":" + jsonString(RecordFormat::kMaxJsonBytes - 8).append("}"),
    };
    for (const std::string& text : texts) {
        engine::Result<std::string> encoded = engine::encodeRecord(text, kPassword);
        ASSERT_TRUE(encoded) << encoded.error();
        EXPECT_LE(encoded->size(), RecordFormat::kMaxStoredChars);
        engine::Result<std::string> decoded = engine::decodeRecord(*encoded, kPassword);
        ASSERT_TRUE(decoded) << decoded.error();
        EXPECT_EQ(*decoded, text);
    }
}

// Opens the stored text with libmcrypt rather than our cipher: salt, IV, key derivation,
// the byte-order mark and the padding are each where the format puts them.
TEST(RecordCodec, StoredFormIsBase64OfSaltIvAndMcryptCompatibleCiphertext) {
    const std::string json = R"({"isCarUnlocked":true,"rimIndex":3})";
    engine::Result<std::string> encoded = engine::encodeRecord(json, kPassword);
    ASSERT_TRUE(encoded);
    auto whole = engine::base64Decode(*encoded);
    ASSERT_TRUE(whole);
    const std::size_t plainBytes = 3 + json.size();
    ASSERT_EQ(whole->size(), 64 + (plainBytes / 32 + 1) * 32);
    Bytes salt(whole->begin(), whole->begin() + 32), iv(whole->begin() + 32, whole->begin() + 64),
        sealed(whole->begin() + 64, whole->end());
    Bytes key = *engine::pbkdf2HmacSha1(kPassword, salt, 10, 32);
    Bytes plain = mcryptCbc(key, iv, sealed, true);
    Bytes expected = toBytes(std::string("\xEF\xBB\xBF").append(json));
    EXPECT_EQ(plain, pkcs7(expected));
}

TEST(RecordCodec, TwoWritesOfOneTextDifferAndBothRead) {
    auto first = engine::encodeRecord("{\"a\":1}", kPassword), second = engine::encodeRecord("{\"a\":1}", kPassword);
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_NE(first->substr(0, 43), second->substr(0, 43));  // the salt itself is fresh
    EXPECT_EQ(engine::decodeRecord(*first, kPassword).value(), "{\"a\":1}");
    EXPECT_EQ(engine::decodeRecord(*second, kPassword).value(), "{\"a\":1}");
}

TEST(RecordCodec, LeadingByteOrderMarkIsNotDoubled) {
    auto encoded = engine::encodeRecord("\xEF\xBB\xBF{}", kPassword);
    ASSERT_TRUE(encoded);
    EXPECT_EQ(engine::decodeRecord(*encoded, kPassword).value(), "{}");
    EXPECT_EQ(engine::base64Decode(*encoded)->size(), 64u + 32u);
}

TEST(RecordCodec, WriteRefusesOversizeOrNonUtf8Text) {
    std::string atLimit = jsonString(RecordFormat::kMaxJsonBytes - 2);
    EXPECT_TRUE(engine::encodeRecord(atLimit, kPassword));
    std::string over = jsonString(RecordFormat::kMaxJsonBytes - 1);
    auto refused = engine::encodeRecord(over, kPassword);
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.error().find("limit"), std::string::npos);
    EXPECT_FALSE(engine::encodeRecord("\"\xff\"", kPassword));
}

// Each way a stored record can be damaged reads as absent with a reason.
TEST(RecordCodec, DamagedFormsReadAsAbsent) {
    std::mt19937 random(99);
    const Bytes bom = toBytes("\xEF\xBB\xBF");
    auto withBom = [&](std::string_view text) {
        Bytes b = bom;
        b.insert(b.end(), text.begin(), text.end());
        return b;
    };
    // Sealed with a seeded salt and IV. With a fresh random salt on every run, a garbled last
    // block (or a wrong key) now and then still ended in valid padding and failed later, as not
    // UTF-8, so these two cases failed now and then.
    const std::string good = sealRaw(kPassword, pkcs7(withBom("{\"playerCoin\":5}")), random);
    ASSERT_TRUE(engine::decodeRecord(good, kPassword)) << "the undamaged record reads";
    std::string flippedTail = good;
    flippedTail[flippedTail.size() - 5] = flippedTail[flippedTail.size() - 5] == 'A' ? 'B' : 'A';
    Bytes badPadding(64, 'a');
    badPadding.back() = 40;
    std::string oversize = jsonString(RecordFormat::kMaxJsonBytes);
    struct Case {
        const char* name;
        std::string stored;
        const char* reasonWord;
    };
    const Case cases[] = {
        {"empty", "", "length"},
        {"not Base64", "this is not base64!", "Base64"},
        {"Base64 with a line break", good.substr(0, 40) + "\n" + good.substr(40), "Base64"},
        {"too short for salt, IV and a block", engine::base64Encode(Bytes(64)), "length"},
        {"ciphertext not whole blocks", engine::base64Encode(Bytes(64 + 33)), "length"},
        {"wrong password", good, "padding"},
        {"damaged last block", flippedTail, "padding"},
        {"bad padding", sealRaw(kPassword, badPadding, random), "padding"},
        {"not UTF-8", sealRaw(kPassword, pkcs7(withBom("{\"a\":\"\xc3\x28\"}")), random), "UTF-8"},
        {"not JSON", sealRaw(kPassword, pkcs7(withBom("{\"a\":")), random), "JSON"},
        {"two JSON documents", sealRaw(kPassword, pkcs7(withBom("{}{}")), random), "JSON"},
        {"empty text", sealRaw(kPassword, pkcs7(bom), random), "JSON"},
        {"over the size limit", sealRaw(kPassword, pkcs7(withBom(oversize)), random), "limit"},
        {"longer than any record", std::string(RecordFormat::kMaxStoredChars + 4, 'A'), "longer"},
    };
    for (const Case& c : cases) {
        std::string_view password = std::string_view(c.name) == "wrong password" ? "qmz4828" : kPassword;
        engine::Result<std::string> decoded = engine::decodeRecord(c.stored, password);
        EXPECT_FALSE(decoded) << c.name;
        EXPECT_NE(decoded.error().find(c.reasonWord), std::string::npos) << c.name << ": " << decoded.error();
    }
}

// Random text and random damage to a good record: every read ends with a verdict, never a
// crash (the sanitizers watch the memory).
TEST(RecordCodec, RandomInputNeverCrashesTheReader) {
    std::mt19937 random(4242);
    const std::string good = *engine::encodeRecord(R"({"rims":[true,false],"colorIndex":2})", kPassword);
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
    for (int round = 0; round < 3000; ++round) {
        std::string input;
        switch (round % 3) {
            case 0:
                input.resize(random() % 300);
                for (char& c : input) c = char(random());
                break;
            case 1:
                input.resize((random() % 80) * 4);
                for (char& c : input) c = alphabet[random() % alphabet.size()];
                break;
            default:
                input = good;
                for (int edits = 1 + int(random() % 4); edits > 0; --edits)
                    input[random() % input.size()] = alphabet[random() % 64];
                break;
        }
        engine::Result<std::string> decoded = engine::decodeRecord(input, kPassword);
        ASSERT_TRUE(decoded.ok() != !decoded.error().empty()) << input;
    }
}

TEST(RecordCodec, Utf8Validation) {
    const std::pair<std::string, bool> cases[] = {
        {"plain", true}, {"Ş ı 漂 🚗", true}, {"\xc0\xaf", false}, {"\xe0\x80\xaf", false},
        {"\xed\xa0\x80", false}, {"\xf4\x90\x80\x80", false}, {"\xc3", false}, {"\x80", false},
        {"\xef\xbb\xbf{}", true},
    };
    for (const auto& [text, valid] : cases) EXPECT_EQ(engine::isValidUtf8(text), valid) << text;
}

}  // namespace
