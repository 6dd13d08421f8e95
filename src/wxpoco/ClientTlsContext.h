#pragma once

#include <Poco/Net/Context.h>
#include <string>

/// The trust settings every TLS client of the program shares (the HTTPS client, the update
/// downloader, the SMTP mailer), and the contexts made from them: each connection gets a
/// context of its own, so that no client changes what another one trusts, and Poco's
/// process-wide default client context is never used or replaced.
///
/// A context made by `ForHost` verifies the peer's chain against the trusted authorities
/// and accepts only a certificate issued for that host, loopback addresses included (a
/// name in the certificate for a host name, an IP address entry for an address).
/// Thread-safe; `SetAuthorities` belongs to start-up and to test set-up.
class ClientTlsContext
{
public:
    /// Trusts the authorities of the PEM file `caFile` besides the system's; empty (the
    /// default) trusts the system's authorities alone. Contexts made from then on share one
    /// reading of them.
    static void SetAuthorities(const std::string& caFile);
    static std::string GetAuthorities();

    /// A new client context that accepts only a certificate for `host`; throws Poco's
    /// exceptions like the Context constructor does.
    static Poco::Net::Context::Ptr ForHost(const std::string& host);
};
