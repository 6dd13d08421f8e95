#include "core/authentication/PageFromInetThread.h"

#include "core/authentication/Authentication.h"
#include "core/authentication/PageRequestParam.h"
#include "wxpoco/wxHTTPClient.h"

#include <memory>
#include <wx/buffer.h>
#include <wx/log.h>

namespace Dravnel::Core
{

namespace
{

constexpr int Tries = 2;

} // namespace

PageFromInetThread::PageFromInetThread(Authentication* owner, const InputParams& params)
    : wxThread(wxTHREAD_JOINABLE), m_owner(owner), m_params(params)
{
}

wxThread::ExitCode PageFromInetThread::Entry()
{
    m_owner->InitHeader(m_params.client);
    const PageRequestParam& request = *m_params.request;
    for (int attempt = 0; attempt < Tries; ++attempt)
    {
        std::unique_ptr<wxPocoInputStream> stream =
            m_params.client->GetStream(request.GetURL(), request.GetPostedData());
        if (!stream)
        {
            wxLogError("Can't get data from server - %s\n", request.GetPage());
            *m_params.result = false;
            // A second try would wait out a whole deadline more, or run after a cancel.
            if (m_params.client->IsOutOfTime())
                break;
            continue;
        }
        wxMemoryBuffer& answer = *m_params.answer;
        // A connection lost in the middle of the body, the deadline and the size limit
        // must not pass for a whole answer.
        *m_params.result = wxHTTPClient::CopyBody(*stream, request.GetPage(),
                                                  [&answer](const char* data, size_t count)
                                                  {
                                                      answer.AppendData(data, count);
                                                      return true;
                                                  });
        if (!*m_params.result)
            wxLogError("Reading the answer of '%s' failed", request.GetPage());
        break;
    }
    m_params.done->store(true, std::memory_order_release);
    return nullptr;
}

} // namespace Dravnel::Core
