#include "wxpoco/ClientTlsContext.h"

#include <Poco/File.h>
#include <Poco/Net/IPAddress.h>
#include <Poco/Net/SSLException.h>
#include <Poco/Net/Utility.h>
#include <memory>
#include <mutex>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

namespace
{

const char* const CipherList = "ALL:!ADH:!LOW:!EXP:!MD5:@STRENGTH";
constexpr int VerificationDepth = 9;

struct StoreFree
{
    void operator()(X509_STORE* store) const { X509_STORE_free(store); }
};
using Store = std::unique_ptr<X509_STORE, StoreFree>;

std::mutex g_lock;
std::string g_caFile;
/// The authorities of `g_caFile` and the system's, read when a context first needs them
/// and shared by every context made until the file changes: reading the system's bundle
/// (well over a hundred certificates) costs several times what the rest of a connection
/// does, and each context would otherwise read it again. Contexts only look certificates
/// up in it, which OpenSSL allows from any thread. Not freed at exit: OpenSSL's own
/// clean-up at exit runs before the destructors of statics made earlier than it.
X509_STORE* g_store = nullptr;

Store ReadAuthorities(const std::string& caFile)
{
    Store store(X509_STORE_new());
    if (!store)
        throw Poco::Net::SSLContextException("Cannot create a certificate store", Poco::Net::Utility::getLastError());
    if (!caFile.empty())
    {
        const bool folder = Poco::File(caFile).isDirectory();
        if (X509_STORE_load_locations(store.get(), folder ? nullptr : caFile.c_str(),
                                      folder ? caFile.c_str() : nullptr) != 1)
            throw Poco::Net::SSLContextException("Cannot load CA file/directory at " + caFile,
                                                 Poco::Net::Utility::getLastError());
    }
    if (X509_STORE_set_default_paths(store.get()) != 1)
        throw Poco::Net::SSLContextException("Cannot load default CA certificates", Poco::Net::Utility::getLastError());
    return store;
}

/// The shared authorities, with a reference of the caller's own.
X509_STORE* SharedAuthorities()
{
    std::lock_guard<std::mutex> lock(g_lock);
    if (!g_store)
        g_store = ReadAuthorities(g_caFile).release();
    X509_STORE_up_ref(g_store);
    return g_store;
}

} // namespace

void ClientTlsContext::SetAuthorities(const std::string& caFile)
{
    std::lock_guard<std::mutex> lock(g_lock);
    if (caFile == g_caFile)
        return;
    g_caFile = caFile;
    // Contexts made before keep the authorities they were made with: each holds a reference.
    X509_STORE_free(g_store);
    g_store = nullptr;
}

std::string ClientTlsContext::GetAuthorities()
{
    std::lock_guard<std::mutex> lock(g_lock);
    return g_caFile;
}

Poco::Net::Context::Ptr ClientTlsContext::ForHost(const std::string& host)
{
    if (host.empty())
        throw Poco::Net::SSLContextException("No host name to check the certificate against");
    Poco::Net::Context::Ptr context =
        new Poco::Net::Context(Poco::Net::Context::CLIENT_USE, "", "", "", Poco::Net::Context::VERIFY_RELAXED,
                               VerificationDepth, false, CipherList);
    // The system's authorities always, and the installation's own file besides them. The
    // context takes over the reference.
    SSL_CTX_set_cert_store(context->sslContext(), SharedAuthorities());
    // OpenSSL checks the name during the handshake, for every host. Poco's own check after
    // the handshake is turned off: in relaxed mode it skips loopback addresses, and for a
    // name that does not match it falls back to DNS look-ups of the certificate's names.
    context->enableExtendedCertificateVerification(false);
    X509_VERIFY_PARAM* param = SSL_CTX_get0_param(context->sslContext());
    Poco::Net::IPAddress address;
    const int set = Poco::Net::IPAddress::tryParse(host, address)
                        ? X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str())
                        : X509_VERIFY_PARAM_set1_host(param, host.c_str(), host.size());
    if (set != 1)
        throw Poco::Net::SSLContextException("Can't set the expected certificate name", host);
    X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    return context;
}
