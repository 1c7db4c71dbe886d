#pragma once

#include <string>
#include <utility>

namespace engine {

// Why an operation failed, in the caller's terms: "no object Canvas/Play", "content/x.json:
// not JSON: ...". Converts to a failed Result of any type, so `return fail("...")` needs no type.
struct Failure {
    std::string message;
};
inline Failure fail(std::string message) { return Failure{std::move(message)}; }

// The outcome of an operation that can fail with a reason: a value, or the message saying why
// there is none. Readers of outside data and the engine's modules return this instead of
// throwing, logging or filling an out-parameter; the caller decides what to log.
//
//     Result<Json> document = readJsonFile(file);
//     if (!document) log.warning(document.error());
template <typename T = void>
class Result {
public:
    Result(T value) : value_(std::move(value)), ok_(true) {}
    Result(Failure failure) : error_(std::move(failure.message)) {}
    static Result success(T value) { return Result(std::move(value)); }
    static Result failure(std::string message) { return Result(Failure{std::move(message)}); }

    bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    // Meaningful only when ok().
    const T& value() const& { return value_; }
    T& value() & { return value_; }
    T&& value() && { return std::move(value_); }
    const T& operator*() const& { return value_; }
    T& operator*() & { return value_; }
    const T* operator->() const { return &value_; }
    T* operator->() { return &value_; }
    // Empty when ok().
    const std::string& error() const { return error_; }

private:
    T value_{};
    std::string error_;
    bool ok_ = false;
};

// An operation that yields nothing but may fail. A default one is a success.
template <>
class Result<void> {
public:
    Result() = default;
    Result(Failure failure) : error_(std::move(failure.message)), ok_(false) {}
    static Result success() { return Result(); }
    static Result failure(std::string message) { return Result(Failure{std::move(message)}); }

    bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    const std::string& error() const { return error_; }

private:
    std::string error_;
    bool ok_ = true;
};

}  // namespace engine
