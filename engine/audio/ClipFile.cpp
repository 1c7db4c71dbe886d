#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/audio/AudioClip.h"

namespace engine {

ClipResult decodeClip(std::span<const uint8_t> bytes, std::string_view name, const ClipLimits& limits) {
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) return decodeWav(bytes, name, limits);
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return decodeOgg(bytes, name, limits);
    return {nullptr, "unknown sound format"};
}

ClipResult loadClipFile(const std::string& path, std::string_view name, const ClipLimits& limits) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) return {nullptr, "cannot open " + path};
    std::vector<uint8_t> bytes;
    // Read at most one byte past the limit: enough to tell the file is too large without
    // trusting a size that can change under us.
    uint8_t buffer[65536];
    while (bytes.size() <= limits.maxFileBytes) {
        const size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
        if (n == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    if (std::ferror(file.get())) return {nullptr, "read error in " + path};
    return decodeClip(bytes, name, limits);
}

}  // namespace engine
