#pragma once

#include <cstdint>
#include <wx/string.h>

namespace Dravnel::Core
{

/// A message of the content service for the user: the head is the dialog's title and the
/// message its text; type and argument are kept and not acted on.
class UserMessage
{
public:
    using Type = int32_t;

    UserMessage() = default;
    UserMessage(Type type, const wxString& header, const wxString& message, const wxString& argument);

    Type GetType() const { return m_type; }
    const wxString& GetHeader() const { return m_header; }
    const wxString& GetMessage() const { return m_message; }
    const wxString& GetArgument() const { return m_argument; }

private:
    Type m_type = 0;
    wxString m_header;
    wxString m_message;
    wxString m_argument;
};

} // namespace Dravnel::Core
