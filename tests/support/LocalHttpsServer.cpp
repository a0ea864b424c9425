/*
 * Makes a throwaway certificate chain on disk and serves HTTPS with it from a background thread.
 * The constructor writes the PEM files first, because the httplib server is built from their
 * paths. Start binds before it spawns the thread, so the port is known when it returns. Stop wakes
 * handlers parked in Hold, then ends the server and joins its thread; the destructor runs it
 * before deleting the folder.
 */
#include "tests/support/LocalHttpsServer.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

namespace {

namespace fs = std::filesystem;

// The context names both certificates because key identifiers are worked out from them: "keyid"
// copies the issuer's subject key identifier, so the issuer must already carry one.
void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    if (X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value)) {
        X509_add_ext(cert, ext, -1);
        X509_EXTENSION_free(ext);
    }
}

X509* NewCertificate(EVP_PKEY* key, const char* commonName, long serial) {
    X509* cert = X509_new();
    // Version numbers count from zero: 2 means X.509 v3, which extensions need.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    return cert;
}

void WritePem(const fs::path& path, X509* cert, EVP_PKEY* key) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    if (cert) PEM_write_X509(f, cert);
    if (key) PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(f);
}

// An authority, and a server certificate for 127.0.0.1 that it signed.
void WriteCertificates(const fs::path& folder) {
    EVP_PKEY* caKey = EVP_EC_gen("P-256");
    X509* ca = NewCertificate(caKey, "Test loopback authority", 1);
    X509_set_issuer_name(ca, X509_get_subject_name(ca));
    AddExtension(ca, ca, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(ca, ca, NID_key_usage, "critical,keyCertSign,cRLSign");
    AddExtension(ca, ca, NID_subject_key_identifier, "hash");
    // Signed last, since the signature covers the names, dates and extensions set before it.
    X509_sign(ca, caKey, EVP_sha256());

    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = NewCertificate(key, "127.0.0.1", 2);
    X509_set_issuer_name(cert, X509_get_subject_name(ca));
    AddExtension(cert, ca, NID_basic_constraints, "CA:FALSE");
    AddExtension(cert, ca, NID_subject_alt_name, "IP:127.0.0.1");
    AddExtension(cert, ca, NID_authority_key_identifier, "keyid");
    X509_sign(cert, caKey, EVP_sha256());

    WritePem(folder / "ca.pem", ca, nullptr);
    WritePem(folder / "cert.pem", cert, nullptr);
    WritePem(folder / "key.pem", nullptr, key);
    X509_free(cert);
    EVP_PKEY_free(key);
    X509_free(ca);
    EVP_PKEY_free(caKey);
}

}  // namespace

LocalHttpsServer::LocalHttpsServer() {
    // The process id separates test processes and the counter separates servers inside one, whose
    // first folder ends in "-1".
    static std::atomic<int> count{0};
    _folder = fs::temp_directory_path() / ("https-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
    fs::remove_all(_folder);
    fs::create_directories(_folder);
    WriteCertificates(_folder);
    _server = std::make_unique<httplib::SSLServer>((_folder / "cert.pem").c_str(), (_folder / "key.pem").c_str());
}

LocalHttpsServer::~LocalHttpsServer() {
    Stop();
    std::error_code ec;
    fs::remove_all(_folder, ec);
}

void LocalHttpsServer::Start() {
    _server->set_keep_alive_timeout(1);
    _port = _server->bind_to_any_port("127.0.0.1");
    _thread = std::thread([this] { _server->listen_after_bind(); });
    while (!_server->is_running()) std::this_thread::yield();
}

void LocalHttpsServer::Stop() {
    {
        // The flag changes under the mutex, so a handler between its test and its sleep in Hold
        // cannot miss the wake-up.
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    // Must come before the join: a handler still waiting in Hold would keep the server thread from
    // ending.
    _released.notify_all();
    if (_thread.joinable()) {
        _server->stop();
        _thread.join();
    }
}

std::string LocalHttpsServer::Url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(_port) + path;
}

void LocalHttpsServer::Hold() {
    std::unique_lock lock(_mutex);
    // The predicate absorbs spurious wake-ups and lets a Hold made after Stop return at once.
    _released.wait(lock, [this] { return _stopping; });
}
