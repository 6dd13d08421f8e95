#include "wxpoco/DeadlineSession.h"

#include "wxpoco/ClientTlsContext.h"
#include "wxpoco/RequestDeadline.h"

#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPSClientSession.h>
#include <Poco/URI.h>
#include <wx/log.h>
#include <wx/string.h>

namespace
{

/// A Poco client session whose every step keeps to the request's deadline: the connection
/// (TCP and TLS handshake) and each write get the time left as their time-out; once
/// connected, the socket is watched (`RequestDeadline::Watch`), which ends a read that waits
/// past the deadline. Running out throws inside the session, before a read and when a read
/// ended early, which Poco's streams turn into a failed read: an answer cut short by the
/// deadline never passes for a whole one.
template <class Session> class DeadlineSession : public Session
{
public:
    template <class... Args>
    explicit DeadlineSession(RequestDeadline& deadline, Args&&... args)
        : Session(std::forward<Args>(args)...), m_deadline(deadline)
    {
    }
    ~DeadlineSession() override { m_deadline.Unwatch(); }

protected:
    void connect(const Poco::Net::SocketAddress& address) override
    {
        const Poco::Timespan left = m_deadline.Left();
        this->setTimeout(left, left, left);
        m_deadline.Unwatch();
        Session::connect(address);
        m_deadline.Watch(this->socket().impl()->sockfd());
    }

    int write(const char* buffer, std::streamsize length) override
    {
        const Poco::Timespan left = m_deadline.Left();
        if (this->connected())
            this->socket().setSendTimeout(left);
        return Session::write(buffer, length);
    }

    int read(char* buffer, std::streamsize length) override
    {
        m_deadline.Left();
        const int count = Session::read(buffer, length);
        if (count <= 0)
            m_deadline.Left();
        return count;
    }

private:
    RequestDeadline& m_deadline;
};

} // namespace

std::unique_ptr<Poco::Net::HTTPClientSession> CreateDeadlineSession(const Poco::URI& uri, RequestDeadline& deadline)
{
    if (uri.getScheme() == "http")
        return std::make_unique<DeadlineSession<Poco::Net::HTTPClientSession>>(deadline, uri.getHost(), uri.getPort());
    if (uri.getScheme() == "https")
        return std::make_unique<DeadlineSession<Poco::Net::HTTPSClientSession>>(
            deadline, uri.getHost(), uri.getPort(), ClientTlsContext::ForHost(uri.getHost()));
    // The query stays out of the log: it can carry session values.
    wxLogError("Can't open a session for '%s': no HTTP or HTTPS address",
               wxString::FromUTF8(uri.getScheme() + "://" + uri.getAuthority() + uri.getPath()));
    return nullptr;
}
