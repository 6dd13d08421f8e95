#pragma once

#include <memory>

namespace Poco
{
class URI;
}

namespace Poco::Net
{
class HTTPClientSession;
}

class RequestDeadline;

/// A new client session for the address's scheme ("http" or "https"), host and port whose
/// connection, TLS handshake, writes and reads keep to `deadline`, which must outlive it.
/// HTTPS sessions verify the server through their own `ClientTlsContext`. Null, with an
/// error log line quoting the address, for any other scheme; Poco's exceptions of making
/// the TLS context pass to the caller.
std::unique_ptr<Poco::Net::HTTPClientSession> CreateDeadlineSession(const Poco::URI& uri, RequestDeadline& deadline);
