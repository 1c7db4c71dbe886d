#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine::render_detail {

// What an upload holds, told apart by its sizes and two independent hashes of its bytes: two
// different meshes would have to agree on 128 bits of hash and on both sizes to be taken for
// one another.
struct UploadKey {
    std::size_t vertexBytes = 0;
    std::size_t indexBytes = 0;
    std::uint64_t hashA = 0;
    std::uint64_t hashB = 0;
    bool operator==(const UploadKey&) const = default;
};

UploadKey uploadKey(std::span<const std::byte> vertices, std::span<const std::byte> indices);

// Uploads that several handles draw: every traffic car of one model has the same body, every
// wheel of one rim the same tyre, and on a software renderer each copy of a buffer is main
// memory. An upload stays until the last handle that shares it lets go. `Upload` is copied into
// each handle that shares it; `name` tells one upload from another (its vertex array).
template <typename Upload>
class SharedUploads {
public:
    // The upload already made of this content, counted as used once more; nullptr when there
    // is none.
    const Upload* share(const UploadKey& key) {
        for (Entry& entry : entries_) {
            if (entry.key == key) {
                ++entry.users;
                return &entry.upload;
            }
        }
        return nullptr;
    }

    void add(const UploadKey& key, std::uint32_t name, const Upload& upload) { entries_.push_back({key, name, upload, 1}); }

    // One handle fewer on the upload called `name`; true when nothing draws it any more and it
    // is to be deleted, which is also the answer for an upload never shared.
    bool release(std::uint32_t name) {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].name != name) continue;
            if (--entries_[i].users > 0) return false;
            entries_[i] = entries_.back();
            entries_.pop_back();
            return true;
        }
        return true;
    }

private:
    struct Entry {
        UploadKey key;
        std::uint32_t name;
        Upload upload;
        int users;
    };
    std::vector<Entry> entries_;
};

}  // namespace engine::render_detail
