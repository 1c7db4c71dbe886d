#pragma once

#include <curl/curl.h>

#include <string>
#include <vector>

#include "engine/core/Result.h"

typedef struct x509_st X509;

namespace engine::net_detail {

// What a request's TLS handshake trusts: the system store, and the certificates of an extra
// file (tests name their own this way to serve https on loopback), read once so that no
// handshake reads that file.
class TlsTrust {
public:
    TlsTrust() = default;
    ~TlsTrust();
    TlsTrust(const TlsTrust&) = delete;
    TlsTrust& operator=(const TlsTrust&) = delete;

    // Every certificate of the PEM file; fails when it holds none or cannot be read, and then
    // nothing more is trusted.
    Result<> loadExtra(const std::string& file);
    bool hasExtra() const { return !extra_.empty(); }

    // Decides how the system store is read; needs libcurl initialised. Reading the whole system
    // bundle takes 30-40 ms of one handshake, two frames lost at the menu's start; where libcurl
    // also knows the store as a hashed folder of the same certificates, the handshake looks up
    // only the few it needs there.
    void chooseSystemStore();

    // Sets the handshake's trust on a transfer; false when libcurl refuses an option.
    bool applyTo(CURL* easy) const;

private:
    // libcurl's TLS set-up hook (CURLOPT_SSL_CTX_FUNCTION), with this as its data: adds the
    // extra certificates to the store that already holds the system's.
    static CURLcode addExtraToStore(CURL* curl, void* sslContext, void* self);

    std::vector<X509*> extra_;
    bool systemStoreByFolder_ = false;
};

}  // namespace engine::net_detail
