/*
 * Tests PNG and JPEG encoding and decoding to 8-bit RGBA, from clean round trips to damaged,
 * truncated and random input. Generated pictures are encoded by the engine itself, while layouts
 * it does not write come from direct library calls. Headers are then altered in place to claim
 * other sizes. A decode may succeed or fail on damaged bytes, but it must give either a picture
 * within the limits or an error with a text.
 */
#include "engine/io/ImageCodec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "tests/engine/io/JpegTestEncoder.h"
#include "tests/engine/io/TestPictures.h"

#include <png.h>

namespace engine {
namespace {

using test::makeTestPicture;

std::vector<std::uint8_t> encodedPng(const Image& image, int level = 6) {
    auto encoded = encodePng(image, level);
    // A fatal ASSERT can be used only in a function returning void, so the helpers that return
    // bytes use EXPECT.
    EXPECT_TRUE(encoded.ok()) << encoded.error();
    return encoded.value();
}

std::vector<std::uint8_t> encodedJpeg(const Image& image, int quality = 90) {
    auto encoded = encodeJpeg(image, quality);
    EXPECT_TRUE(encoded.ok()) << encoded.error();
    return encoded.value();
}

// What every successful decode must hold, whatever bytes it was given.
void expectWellFormed(const Result<Image>& result, const ImageLimits& limits) {
    // Failing is a valid outcome for damaged input, but it has to say why.
    if (!result) {
        EXPECT_FALSE(result.error().empty());
        return;
    }
    const Image& image = result.value();
    ASSERT_GT(image.width, 0);
    ASSERT_GT(image.height, 0);
    ASSERT_LE(image.width, limits.maxSidePixels);
    ASSERT_LE(image.height, limits.maxSidePixels);
    // The cast comes first so that the whole product is computed in size_t, not int. Each pixel
    // takes 4 bytes.
    ASSERT_EQ(image.rgba.size(), static_cast<std::size_t>(image.width) * image.height * 4);
}

TEST(ImageCodec, PngRoundTripIsExactAtEveryLevel) {
    const Image original = makeTestPicture(37, 23);
    // -3 and 42 lie outside zlib's 0 to 9. Encoding must still succeed with them, and the pixels
    // must stay exact.
    for (int level : {-3, 0, 1, 6, 9, 42}) {
        SCOPED_TRACE(level);
        auto decoded = decodePng(encodedPng(original, level));
        ASSERT_TRUE(decoded.ok()) << decoded.error();
        EXPECT_EQ(decoded.value().width, 37);
        EXPECT_EQ(decoded.value().height, 23);
        EXPECT_EQ(decoded.value().rgba, original.rgba);
    }
}

TEST(ImageCodec, HigherPngLevelIsNotLarger) {
    const Image original = makeTestPicture(128, 128);
    // Level 0 stores the pixels without compressing them, so level 9 has to come out strictly
    // smaller.
    EXPECT_LT(encodedPng(original, 9).size(), encodedPng(original, 0).size());
}

TEST(ImageCodec, JpegRoundTripIsCloseAndOpaque) {
    const Image original = makeTestPicture(64, 48);
    for (int quality : {50, 95}) {
        SCOPED_TRACE(quality);
        auto decoded = decodeJpeg(encodedJpeg(original, quality));
        ASSERT_TRUE(decoded.ok()) << decoded.error();
        const Image& image = decoded.value();
        ASSERT_EQ(image.width, 64);
        ASSERT_EQ(image.height, 48);
        ASSERT_EQ(image.rgba.size(), original.rgba.size());
        long totalError = 0;
        for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
            // JPEG has no alpha channel, so the varying alpha of the source is lost and each pixel
            // must come back opaque. Only the three colour channels count towards the error.
            EXPECT_EQ(image.rgba[i + 3], 255);
            for (int c = 0; c < 3; ++c) totalError += std::abs(image.rgba[i + c] - original.rgba[i + c]);
        }
        // The mean is taken over 64 * 48 * 3 = 9216 samples. At quality 95 the summed error must
        // therefore stay below 18432, and at 50 below 55296.
        const double meanError = static_cast<double>(totalError) / (64.0 * 48.0 * 3.0);
        EXPECT_LT(meanError, quality >= 90 ? 2.0 : 6.0);
    }
}

TEST(ImageCodec, GreyAndProgressiveJpegDecodeToGreyRgba) {
    for (bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive" : "baseline");
        // The progressive file has 1 + 63 * 3 = 190 scans; bitsDropped has no effect on the
        // baseline one. The ramp is x * 255 / 23, so it runs from 0 in column 0 to 255 in column
        // 23.
        const auto jpeg = test::encodeGreyJpeg({.width = 24, .height = 8, .progressive = progressive, .bitsDropped = 2});
        auto decoded = decodeJpeg(jpeg);
        ASSERT_TRUE(decoded.ok()) << decoded.error();
        const Image& image = decoded.value();
        ASSERT_EQ(image.width, 24);
        ASSERT_EQ(image.height, 8);
        for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
            ASSERT_EQ(image.rgba[i], image.rgba[i + 1]);
            ASSERT_EQ(image.rgba[i], image.rgba[i + 2]);
            ASSERT_EQ(image.rgba[i + 3], 255);
        }
        // The ramp survives: the right end is much brighter than the left.
        EXPECT_GT(image.rgba[(23 * 4)], image.rgba[0] + 200);
    }
}

TEST(ImageCodec, JpegWithThousandsOfScansIsRefused) {
    // 63 bands of 10 scans each, plus the DC scan: a valid file built to cost hundreds of
    // passes over the coefficients.
    const auto hostile = test::encodeGreyJpeg({.progressive = true, .bitsDropped = 9});
    auto result = decodeJpeg(hostile);
    ASSERT_FALSE(result.ok());
    // The file holds 1 + 63 * 10 = 631 scans. Matching the word in the error makes sure it was
    // refused for their number and not for some other fault.
    EXPECT_NE(result.error().find("scans"), std::string::npos) << result.error();
    // Seven scans a band (442 in all) is still accepted.
    EXPECT_TRUE(decodeJpeg(test::encodeGreyJpeg({.progressive = true, .bitsDropped = 6})).ok());
}

TEST(ImageCodec, GreyPngDecodesToGreyRgba) {
    // Written with libpng's own simplified writer in an 8-bit grey layout the engine never writes.
    std::vector<std::uint8_t> grey(20 * 10);
    // There are 200 pixels, so the values run from 0 to 199 without wrapping and a misplaced pixel
    // shows up.
    for (std::size_t i = 0; i < grey.size(); ++i) grey[i] = static_cast<std::uint8_t>(i);
    png_image description{};
    // libpng's simplified interface checks the version field, and expects the fields that are not
    // set here to be zero.
    description.version = PNG_IMAGE_VERSION;
    description.width = 20;
    description.height = 10;
    description.format = PNG_FORMAT_GRAY;
    png_alloc_size_t size = 0;
    // With a null buffer libpng writes nothing and only reports in size how much memory is needed.
    // The second call does the writing.
    ASSERT_TRUE(png_image_write_to_memory(&description, nullptr, &size, 0, grey.data(), 0, nullptr));
    std::vector<std::uint8_t> png(size);
    ASSERT_TRUE(png_image_write_to_memory(&description, png.data(), &size, 0, grey.data(), 0, nullptr));
    // The second call sets size to the bytes really written, so the buffer is cut to that.
    png.resize(size);
    auto decoded = decodePng(png);
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    for (std::size_t i = 0; i < grey.size(); ++i) {
        ASSERT_EQ(decoded.value().rgba[i * 4], grey[i]);
        ASSERT_EQ(decoded.value().rgba[i * 4 + 2], grey[i]);
        ASSERT_EQ(decoded.value().rgba[i * 4 + 3], 255);
    }
}

TEST(ImageCodec, DecodeImageChoosesTheDecoderBySignature) {
    const Image original = makeTestPicture(9, 7);
    const auto png = encodedPng(original);
    const auto jpeg = encodedJpeg(original);
    EXPECT_EQ(detectImageFormat(png), ImageFormat::Png);
    EXPECT_EQ(detectImageFormat(jpeg), ImageFormat::Jpeg);
    auto fromPng = decodeImage(png);
    ASSERT_TRUE(fromPng.ok()) << fromPng.error();
    EXPECT_EQ(fromPng.value().rgba, original.rgba);
    auto fromJpeg = decodeImage(jpeg);
    ASSERT_TRUE(fromJpeg.ok()) << fromJpeg.error();
    // JPEG is lossy, so only the size is compared here, not the pixels as for PNG.
    EXPECT_EQ(fromJpeg.value().width, 9);

    // A genuine GIF signature stands for a real image format that has no decoder here.
    const std::vector<std::uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0};
    EXPECT_EQ(detectImageFormat(gif), ImageFormat::Unknown);
    EXPECT_FALSE(decodeImage(gif).ok());
    // The wrong decoder for the bytes fails cleanly too.
    EXPECT_FALSE(decodeJpeg(png).ok());
    EXPECT_FALSE(decodePng(jpeg).ok());
}

TEST(ImageCodec, EmptyInputAndEmptyPicturesAreRefused) {
    EXPECT_FALSE(decodePng({}).ok());
    EXPECT_FALSE(decodeJpeg({}).ok());
    EXPECT_FALSE(decodeImage({}).ok());
    EXPECT_FALSE(encodePng(Image{}).ok());
    EXPECT_FALSE(encodeJpeg(Image{}).ok());
    // A 4x4 picture needs 64 bytes. With 63 the size fields no longer match the data, and an
    // encoder trusting them would read past the end.
    Image mismatched = makeTestPicture(4, 4);
    mismatched.rgba.pop_back();
    EXPECT_FALSE(encodePng(mismatched).ok());
    EXPECT_FALSE(encodeJpeg(mismatched).ok());
}

TEST(ImageCodec, TruncatedPngFailsAtEveryCut) {
    const auto png = encodedPng(makeTestPicture(37, 23));
    // The longest cut lacks just the final byte, which belongs to the checksum of the closing
    // chunk. Having all the pixels is therefore not enough for success.
    for (std::size_t cut = 0; cut < png.size(); ++cut) {
        SCOPED_TRACE(cut);
        auto result = decodePng(std::span(png.data(), cut));
        EXPECT_FALSE(result.ok());
        EXPECT_FALSE(result.error().empty());
    }
}

TEST(ImageCodec, TruncatedJpegFailsAtEveryCut) {
    const auto jpeg = encodedJpeg(makeTestPicture(37, 23));
    // libjpeg by itself only warns when the data ends early, and supplies an end marker of its
    // own. A decoder that relied on its hard errors alone would return a partly filled picture
    // here.
    for (std::size_t cut = 0; cut < jpeg.size(); ++cut) {
        SCOPED_TRACE(cut);
        auto result = decodeJpeg(std::span(jpeg.data(), cut));
        EXPECT_FALSE(result.ok());
        EXPECT_FALSE(result.error().empty());
    }
}

TEST(ImageCodec, FlippedBytesNeverYieldAMalformedPicture) {
    const ImageLimits limits;
    const Image original = makeTestPicture(21, 13);
    for (const auto& encoded : {encodedPng(original), encodedJpeg(original)}) {
        for (std::size_t at = 0; at < encoded.size(); ++at) {
            // The masks flip the lowest bit, the highest bit and all eight bits of one byte at a
            // time.
            for (std::uint8_t mask : {0x01, 0x80, 0xFF}) {
                auto damaged = encoded;
                damaged[at] ^= mask;
                SCOPED_TRACE(testing::Message() << "byte " << at << " mask " << int(mask));
                // Some flips only change a pixel or an ignored field, so success is allowed and
                // just the form of the result is checked.
                expectWellFormed(decodeImage(damaged, limits), limits);
            }
        }
    }
}

TEST(ImageCodec, PngHeaderClaimingAHugeSizeIsRefusedBeforeAllocating) {
    auto png = encodedPng(makeTestPicture(8, 8));
    // The header checksum is recomputed along with the size, so the refusal has to come from the
    // size check. At 4 bytes a pixel the claim amounts to 40,000,000,000 bytes.
    test::setPngHeaderSize(png, 100000, 100000);
    auto result = decodePng(png);
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().find("100000x100000"), std::string::npos) << result.error();
}

TEST(ImageCodec, JpegFrameClaimingAHugeSizeIsRefusedBeforeAllocating) {
    auto jpeg = encodedJpeg(makeTestPicture(8, 8));
    // JPEG stores each side in 16 bits, so the claim must stay at or below 65535. The helper
    // returns false if it finds no frame marker, and the test would then be checking an unaltered
    // file.
    ASSERT_TRUE(test::setJpegFrameSize(jpeg, 60000, 60000));
    auto result = decodeJpeg(jpeg);
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().find("60000x60000"), std::string::npos) << result.error();
}

TEST(ImageCodec, ZeroSizeHeadersAreRefused) {
    auto png = encodedPng(makeTestPicture(8, 8));
    // The PNG gets a zero width and the JPEG below a zero height, so each dimension is tried once.
    test::setPngHeaderSize(png, 0, 8);
    EXPECT_FALSE(decodePng(png).ok());
    auto jpeg = encodedJpeg(makeTestPicture(8, 8));
    ASSERT_TRUE(test::setJpegFrameSize(jpeg, 8, 0));
    EXPECT_FALSE(decodeJpeg(jpeg).ok());
}

TEST(ImageCodec, LimitsAreInclusive) {
    struct Case {
        int width, height;
        ImageLimits limits;
        bool accepted;
    };
    // The empty limits show the default side limit of 4096, tried on both width and height. The
    // byte limit of 32 * 32 * 4 = 4096 admits 32x32, while 33x32 needs 4224 bytes and is refused.
    const Case cases[] = {
        {4096, 1, {}, true},
        {4097, 1, {}, false},
        {1, 4097, {}, false},
        {64, 64, {.maxSidePixels = 64}, true},
        {65, 64, {.maxSidePixels = 64}, false},
        {32, 32, {.maxDecodedBytes = 32 * 32 * 4}, true},
        {33, 32, {.maxDecodedBytes = 32 * 32 * 4}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const Image picture = makeTestPicture(c.width, c.height);
        EXPECT_EQ(decodePng(encodedPng(picture, 1), c.limits).ok(), c.accepted);
        EXPECT_EQ(decodeJpeg(encodedJpeg(picture), c.limits).ok(), c.accepted);
    }
}

TEST(ImageCodec, RandomBytesBehindARealSignatureNeverCrash) {
    // 1 << 20 is exactly 512 * 512 * 4, so the largest square picture allowed by the side limit
    // also just fits the byte limit.
    const ImageLimits limits{.maxSidePixels = 512, .maxDecodedBytes = 1 << 20};
    const auto png = encodedPng(makeTestPicture(16, 16));
    const auto jpeg = encodedJpeg(makeTestPicture(16, 16));
    // The fixed seed makes each round repeatable: the round number in a failure message leads back
    // to the same bytes.
    std::mt19937 random(1234);
    for (int round = 0; round < 1500; ++round) {
        // Keep a real prefix of random length so the decoders get past their first checks.
        const auto& source = round % 2 == 0 ? png : jpeg;
        // The remainder is below the source size, so the complete file is never kept. It can also
        // be 0, which leaves only random bytes or, with an empty tail, no input.
        const std::size_t keep = random() % source.size();
        std::vector<std::uint8_t> bytes(source.begin(), source.begin() + static_cast<long>(keep));
        const std::size_t tail = random() % 512;
        for (std::size_t i = 0; i < tail; ++i) bytes.push_back(static_cast<std::uint8_t>(random()));
        SCOPED_TRACE(round);
        expectWellFormed(decodeImage(bytes, limits), limits);
    }
}

}  // namespace
}  // namespace engine
