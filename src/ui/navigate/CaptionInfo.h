#pragma once

class wxBitmap;
class wxString;

namespace Dravnel::UI
{

/// The payload of `Controls::wxEVT_SHOW_PANE_EVENT`: a caption for the main frame's central
/// pane. Both pointers are borrowed and valid only while the event is processed.
struct CaptionInfo
{
    const wxString* text = nullptr;
    wxBitmap* bitmap = nullptr;
};

} // namespace Dravnel::UI
