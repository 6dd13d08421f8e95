#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

namespace Dravnel::Core
{

/// A call request: the client data of the call event. It lives on the sender's stack for
/// the synchronous dispatch only; a receiver that opens the call popup copies it first.
struct CallPopUpStruct
{
    /// Screen position of the click; every sender sets it.
    wxPoint point;
    /// All numbers of the offer or contact, joined with ",".
    wxString phones;
    /// Two-letter country code that completes numbers without an international prefix;
    /// may be empty.
    wxString country;
};

} // namespace Dravnel::Core
