/*
 * Feeds byte buffers, built in memory, to the WAV and Ogg decoders and checks what comes back. WAV
 * inputs start from a small valid file which a test then patches, extends or cuts at fixed header
 * offsets; Ogg inputs are encoded on the spot with libvorbis. A result holds either a clip or an
 * error text, so tests for good input assert the clip first and print the error if it is null. The
 * random tests use fixed seeds, which makes a failing round repeatable.
 */
#include "engine/audio/AudioClip.h"

#include <random>

#include <gtest/gtest.h>
#include <vorbis/vorbisenc.h>

#include "TestClips.h"

namespace engine {
namespace {

using testing::int16Bytes;
using testing::wavBytes;

struct FormatCase {
    const char* name;
    uint16_t format;
    uint16_t channels;
    uint16_t bits;
    std::vector<uint8_t> data;
    std::vector<float> expected;
};

TEST(ClipDecode, ReadsEveryPcmAndFloatLayout) {
    const float floatHalf = 0.5f;
    std::vector<uint8_t> floatBytes(4);
    std::memcpy(floatBytes.data(), &floatHalf, 4);
    // Every expected value is a power of two or zero, so the floats compare exactly. Signed
    // samples divide by their full scale: 16384 / 32768 = 0.5, and the 24-bit bytes 00 00 40 give
    // 0x400000 / 0x800000 = 0.5. The 8-bit form is centred on 128, so 192 gives 64 / 128 = 0.5 and
    // 0 gives -1.
    const FormatCase cases[] = {
        {"16-bit mono", 1, 1, 16, int16Bytes({0, 16384, -32768}), {0.0f, 0.5f, -1.0f}},
        {"16-bit stereo", 1, 2, 16, int16Bytes({16384, -16384}), {0.5f, -0.5f}},
        {"8-bit unsigned", 1, 1, 8, {128, 192, 0}, {0.0f, 0.5f, -1.0f}},
        {"24-bit", 1, 1, 24, {0x00, 0x00, 0x40, 0x00, 0x00, 0x80}, {0.5f, -1.0f}},
        {"32-bit", 1, 1, 32, {0x00, 0x00, 0x00, 0xC0}, {-0.5f}},
        {"float", 3, 1, 32, floatBytes, {0.5f}},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ClipResult r = decodeWav(wavBytes(c.format, c.channels, 22050, c.bits, c.data), "tone");
        ASSERT_TRUE(r.clip) << r.error;
        EXPECT_EQ(r.clip->name, "tone");
        EXPECT_EQ(r.clip->sampleRateHz, 22050);
        EXPECT_EQ(r.clip->channels, c.channels);
        EXPECT_EQ(r.clip->samples, c.expected);
    }
}

TEST(ClipDecode, SkipsUnknownChunksAndHonoursPadding) {
    std::vector<uint8_t> bytes = wavBytes(1, 1, 44100, 16, int16Bytes({100, 200}));
    // An odd-sized "LIST" chunk (padded to even) between fmt and data.
    const std::vector<uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // Offset 36 is where the data chunk starts: 12 bytes of RIFF header plus 24 of fmt chunk. The
    // RIFF size still says 40, which ends at byte 48, exactly where data now begins, so the clip
    // is found only if that size does not bound the search.
    bytes.insert(bytes.begin() + 36, list.begin(), list.end());
    const ClipResult r = decodeWav(bytes, "x");
    ASSERT_TRUE(r.clip) << r.error;
    EXPECT_EQ(r.clip->frameCount(), 2u);
}

TEST(ClipDecode, DamagedOrHostileWavsAreRefusedWithAReason) {
    const std::vector<uint8_t> good = wavBytes(1, 1, 44100, 16, int16Bytes({1, 2, 3, 4}));
    // Overwrites bytes in a copy of the good file and leaves its length alone; the patch must fit
    // inside the 52 bytes. Offsets used below: 12 is the fmt tag, 16 its size, 20 the format code,
    // 22 channels, 24 sample rate, 34 bits per sample.
    auto patched = [&](size_t at, std::vector<uint8_t> with) {
        std::vector<uint8_t> b = good;
        std::copy(with.begin(), with.end(), b.begin() + static_cast<long>(at));
        return b;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"not RIFF", patched(0, {'R', 'I', 'F', 'X'})},
        {"no fmt", patched(12, {'f', 'm', 'x', ' '})},
        {"fmt larger than the file", patched(16, {0xFF, 0xFF, 0xFF, 0x7F})},
        {"no channels", patched(22, {0, 0})},
        {"six channels", patched(22, {6, 0})},
        {"rate zero", patched(24, {0, 0, 0, 0})},
        {"rate absurd", patched(24, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"12-bit", patched(34, {12, 0})},
        {"16-bit float", patched(20, {3, 0})},
        {"a-law", patched(20, {6, 0})},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 36)},
    };
    for (const Case& c : cases) {
        const ClipResult r = decodeWav(c.bytes, "x");
        EXPECT_FALSE(r.clip) << c.name;
        EXPECT_FALSE(r.error.empty()) << c.name;
    }
}

TEST(ClipDecode, ALyingDataLengthTakesOnlyWhatIsThere) {
    std::vector<uint8_t> bytes = wavBytes(1, 1, 44100, 16, int16Bytes({1, 2, 3}));
    // Bytes 40 to 43 hold the data size, now 0xFFFFFFFF. With the extra byte 7 bytes really
    // follow, and 7 / 2 leaves three whole samples.
    bytes[40] = 0xFF;
    bytes[41] = 0xFF;
    bytes[42] = 0xFF;
    bytes[43] = 0xFF;
    bytes.push_back(7);  // half a sample at the end
    const ClipResult r = decodeWav(bytes, "x");
    ASSERT_TRUE(r.clip) << r.error;
    EXPECT_EQ(r.clip->frameCount(), 3u);
}

TEST(ClipDecode, LimitsOnSizeAndLengthHold) {
    // 1000 samples at 1000 Hz last exactly one second, so the first check also pins the duration
    // limit as inclusive. The file takes 2044 bytes, well over the 100 allowed in the last check.
    const std::vector<uint8_t> second = wavBytes(1, 1, 1000, 16, int16Bytes(std::vector<int16_t>(1000, 5)));
    EXPECT_TRUE(decodeWav(second, "x", {.maxDurationSeconds = 1.0}).clip);
    EXPECT_EQ(decodeWav(second, "x", {.maxDurationSeconds = 0.5}).error, "clip too long");
    EXPECT_EQ(decodeWav(second, "x", {.maxFileBytes = 100}).error, "file too large");
}

TEST(ClipDecode, RandomDamageNeverCrashes) {
    // 600 bytes of 24-bit stereo are 200 samples. A hit on the bits field can turn them into 8-bit
    // data, which makes 600 samples the most these bytes can hold.
    const std::vector<uint8_t> good = wavBytes(1, 2, 44100, 24, std::vector<uint8_t>(600, 9));
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        std::vector<uint8_t> b = good;
        const int hits = 1 + static_cast<int>(random() % 8);
        for (int h = 0; h < hits; ++h) b[random() % b.size()] = static_cast<uint8_t>(random());
        // One round in four is also cut to a random shorter length, which may be zero.
        if (random() % 4 == 0) b.resize(random() % b.size());
        const ClipResult r = decodeClip(b, "x");
        if (r.clip) {
            EXPECT_LE(r.clip->samples.size(), 600u);
            // Written as two comparisons so that NaN, which fails both, is caught as well.
            for (float s : r.clip->samples) ASSERT_TRUE(s >= -1.0f && s <= 1.0f);
        }
    }
}

// Encodes a mono sine as Ogg Vorbis with the reference encoder.
std::vector<uint8_t> encodeOgg(int rateHz, int frames, float frequencyHz) {
    vorbis_info info;
    vorbis_info_init(&info);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and does not compile in a
    // function that returns one.
    EXPECT_EQ(vorbis_encode_init_vbr(&info, 1, rateHz, 0.4f), 0);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    std::vector<uint8_t> out;
    ogg_page page;
    // Without force a page comes out only once enough data has gathered; with force a part-filled
    // page comes out too. The page points into memory owned by the stream, so its bytes are copied
    // before the next call.
    auto flushPages = [&](bool force) {
        while (force ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
            out.insert(out.end(), page.header, page.header + page.header_len);
            out.insert(out.end(), page.body, page.body + page.body_len);
        }
    };
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    // Vorbis needs the audio to begin on a fresh page, so the three header packets are forced out
    // first.
    flushPages(true);
    // The <= gives one extra turn with n = 0 after the last samples. For 22050 frames that is 21
    // blocks of 1024, one of 546, then the empty one, which adds 1 to done and ends the loop.
    for (int done = 0; done <= frames;) {
        const int n = std::min(1024, frames - done);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, n);
            for (int i = 0; i < n; ++i)
                buffer[0][i] = 0.5f * std::sin(2.0f * 3.14159265f * frequencyHz * static_cast<float>(done + i) / rateHz);
        }
        vorbis_analysis_wrote(&dsp, n);  // 0 marks the end
        done += n == 0 ? 1 : n;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            // No packet is taken here; the block goes through the bitrate manager, which hands out
            // the packets below.
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                flushPages(false);
            }
        }
    }
    flushPages(true);
    // The block and the dsp state depend on the info set up first, so info is cleared last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

TEST(ClipDecode, OggVorbisDecodesToTheEncodedSound) {
    const std::vector<uint8_t> ogg = encodeOgg(22050, 22050, 441.0f);
    const ClipResult r = decodeClip(ogg, "ping");
    ASSERT_TRUE(r.clip) << r.error;
    EXPECT_EQ(r.clip->sampleRateHz, 22050);
    EXPECT_EQ(r.clip->channels, 1);
    // The frame count must be exact although the codec is lossy; only the peak gets a tolerance.
    EXPECT_EQ(r.clip->frameCount(), 22050u);
    float peak = 0.0f;
    for (float s : r.clip->samples) peak = std::max(peak, std::abs(s));
    EXPECT_NEAR(peak, 0.5f, 0.05f);
    EXPECT_EQ(decodeOgg(ogg, "ping", {.maxDurationSeconds = 0.5}).error, "clip too long");
}

TEST(ClipDecode, DamagedOggIsRefusedOrCutShortNeverCrashes) {
    const std::vector<uint8_t> ogg = encodeOgg(22050, 4000, 300.0f);
    // Has the right magic but stops inside the first page header.
    EXPECT_FALSE(decodeClip(std::vector<uint8_t>{'O', 'g', 'g', 'S', 0, 0, 1}, "x").clip);
    EXPECT_EQ(decodeClip(std::vector<uint8_t>{'M', 'T', 'h', 'd'}, "x").error, "unknown sound format");
    std::mt19937 random(3);
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> b = ogg;
        for (int h = 0; h < 4; ++h) b[random() % b.size()] = static_cast<uint8_t>(random());
        if (round % 3 == 0) b.resize(random() % b.size());
        const ClipResult r = decodeClip(b, "x");
        if (r.clip) {
            // Damage may still leave a decodable part. The bound is twice the 4000 frames encoded,
            // so a corrupted length cannot inflate the clip unnoticed.
            EXPECT_LE(r.clip->frameCount(), 8000u);
        }
    }
}

}  // namespace
}  // namespace engine
