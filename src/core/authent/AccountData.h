#pragma once

#include <wx/string.h>

namespace Dravnel::Core
{

/// The account values the program keeps between runs. Secret: never written to the
/// settings file or the log.
struct AccountData
{
    wxString email;
    /// Sent as "k1uch2".
    wxString firstCredential;
    /// Sent as "k1uch1".
    wxString secondCredential;
    /// The session token of the last confirmed login ("dedozizir").
    wxString token;
};

} // namespace Dravnel::Core
