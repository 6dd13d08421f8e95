#pragma once

#include <wx/apptrait.h>

namespace Dravnel
{

/// The application traits: every window draws with the program's own renderer.
class DravnelTraits : public wxGUIAppTraits
{
public:
    /// A new renderer of the program's look over the toolkit's native one; the toolkit owns it.
    wxRendererNative* CreateRenderer() override;
};

} // namespace Dravnel
