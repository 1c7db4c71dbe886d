#include "engine/net/ExtraCertificates.h"

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include "engine/io/FileIo.h"

namespace engine::net_detail {

namespace {
// A file of trusted certificates is a few kilobytes; the whole system bundle is about 200.
constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;
}  // namespace

ExtraCertificates::~ExtraCertificates() {
    for (X509* certificate : certificates_) X509_free(certificate);
}

bool ExtraCertificates::load(const std::string& file, std::string& error) {
    IoResult<std::string> text = readTextFile(file, kMaxFileBytes);
    if (!text) {
        error = text.error();
        return false;
    }
    BIO* bio = BIO_new_mem_buf(text.value().data(), static_cast<int>(text.value().size()));
    if (!bio) {
        error = "out of memory";
        return false;
    }
    while (X509* certificate = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) certificates_.push_back(certificate);
    BIO_free(bio);
    // The loop ends on the error "no start line" at the end of the text; it is not a fault.
    ERR_clear_error();
    if (certificates_.empty()) {
        error = "no PEM certificate in " + file;
        return false;
    }
    return true;
}

int ExtraCertificates::addToStore(void* /*curl*/, void* sslContext, void* self) {
    auto* extra = static_cast<ExtraCertificates*>(self);
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
    if (!store) return CURLE_SSL_CERTPROBLEM;
    // The store may be shared between connections and already hold them: a repeat is ignored.
    for (X509* certificate : extra->certificates_) X509_STORE_add_cert(store, certificate);
    ERR_clear_error();
    return CURLE_OK;
}

}  // namespace engine::net_detail
