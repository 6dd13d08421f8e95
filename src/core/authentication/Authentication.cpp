/*
 * Sends requests to the content service and reads tagged values out of its text answers. The three
 * GetPageFromInet overloads build on one another: the text one collects bytes through the byte
 * one, which opens a session on a fresh client and hands it to the one that runs the worker
 * thread. Authenticate takes the same path and keeps the session id found in the answer.
 */
#include "core/authentication/Authentication.h"

#include "configuration/FieldInfo.h"
#include "configuration/Settings.h"
#include "core/ILoading.h"
#include "core/authentication/PageFromInetThread.h"
#include "core/authentication/ProtocolConstants.h"
#include "core/authentication/UserMessage.h"
#include "wxpoco/RequestDeadline.h"
#include "wxpoco/wxHTTPClient.h"

#include <atomic>
#include <cstdlib>
#include <wx/log.h>
#include <wx/utils.h>

namespace Dravnel::Core
{

namespace
{

constexpr unsigned long WaitStepMs = 25;
constexpr size_t AnswerReserve = 1024;

} // namespace

void Authentication::InitHeader(wxHTTPClient* client) const
{
    client->SetHeader("Accept", m_header.accept.empty() ? wxString("*/*") : m_header.accept);
    client->SetHeader("User-Agent", m_header.client);
    client->SetHeader("Content-Type", m_header.contentType.empty() ? wxString("application/x-www-form-urlencoded")
                                                                   : m_header.contentType);
    client->KeepQueryEncoding();
}

void Authentication::UpdateNotify() const
{
    if (m_loading)
        m_loading->Update();
}

bool Authentication::GetPageFromInet(wxHTTPClient* client, const PageRequestParam& request, wxMemoryBuffer& answer)
{
    std::atomic<bool> done{false};
    bool result = false;
    // The thread works through pointers to this call's locals and to the caller's client, request
    // and buffer. They must stay alive until it has ended, so no return may come between a
    // successful Run and Wait.
    PageFromInetThread thread(this, InputParams{client, &request, &answer, &done, &result});
    if (thread.Create() != wxTHREAD_NO_ERROR)
    {
        wxLogError("Can't create the thread!");
        return false;
    }
    if (thread.Run() != wxTHREAD_NO_ERROR)
    {
        wxLogError("Can't run the thread!");
        return false;
    }
    // Polled rather than joined at once, so that the display repaints while the request runs.
    while (!done.load(std::memory_order_acquire))
    {
        UpdateNotify();
        wxMilliSleep(WaitStepMs);
    }
    // The body has returned; wx's own end of the thread (its per-thread tables) has not
    // necessarily. Joining it orders that before whatever the caller does next, the end of the
    // process included.
    thread.Wait(wxTHREAD_WAIT_BLOCK);
    // The join has ordered the thread's writes before this read, so a plain bool is enough for the
    // result.
    return result;
}

bool Authentication::GetPageFromInet(const PageRequestParam& request, wxMemoryBuffer& answer)
{
    wxHTTPClient client;
    if (!client.InitSession(request.GetPage()))
        return false;
    return GetPageFromInet(&client, request, answer);
}

bool Authentication::GetPageFromInet(const PageRequestParam& request, wxString& answer)
{
    wxMemoryBuffer bytes(AnswerReserve);
    if (!GetPageFromInet(request, bytes))
        return false;
    // The explicit length is needed because the buffer holds raw bytes without a terminating NUL.
    answer = wxString::FromUTF8(static_cast<const char*>(bytes.GetData()), bytes.GetDataLen());
    return true;
}

bool Authentication::Connect(const wxString& url, wxHTTPClient* client)
{
    InitHeader(client);
    return client->InitSession(url);
}

bool Authentication::Authenticate(wxString* answer)
{
    wxString text;
    if (!GetPageFromInet(m_authenticateParam, text))
        return false;
    // Copied before the result token is tested, so that the caller also gets the text of a
    // refusal.
    if (answer)
        *answer = text;
    if (!text.Contains(tcsResponseOk))
        return false;
    return FetchSignValue(text, "session", m_sessionId);
}

void Authentication::ApplyRequestTimeout()
{
    Configuration::FieldInfo* field = Configuration::Settings::GetInstance()->GetField("Core", "RequestTimeout");
    // A missing field and one of another type both count as 0 and so share the path of a setting
    // such as 0 or -5.
    const long seconds = field && field->GetValue().GetType() == "long" ? field->GetValue().GetLong() : 0;
    if (seconds <= 0)
    {
        wxLogError("The request time-out '%s' is no number of seconds; %d s apply",
                   field ? field->GetValue().MakeString() : wxString("(missing)"),
                   RequestDeadline::DefaultTimeoutSeconds);
        // Set explicitly because an earlier call may have left another time-out in force.
        RequestDeadline::SetDefaultTimeout(Poco::Timespan(RequestDeadline::DefaultTimeoutSeconds, 0));
        return;
    }
    RequestDeadline::SetDefaultTimeout(Poco::Timespan(seconds, 0));
}

bool Authentication::FetchSignValue(const wxString& text, const ParamSign& tags, wxString& value)
{
    const size_t open = text.find(tags.open);
    if (open == wxString::npos)
        return false;
    // With the open tag at 0 and 9 characters long and the value "ab12", start is 9, the close tag
    // is found at 13 and Mid takes 13 - 9 = 4 characters.
    const size_t start = open + tags.open.length();
    const size_t close = text.find(tags.close, start);
    if (close == wxString::npos)
    {
        value = text.Mid(start);
        return true;
    }
    if (close == start)
        return false;
    value = text.Mid(start, close - start);
    return true;
}

bool Authentication::FetchSignValue(const wxString& text, const wxString& name, wxString& value)
{
    return FetchSignValue(text, ParamSign{"<" + name + ">", "</" + name + ">"}, value);
}

std::unique_ptr<UserMessage> Authentication::GetUserMessage(const wxString& text)
{
    // A missing tag leaves its string empty and is no error; an empty or non-numeric tid reads as
    // 0 in atoi, and that becomes the message type.
    wxString type, head, message, argument;
    FetchSignValue(text, "tid", type);
    FetchSignValue(text, "head", head);
    FetchSignValue(text, "msg", message);
    FetchSignValue(text, "arg", argument);
    return std::make_unique<UserMessage>(static_cast<UserMessage::Type>(std::atoi(type.utf8_str())), head, message,
                                         argument);
}

} // namespace Dravnel::Core
