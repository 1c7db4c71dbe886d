/*
 * Stores linked GL programs as one file per key and hands them back only when the whole file
 * proves intact. A file is a 28-byte header, then the key, then the binary. Writing and reading
 * share the name and checksum functions, so a change to either orphans the files already written.
 * Every failed check in load gives the same empty result as a missing file.
 */
#include "engine/render/ProgramBinaryCache.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <span>

#include "engine/io/FileIo.h"

namespace engine {

namespace {

constexpr std::array<std::uint8_t, 4> kMagic = {'P', 'K', 'P', 'B'};
constexpr std::uint32_t kVersion = 1;
// magic, version, key length, binary format, binary length, checksum
constexpr std::size_t kHeaderBytes = 4 + 4 + 4 + 4 + 4 + 8;

// FNV-1a: the checksum only has to catch a damaged or cut file, and the name only has to
// spread keys over files (the whole key is stored and compared).
std::uint64_t fnv1a(std::span<const std::uint8_t> bytes, std::uint64_t hash = 0xcbf29ce484222325ull) {
    // The result of one call can be passed as the start of the next, which hashes several pieces
    // as if they were joined.
    for (std::uint8_t b : bytes) hash = (hash ^ b) * 0x100000001b3ull;
    return hash;
}

std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::uint64_t checksum(std::string_view key, const ProgramBinary& binary) {
    std::uint8_t format[4];
    std::memcpy(format, &binary.format, 4);
    // Covers the key, then the format, then the bytes; load must hash in this same order.
    return fnv1a(binary.bytes, fnv1a(format, fnv1a(bytesOf(key))));
}

void put(std::vector<std::uint8_t>& out, const void* value, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(value);
    out.insert(out.end(), p, p + size);
}

template <class T>
T get(const std::vector<std::uint8_t>& in, std::size_t at) {
    T value;
    // Copied rather than cast, because the 8-byte checksum sits at offset 20, which need not be
    // aligned for its type. The caller makes sure the bytes exist.
    std::memcpy(&value, in.data() + at, sizeof(T));
    return value;
}

}  // namespace

ProgramBinaryCache::ProgramBinaryCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path ProgramBinaryCache::fileFor(std::string_view key) const {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.bin", static_cast<unsigned long long>(fnv1a(bytesOf(key))));
    return folder_ / name;
}

std::optional<ProgramBinary> ProgramBinaryCache::load(std::string_view key) const {
    if (!enabled()) return std::nullopt;
    Result<std::vector<std::uint8_t>> read = readFile(fileFor(key), kMaxFileBytes);
    if (!read) return std::nullopt;
    const std::vector<std::uint8_t>& file = read.value();
    // The size test comes first: the magic comparison and the header reads below rely on 28 bytes
    // being there.
    if (file.size() < kHeaderBytes || !std::equal(kMagic.begin(), kMagic.end(), file.begin()) ||
        get<std::uint32_t>(file, 4) != kVersion) {
        return std::nullopt;
    }
    const std::size_t keyBytes = get<std::uint32_t>(file, 8);
    const std::size_t binaryBytes = get<std::uint32_t>(file, 16);
    // Both lengths are below the file's bound, so the sum cannot wrap.
    if (keyBytes != key.size() || file.size() != kHeaderBytes + keyBytes + binaryBytes || binaryBytes == 0) {
        return std::nullopt;
    }
    // Two keys may hash to the same file name, so the stored key decides whose program this is.
    if (std::memcmp(file.data() + kHeaderBytes, key.data(), keyBytes) != 0) return std::nullopt;
    ProgramBinary binary;
    binary.format = get<std::uint32_t>(file, 12);
    binary.bytes.assign(file.begin() + std::ptrdiff_t(kHeaderBytes + keyBytes), file.end());
    if (get<std::uint64_t>(file, 20) != checksum(key, binary)) return std::nullopt;
    return binary;
}

void ProgramBinaryCache::store(std::string_view key, const ProgramBinary& binary) const {
    // Keeps to the limit load passes to readFile, so no file is written that would be too large to
    // read back.
    if (!enabled() || binary.bytes.empty() || kHeaderBytes + key.size() + binary.bytes.size() > kMaxFileBytes) return;
    std::vector<std::uint8_t> file;
    file.reserve(kHeaderBytes + key.size() + binary.bytes.size());
    put(file, kMagic.data(), kMagic.size());
    // These land at offsets 4, 8, 12 and 16, in the machine's own byte order, with the checksum
    // after them at 20; load reads by those offsets.
    const std::uint32_t fields[] = {kVersion, std::uint32_t(key.size()), binary.format, std::uint32_t(binary.bytes.size())};
    put(file, fields, sizeof fields);
    const std::uint64_t sum = checksum(key, binary);
    put(file, &sum, sizeof sum);
    put(file, key.data(), key.size());
    put(file, binary.bytes.data(), binary.bytes.size());
    if (!createDirectories(folder_)) return;
    (void)writeFileAtomic(fileFor(key), file);
}

}  // namespace engine
