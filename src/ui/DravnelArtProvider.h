#pragma once

#include <wx/artprov.h>

namespace Dravnel
{

/// The art provider that the main frame pushes onto the toolkit's stack: it answers the
/// four option-page icons that layout files name as stock pictures, for the client
/// wxART_OTHER only, and nothing else, so that other requests go to the next provider.
class DravnelArtProvider : public wxArtProvider
{
public:
    DravnelArtProvider() = default;

protected:
    /// The requested size is not used: each icon has its own.
    wxBitmap CreateBitmap(const wxArtID& id, const wxArtClient& client, const wxSize& size) override;
};

} // namespace Dravnel
