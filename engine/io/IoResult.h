#pragma once

#include <string>
#include <utility>

namespace engine {

// The outcome of reading or writing outside data: a value, or a message saying why there is
// none. Readers of untrusted bytes return this instead of throwing or logging; the caller
// decides what to log.
template <typename T>
class IoResult {
public:
    static IoResult success(T value) {
        IoResult result;
        result.value_ = std::move(value);
        result.ok_ = true;
        return result;
    }
    static IoResult failure(std::string message) {
        IoResult result;
        result.error_ = std::move(message);
        return result;
    }

    bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    // Meaningful only when ok().
    const T& value() const& { return value_; }
    T& value() & { return value_; }
    T&& value() && { return std::move(value_); }
    // Empty when ok().
    const std::string& error() const { return error_; }

private:
    IoResult() = default;
    T value_{};
    std::string error_;
    bool ok_ = false;
};

// The outcome of an operation that yields nothing but may fail.
class IoStatus {
public:
    static IoStatus success() { return IoStatus{}; }
    static IoStatus failure(std::string message) {
        IoStatus status;
        status.error_ = std::move(message);
        status.ok_ = false;
        return status;
    }

    bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    const std::string& error() const { return error_; }

private:
    std::string error_;
    bool ok_ = true;
};

}  // namespace engine
