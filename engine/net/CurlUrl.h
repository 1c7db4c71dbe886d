#pragma once

#include <curl/curl.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine::net_detail {

// An address as libcurl parses it; the same handle is handed to the transfer, so what was
// checked is exactly what is fetched.
class CurlUrl {
public:
    CurlUrl() : handle_(curl_url()) {}
    ~CurlUrl() { curl_url_cleanup(handle_); }
    CurlUrl(CurlUrl&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    CurlUrl& operator=(CurlUrl&& other) noexcept {
        std::swap(handle_, other.handle_);
        return *this;
    }
    CurlUrl(const CurlUrl&) = delete;
    CurlUrl& operator=(const CurlUrl&) = delete;

    // False for anything but an absolute address of a scheme libcurl knows.
    bool parse(std::string_view text);
    // The part, or nothing when the address has none.
    std::optional<std::string> part(CURLUPart which) const;
    bool setPart(CURLUPart which, const char* value);
    CURLU* handle() const { return handle_; }

private:
    CURLU* handle_;
};

// The outcome of checking an address for a fetch.
struct FetchTarget {
    CurlUrl url;
    bool loopback = false;  // a literal loopback host: plain http allowed, no proxy
    std::string whyNot;     // empty when the address may be fetched
};
FetchTarget checkFetchTarget(std::string_view text);

}  // namespace engine::net_detail
