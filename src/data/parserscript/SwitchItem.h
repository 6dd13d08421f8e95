#pragma once

#include <wx/string.h>

namespace Dravnel::Core
{

/// One case of a switch command: an item equal to the key becomes the value.
struct SwitchItem
{
    wxString key;
    wxString value;
};

} // namespace Dravnel::Core
