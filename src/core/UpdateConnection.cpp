/*
 * Turns the update program's messages into calls on the progress display and on the shut-down and
 * disconnect actions, and answers its requests. Poke data goes through DataText first, which
 * decodes it by format, and a progress poke then goes through ProgressUnits. The display and the
 * actions are set from outside and tested before use, so a connection without them still answers.
 */
#include "core/UpdateConnection.h"

#include "contracts/ProgramVersion.h"
#include "core/ILoading.h"
#include "data/text/PageCharacters.h"

#include <cstdlib>
#include <cstring>
#include <wx/app.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/strconv.h>

namespace Dravnel::Core
{

namespace
{

/// The bytes before the first terminating zero of `unit` bytes.
size_t TextLength(const char* data, size_t size, size_t unit)
{
    // Steps in whole units, so a zero byte inside a UTF-16 character does not end the text: with
    // unit 2 the bytes 41 00 00 00 give 2, with unit 1 they give 1. With unit 2 an odd last byte
    // is left out.
    size_t length = 0;
    while (length + unit <= size)
    {
        bool zero = true;
        for (size_t i = 0; i < unit; ++i)
            zero = zero && data[length + i] == 0;
        if (zero)
            break;
        length += unit;
    }
    return length;
}

} // namespace

UpdateConnection::~UpdateConnection() = default;

wxString UpdateConnection::DataText(const void* data, size_t size, wxIPCFormat format)
{
    if (!data || size == 0 || size == wxNO_LEN)
        return wxString();
    const char* bytes = static_cast<const char*>(data);
    wxString text;
    switch (format)
    {
    case wxIPC_UTF8TEXT:
        text = wxString::FromUTF8(bytes, TextLength(bytes, size, 1));
        break;
    case wxIPC_UTF16TEXT:
        text = wxString(bytes, wxMBConvUTF16LE(), TextLength(bytes, size, 2));
        break;
    case wxIPC_TEXT:
        text = wxString(bytes, wxConvLibc, TextLength(bytes, size, 1));
        break;
    default:
        break;
    }
    // UTF-16 data may hold half of a surrogate pair, which the conversion keeps as it is: a
    // code point without a UTF-8 form, which the status line and the number's reading could
    // not convert.
    PageCharacters::ReplaceNonCharacters(text);
    return text;
}

// `12 files` gives 12, `-3` gives -3 and `abc` gives 0.
int UpdateConnection::ProgressUnits(const wxString& text) { return std::atoi(text.utf8_str()); }

bool UpdateConnection::OnExecute(const wxString&, const void*, size_t, wxIPCFormat) { return true; }

const void* UpdateConnection::OnRequest(const wxString&, const wxString& item, size_t* size, wxIPCFormat)
{
    wxString answer;
    if (item == "Width" && m_loading)
        answer = wxString::Format("%d", m_loading->GetProgressWeight());
    else if (item == "Version")
        answer = programVersion;
    else
    {
        wxLogMessage("The update program asked for \"%s\": refused.", item);
        if (size)
            *size = 0;
        return nullptr;
    }
    // Kept in the member because the returned pointer must outlive the local string. The version
    // `1.1.4b` is sent as 7 bytes.
    m_answer = answer.utf8_str();
    // The answer is 8-bit text with its terminating zero, whatever format was asked for.
    if (size)
        *size = m_answer.length() + 1;
    return m_answer.data();
}

bool UpdateConnection::OnPoke(const wxString&, const wxString& item, const void* data, size_t size, wxIPCFormat format)
{
    const wxString text = DataText(data, size, format);
    // Handled before the display is looked at, so a shut-down works without one.
    if (item == "ShutDown")
    {
        wxLogMessage("The update program asks the program to close.");
        if (m_shutDown)
            m_shutDown();
        return true;
    }
    if (!m_loading)
        return true;
    if (item == "Text")
        m_loading->SetStatusText(wxGetTranslation(text));
    else if (item == "Progress")
        m_loading->DoProgress(ProgressUnits(text));
    return true;
}

bool UpdateConnection::OnStartAdvise(const wxString&, const wxString& item)
{
    // One item is kept: a second start replaces the first, and a stop clears it whichever item it
    // names.
    m_adviseItem = item;
    return true;
}

bool UpdateConnection::OnStopAdvise(const wxString&, const wxString&)
{
    m_adviseItem.clear();
    return true;
}

bool UpdateConnection::OnDisconnect()
{
    wxLogMessage("The update program disconnected.");
    if (m_disconnected)
        m_disconnected();
    return true;
}

} // namespace Dravnel::Core
