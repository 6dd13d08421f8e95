#pragma once

#include <Poco/Net/NameValueCollection.h>
#include <wx/string.h>

namespace Dravnel::Core
{

/// The parts of one request to a monitored site that a download worker carries: the
/// address, the request parameters (in insertion order, names compared without regard to
/// case, a name may repeat) and the cookies.
struct InputThreadPartParametes
{
    InputThreadPartParametes() = default;
    virtual ~InputThreadPartParametes() = default;

    /// An absolute URL, or a URL template to be filled.
    wxString address;
    Poco::Net::NameValueCollection parameters;
    Poco::Net::NameValueCollection cookies;
};

} // namespace Dravnel::Core
