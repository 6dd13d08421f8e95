#pragma once

#include "core/authentication/ArrayUserMessage.h"
#include "core/authentication/PageRequestParam.h"

#include <memory>
#include <wx/buffer.h>
#include <wx/string.h>

class wxHTTPClient;

namespace Dravnel::Core
{

class ILoading;

/// What every command of the content service shares: the headers, the login request, the
/// session id and the messages for the user; and the running of one request on a worker
/// thread while the calling (main) thread waits in 25 ms steps and keeps the progress
/// display alive. Answers are text with result tokens and tagged values. One object serves
/// one use of the application core, one request at a time.
class Authentication
{
public:
    /// Client code (sent as "User-Agent"), content type and accept; the last two take
    /// their defaults when empty.
    struct tHeader
    {
        wxString client;
        wxString contentType;
        wxString accept;
    };

    /// The open and close tag of a tagged value, written in full ("<session>", "</session>").
    struct ParamSign
    {
        wxString open;
        wxString close;
    };

    Authentication() = default;
    virtual ~Authentication() = default;
    Authentication(const Authentication&) = delete;
    Authentication& operator=(const Authentication&) = delete;

    /// Sends the login request; true when the answer holds "SUCCESS_TRANSACTION" and a
    /// `<session>` value, which becomes the session id. `answer` (may be null) receives the
    /// answer text whenever the request succeeded.
    virtual bool Authenticate(wxString* answer);
    /// Runs the request on a fresh client of its own; true when a body was read.
    virtual bool GetPageFromInet(const PageRequestParam& request, wxMemoryBuffer& answer);
    /// The same with the body decoded as UTF-8 (invalid UTF-8 gives an empty text).
    virtual bool GetPageFromInet(const PageRequestParam& request, wxString& answer);
    /// Prepares a long-lived client for `url`; false, logged, for a malformed address.
    virtual bool Connect(const wxString& url, wxHTTPClient* client);

    /// Runs the request on `client`, whose session the caller has opened.
    bool GetPageFromInet(wxHTTPClient* client, const PageRequestParam& request, wxMemoryBuffer& answer);

    void SetHeaderClient(const wxString& client) { m_header.client = client; }
    void SetAuthenticateParam(const PageRequestParam& request) { m_authenticateParam = request; }
    /// The progress display, not owned; null for none. Called only from the waiting thread.
    void SetNotify(ILoading* loading) { m_loading = loading; }
    ArrayUserMessage& GetUserMessages() { return m_userMessages; }
    const wxString& GetSessionId() const { return m_sessionId; }

    /// Puts the three headers on a client; also tells it that request queries are
    /// form-encoded already. Called on the request's worker thread.
    void InitHeader(wxHTTPClient* client) const;

    /// The text between the first `tags.open` and the next `tags.close` (the rest of the
    /// text when no close tag follows). False when the open tag is missing or the value is
    /// empty; `value` then keeps what it held.
    static bool FetchSignValue(const wxString& text, const ParamSign& tags, wxString& value);
    /// Gives every HTTP request started from now on the overall time-out of the setting
    /// "RequestTimeout" of class "Core", in seconds; a missing or non-positive value keeps
    /// the built-in default (logged). For the start-up and for a change of the settings.
    static void ApplyRequestTimeout();
    /// FetchSignValue for the element `name` ("<name>" and "</name>").
    static bool FetchSignValue(const wxString& text, const wxString& name, wxString& value);
    /// A new message from the `<tid>`, `<head>`, `<msg>` and `<arg>` values of the text.
    static std::unique_ptr<UserMessage> GetUserMessage(const wxString& text);

protected:
    PageRequestParam& AuthenticateParam() { return m_authenticateParam; }
    ILoading* GetNotify() const { return m_loading; }
    /// Lets the progress display repaint, when there is one.
    void UpdateNotify() const;

private:
    tHeader m_header;
    PageRequestParam m_authenticateParam;
    wxString m_sessionId;
    ILoading* m_loading = nullptr;
    ArrayUserMessage m_userMessages;
};

} // namespace Dravnel::Core
