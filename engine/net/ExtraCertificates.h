#pragma once

#include <string>
#include <vector>

typedef struct x509_st X509;

namespace engine::net_detail {

// Certificates trusted besides the system store, read once from a PEM file so that no TLS
// handshake reads the disk. Tests name their own certificate this way to serve https locally.
class ExtraCertificates {
public:
    ExtraCertificates() = default;
    ~ExtraCertificates();
    ExtraCertificates(const ExtraCertificates&) = delete;
    ExtraCertificates& operator=(const ExtraCertificates&) = delete;

    // Every certificate of the file; empty (with `error` set) when it holds none or cannot be read.
    bool load(const std::string& file, std::string& error);
    bool empty() const { return certificates_.empty(); }
    std::size_t size() const { return certificates_.size(); }

    // libcurl's TLS set-up hook (CURLOPT_SSL_CTX_FUNCTION) with this as its data: adds the
    // certificates to the store that already holds the system's.
    static int addToStore(void* curl, void* sslContext, void* self);

private:
    std::vector<X509*> certificates_;
};

}  // namespace engine::net_detail
