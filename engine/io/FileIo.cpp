/*
 * Reads whole files within a size bound and replaces files through a temporary and a rename.
 * Failures come back as messages naming the path, with the system's reason where there is one.
 * Descriptors are held by a small owner type, so an early return closes them too.
 */
#include "engine/io/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <random>

namespace engine {

namespace {

// Takes the error number as a value because building the text can itself change `errno`.
std::string describeErrno(std::string_view what, const std::filesystem::path& path, int error) {
    std::string text(what);
    text += " ";
    text += path.string();
    text += ": ";
    text += std::strerror(error);
    return text;
}

// Closes a descriptor on every path out of a function.
struct FileDescriptor {
    // Negative means there is nothing to close.
    int fd = -1;
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
    // Gives up ownership, so the destructor does not close the same number a second time, when it
    // might already belong to another file.
    int release() {
        const int value = fd;
        fd = -1;
        return value;
    }
};

// `write` may accept only part of the data, so the loop advances by what was taken until nothing
// is left. An interrupted call is simply repeated.
Result<> writeAll(int fd, const std::uint8_t* data, std::size_t size, const std::filesystem::path& path) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return Result<>::failure(describeErrno("cannot write", path, errno));
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return Result<>::success();
}

// The rename is only durable once the folder entry itself reaches the disk.
void syncParentFolder(const std::filesystem::path& path) {
    std::filesystem::path parent = path.parent_path();
    if (parent.empty()) parent = ".";
    FileDescriptor folder{::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    // A failure here is not reported: the new file is already in place under its final name.
    if (folder.fd >= 0) ::fsync(folder.fd);
}

}  // namespace

Result<std::vector<std::uint8_t>> readFile(const std::filesystem::path& path, std::size_t maxBytes) {
    using Bytes = Result<std::vector<std::uint8_t>>;
    FileDescriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) return Bytes::failure(describeErrno("cannot open", path, errno));
    struct stat info {};
    // Inspects the open descriptor rather than the path, so the checks and the reads concern the
    // same file even if the path is replaced meanwhile.
    if (::fstat(file.fd, &info) != 0) return Bytes::failure(describeErrno("cannot inspect", path, errno));
    if (!S_ISREG(info.st_mode)) return Bytes::failure("not a regular file: " + path.string());
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        return Bytes::failure("file " + path.string() + " holds " + std::to_string(info.st_size) +
                               " bytes, more than " + std::to_string(maxBytes));
    }
    std::vector<std::uint8_t> bytes;
    try {
        bytes.resize(static_cast<std::size_t>(info.st_size));
    } catch (const std::bad_alloc&) {
        return Bytes::failure("out of memory reading " + path.string());
    }
    // The file may change size under us: read until end of file, still within the bound.
    std::size_t used = 0;
    for (;;) {
        // A full buffer does not prove end of file. With a 10-byte file and a limit of 100, the
        // buffer grows to min(100, max(20, 4096)) = 100 and the next read returns 0. With a limit
        // of 10 there is no room to grow, so a single probe byte tells a file that fits exactly
        // from one that has grown.
        if (used == bytes.size()) {
            if (used >= maxBytes) {
                std::uint8_t probe = 0;
                ssize_t extra;
                do {
                    extra = ::read(file.fd, &probe, 1);
                } while (extra < 0 && errno == EINTR);
                if (extra > 0) return Bytes::failure("file " + path.string() + " grew past " + std::to_string(maxBytes) + " bytes");
                if (extra < 0) return Bytes::failure(describeErrno("cannot read", path, errno));
                break;
            }
            bytes.resize(std::min(maxBytes, std::max<std::size_t>(used * 2, 4096)));
        }
        const ssize_t count = ::read(file.fd, bytes.data() + used, bytes.size() - used);
        if (count < 0) {
            if (errno == EINTR) continue;
            return Bytes::failure(describeErrno("cannot read", path, errno));
        }
        if (count == 0) break;
        used += static_cast<std::size_t>(count);
    }
    // Drops the unused tail left by growth or by a file that shrank.
    bytes.resize(used);
    return Bytes::success(std::move(bytes));
}

Result<std::string> readTextFile(const std::filesystem::path& path, std::size_t maxBytes) {
    auto bytes = readFile(path, maxBytes);
    if (!bytes) return Result<std::string>::failure(bytes.error());
    return Result<std::string>::success(std::string(bytes.value().begin(), bytes.value().end()));
}

Result<> writeFileAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    // An empty path or one ending in a slash has no file name, and the suffix below would then
    // name a file of its own.
    if (path.filename().empty()) return Result<>::failure("no file name in " + path.string());
    // A per-call suffix keeps two writers of the same file from sharing a temporary.
    std::random_device entropy;
    std::filesystem::path temporary = path;
    // Staying in the target's folder keeps the rename within one file system, which it needs to be
    // atomic.
    temporary += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(entropy());
    // `O_EXCL` makes an existing file of that name an error instead of overwriting it.
    FileDescriptor file{::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644)};
    if (file.fd < 0) return Result<>::failure(describeErrno("cannot create", temporary, errno));
    Result<> status = writeAll(file.fd, bytes.data(), bytes.size(), temporary);
    // Data must reach the disk before the rename; otherwise a crash could leave the new name on
    // incomplete contents. From here on `status` keeps the first failure and later steps do not
    // replace it.
    if (status && ::fsync(file.fd) != 0) status = Result<>::failure(describeErrno("cannot flush", temporary, errno));
    // The close runs even after a failed write, and its own error counts because some file systems
    // report write errors only then.
    if (::close(file.release()) != 0 && status) status = Result<>::failure(describeErrno("cannot close", temporary, errno));
    if (status && ::rename(temporary.c_str(), path.c_str()) != 0) {
        status = Result<>::failure(describeErrno("cannot replace", path, errno));
    }
    // On failure only the temporary is removed; the target keeps its old contents.
    if (!status) {
        ::unlink(temporary.c_str());
        return status;
    }
    syncParentFolder(path);
    return status;
}

Result<> writeTextFileAtomic(const std::filesystem::path& path, std::string_view text) {
    return writeFileAtomic(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool fileExists(const std::filesystem::path& path) {
    std::error_code error;
    // The overload with an error code does not throw on a file system error; a path that cannot be
    // inspected counts as absent.
    return std::filesystem::is_regular_file(path, error);
}

bool directoryExists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

Result<> createDirectories(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error) return Result<>::failure("cannot create folder " + path.string() + ": " + error.message());
    // Checks the outcome itself, so success means that a folder is really there.
    if (!directoryExists(path)) return Result<>::failure("not a folder: " + path.string());
    return Result<>::success();
}

}  // namespace engine
