/*
 * Checks the store of linked shader programs on disk, first alone and then under a real renderer.
 * A program is kept under a key, in a file with a header, the key and the program's bytes, and
 * load gives it back only if all of these hold together. The first tests damage or move such files
 * and expect load to find nothing. The renderer tests draw one scene repeatedly and compare
 * pictures, so that a kept, missing or refused program never changes the result.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "engine/io/FileIo.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/ProgramBinaryCache.h"
#include "tests/support/TestFolder.h"

using namespace engine;

namespace {

constexpr std::string_view kKey = "driver 1.0\n--\nvoid main() {}\n--\nvoid main() {}";

ProgramBinary sample() { return {0x8740u, {1, 2, 3, 4, 5, 6, 7, 8, 9}}; }

std::vector<std::uint8_t> bytesIn(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // The stream buffer iterators read raw bytes without skipping white space. A file that cannot
    // be opened gives an empty list.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void overwrite(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    // Truncating matters for the shortened cases: otherwise the end of the old file could remain
    // behind the new bytes.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

TEST(ProgramBinaryCache, GivesBackWhatWasStoredUnderTheSameKeyOnly) {
    testsupport::TestFolder folder;
    const ProgramBinaryCache cache(folder / "programs");
    EXPECT_FALSE(cache.load(kKey)) << "nothing stored yet";
    cache.store(kKey, sample());
    std::optional<ProgramBinary> loaded = cache.load(kKey);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->format, sample().format);
    EXPECT_EQ(loaded->bytes, sample().bytes);
    // Only one digit of the driver's version differs, and that must be enough to miss.
    EXPECT_FALSE(cache.load("driver 1.1\n--\nvoid main() {}\n--\nvoid main() {}"));
    // Another key's file in this key's place (two keys whose names meet) is not taken.
    const std::string other = "another driver";
    // The file now has the name that belongs to the other key but still holds the first key
    // inside. Only comparing the stored key can reveal this, since the file itself is undamaged.
    std::filesystem::rename(cache.fileFor(kKey), cache.fileFor(other));
    EXPECT_FALSE(cache.load(other));
}

TEST(ProgramBinaryCache, AnEmptyFolderKeepsNothing) {
    const ProgramBinaryCache cache;
    EXPECT_FALSE(cache.enabled());
    // Storing without a folder must pass quietly, so callers need not ask enabled() first.
    cache.store(kKey, sample());
    EXPECT_FALSE(cache.load(kKey));
}

TEST(ProgramBinaryCache, IgnoresADamagedFile) {
    testsupport::TestFolder folder;
    const ProgramBinaryCache cache(folder.path());
    cache.store(kKey, sample());
    const std::filesystem::path file = cache.fileFor(kKey);
    const std::vector<std::uint8_t> good = bytesIn(file);
    // The header takes 28 bytes and the key follows it. The size check keeps the edits below
    // within the file and makes sure that its last byte belongs to the program.
    ASSERT_GT(good.size(), 28u + kKey.size());
    // Lengths are stored with the low byte first, so byte 11 is the top byte of the key length at
    // offset 8. Setting it to 0x7F claims more than two billion bytes, which load must compare
    // with the file's size before it reads or reserves anything.
    const struct {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> damage;
    } cases[] = {
        {"empty", [](auto& b) { b.clear(); }},
        {"cut inside the header", [](auto& b) { b.resize(10); }},
        {"cut inside the program", [](auto& b) { b.pop_back(); }},
        {"one byte more", [](auto& b) { b.push_back(0); }},
        {"another magic", [](auto& b) { b[0] = 'X'; }},
        {"another version", [](auto& b) { b[4] ^= 0xFF; }},
        {"a key length past the end", [](auto& b) { b[11] = 0x7F; }},
        {"a program length past the end", [](auto& b) { b[19] = 0x7F; }},
        {"a bit of the program flipped", [](auto& b) { b.back() ^= 0x01; }},
        {"a bit of the format flipped", [](auto& b) { b[12] ^= 0x01; }},
        {"a bit of the key flipped", [](auto& b) { b[28] ^= 0x01; }},
    };
    for (const auto& c : cases) {
        // Every case starts from the good bytes, so damage does not build up from one case to the
        // next.
        std::vector<std::uint8_t> bytes = good;
        c.damage(bytes);
        overwrite(file, bytes);
        EXPECT_FALSE(cache.load(kKey)) << c.what;
    }
    overwrite(file, good);
    // This shows that the refusals came from the damage and that a refused file does not stop
    // later loads.
    EXPECT_TRUE(cache.load(kKey)) << "the undamaged file again";
}

TEST(ProgramBinaryCache, AFolderThatCannotBeMadeOnlyMeansNothingIsKept) {
    testsupport::TestFolder folder;
    // A plain file stands where a parent folder would be needed, so creating the folder below it
    // must fail. The store has to take that without throwing.
    ASSERT_TRUE(writeFileAtomic(folder / "file", std::vector<std::uint8_t>{1}));
    const ProgramBinaryCache cache(folder / "file" / "programs");
    cache.store(kKey, sample());
    EXPECT_FALSE(cache.load(kKey));
}

// The programs of a renderer, from their sources, from the folder, and from the sources again
// when what the folder holds is refused: the picture is the same each time.
class ProgramFolderTest : public ::testing::Test {
protected:
    // Each call opens a new renderer, so its programs must be obtained afresh: from the given
    // folder if they can be used, otherwise from source. An empty path draws without keeping any.
    Image draw(const std::filesystem::path& programs) {
        Log log;
        log.setQuiet(true);
        Graphics graphics = Graphics::open({.widthPx = 160, .heightPx = 90, .headless = true}, log, programs);
        EXPECT_TRUE(graphics.window) << "no offscreen GL context on this machine";
        // The ASSERT macros cannot be used in a function that returns a value, so it leaves by
        // hand. The empty picture then fails the callers' check of their first drawing.
        if (!graphics.window) return {};
        Renderer& renderer = *graphics.renderer;
        MeshHandle box = renderer.createMesh(mesh::box({.sizeM = {2, 1, 2}, .centreM = {0, 0.5f, 0}}));
        PerspectiveCamera camera;
        camera.positionM = {0, 2, 6};
        camera.lookAt({0, 0.5f, 0});
        renderer.beginFrame({.widthPx = 160, .heightPx = 90});
        renderer.setCamera(camera);
        renderer.setLighting({});
        renderer.submit(box, std::make_shared<Material>(Material{.colour = {0.9f, 0.3f, 0.1f, 1}}), glm::mat4(1.0f));
        renderer.drawQuad({.positionPx = {10, 60}, .sizePx = {40, 20}, .tint = {0, 1, 0, 1}});
        renderer.endFrame();
        Readback readback = renderer.readPixels();
        EXPECT_TRUE(readback.ok) << readback.error;
        return readback.image;
    }

    static std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder) {
        std::vector<std::filesystem::path> files;
        // Iterating over a folder that does not exist would throw; here it simply counts as
        // holding no files.
        if (!std::filesystem::is_directory(folder)) return files;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
        return files;
    }

    // The test framework builds a new fixture for each test, so neither test sees programs kept by
    // the other.
    testsupport::TestFolder folder;
};

TEST_F(ProgramFolderTest, KeepsEachProgramAndDrawsTheSameWithThem) {
    const Image compiled = draw({});
    // Without this, two failed drawings would compare as equal empty pictures and the test would
    // pass.
    ASSERT_FALSE(compiled.rgba.empty());
    const std::filesystem::path programs = folder / "programs";
    // The first drawing with the folder finds it empty, so it makes the programs from source and
    // stores them.
    EXPECT_EQ(draw(programs).rgba, compiled.rgba);
    const std::vector<std::filesystem::path> kept = filesIn(programs);
    EXPECT_EQ(kept.size(), 4u) << "the mesh programs for many copies and for one, the sky and the overlay";
    std::vector<std::filesystem::file_time_type> written;
    // The times are kept in the order of the files, so entry i of both lists belongs together in
    // the comparison below.
    for (const auto& file : kept) written.push_back(std::filesystem::last_write_time(file));

    EXPECT_EQ(draw(programs).rgba, compiled.rgba) << "drawn with the kept programs";
    for (std::size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(std::filesystem::last_write_time(kept[i]), written[i]) << "taken, not made again: " << kept[i];
}

TEST_F(ProgramFolderTest, CompilesAgainWhenTheDriverRefusesAKeptProgram) {
    const Image compiled = draw({});
    ASSERT_FALSE(compiled.rgba.empty());
    const std::filesystem::path programs = folder / "programs";
    draw(programs);
    // Well-formed files whose programs the driver cannot read (as after an update of it): the
    // checksum is right, so only the driver can refuse them.
    std::map<std::filesystem::path, std::uintmax_t> refusedSizes;
    for (const auto& file : filesIn(programs)) {
        // The key is read back from the file, as the test does not know what the renderer puts in
        // it: its length is at offset 8 and its text starts after the 28 header bytes.
        const std::vector<std::uint8_t> bytes = bytesIn(file);
        std::uint32_t keyBytes = 0;
        std::memcpy(&keyBytes, bytes.data() + 8, 4);
        const std::string key(bytes.begin() + 28, bytes.begin() + 28 + std::ptrdiff_t(keyBytes));
        const ProgramBinaryCache cache(programs);
        // Storing under the same key replaces the renderer's file, and going through the cache
        // gives it a matching header and checksum.
        cache.store(key, {0x8740u, std::vector<std::uint8_t>(64, 0xAB)});
        // The cache itself accepts the file, so the refusal must come later, when the driver is
        // handed the bytes.
        ASSERT_TRUE(cache.load(key));
        refusedSizes[file] = std::filesystem::file_size(file);
    }
    // An empty map would let the loop at the end pass without checking anything.
    ASSERT_EQ(refusedSizes.size(), 4u);
    EXPECT_EQ(draw(programs).rgba, compiled.rgba);
    // The planted program has just 64 bytes and a real one is expected to be larger, so growth
    // shows that the refused file was replaced, not merely passed over.
    for (const auto& [file, size] : refusedSizes) EXPECT_GT(std::filesystem::file_size(file), size) << "stored anew: " << file;
}

}  // namespace
