#include "engine/net/TlsTrust.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <filesystem>

#include "engine/io/FileIo.h"

namespace engine::net_detail {

namespace {
// A file of trusted certificates is a few kilobytes; the whole system bundle is about 200.
constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;
}  // namespace

TlsTrust::~TlsTrust() {
    for (X509* certificate : extra_) X509_free(certificate);
}

Result<> TlsTrust::loadExtra(const std::string& file) {
    Result<std::string> text = readTextFile(file, kMaxFileBytes);
    if (!text) return fail(text.error());
    BIO* bio = BIO_new_mem_buf(text.value().data(), static_cast<int>(text.value().size()));
    if (!bio) return fail("out of memory");
    while (X509* certificate = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) extra_.push_back(certificate);
    BIO_free(bio);
    // The loop ends on the error "no start line" at the end of the text; it is not a fault.
    ERR_clear_error();
    if (extra_.empty()) return fail("no PEM certificate in " + file);
    return {};
}

void TlsTrust::chooseSystemStore() {
    CURL* probe = curl_easy_init();
    if (!probe) return;
    char* folder = nullptr;
    curl_easy_getinfo(probe, CURLINFO_CAPATH, &folder);
    std::error_code ignored;
    systemStoreByFolder_ = folder && *folder && std::filesystem::is_directory(folder, ignored);
    curl_easy_cleanup(probe);
}

bool TlsTrust::applyTo(CURL* easy) const {
    bool ok = true;
    // Without the bundle file the store is libcurl's default folder alone.
    if (systemStoreByFolder_) ok = curl_easy_setopt(easy, CURLOPT_CAINFO, static_cast<const char*>(nullptr)) == CURLE_OK;
    if (hasExtra()) {
        ok = ok && curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &TlsTrust::addExtraToStore) == CURLE_OK &&
             curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, static_cast<void*>(const_cast<TlsTrust*>(this))) == CURLE_OK;
    }
    return ok;
}

CURLcode TlsTrust::addExtraToStore(CURL* /*curl*/, void* sslContext, void* self) {
    auto* trust = static_cast<TlsTrust*>(self);
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
    if (!store) return CURLE_SSL_CERTPROBLEM;
    // The store may be shared between connections and already hold them: a repeat is ignored.
    for (X509* certificate : trust->extra_) X509_STORE_add_cert(store, certificate);
    ERR_clear_error();
    return CURLE_OK;
}

}  // namespace engine::net_detail
