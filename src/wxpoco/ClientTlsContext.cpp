#include "wxpoco/ClientTlsContext.h"

#include <Poco/Net/IPAddress.h>
#include <Poco/Net/SSLException.h>
#include <mutex>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

namespace
{

const char* const CipherList = "ALL:!ADH:!LOW:!EXP:!MD5:@STRENGTH";
constexpr int VerificationDepth = 9;

std::mutex g_lock;
std::string g_caFile;

} // namespace

void ClientTlsContext::SetAuthorities(const std::string& caFile)
{
    std::lock_guard<std::mutex> lock(g_lock);
    g_caFile = caFile;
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
    const std::string caFile = GetAuthorities();
    // The system's authorities always, and the installation's own file besides them.
    Poco::Net::Context::Ptr context =
        new Poco::Net::Context(Poco::Net::Context::CLIENT_USE, "", "", caFile, Poco::Net::Context::VERIFY_RELAXED,
                               VerificationDepth, true, CipherList);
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
