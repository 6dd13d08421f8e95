#pragma once

#include <cstdint>
#include <wx/gdicmn.h>

namespace Dravnel::UI::Controls
{

/// The client data of the favourite event. It lives on the sender's stack for the
/// synchronous dispatch only.
struct FavoritePopUpStruct
{
    /// Screen position of the click.
    wxPoint point;
    /// The offer's id.
    uint64_t messageId = 0;
    /// The list row that shows the offer, refreshed after the change; 0 where the sender
    /// has no row.
    uint64_t lineId = 0;
};

} // namespace Dravnel::UI::Controls
