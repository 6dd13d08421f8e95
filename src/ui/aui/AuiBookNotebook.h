#pragma once

#include <wx/aui/auibook.h>

namespace Dravnel::UI
{

/// The notebook of the offer, contacts and wizard screens. With the style bit
/// AuiBookTabArt::MaximizeButtonStyle (0x4000) every one of its tab controls carries the
/// maximise/restore button (id 102) as its rightmost button; without it none does. A click
/// on that button reaches the notebook's parent (the owning screen) as a
/// wxEVT_AUINOTEBOOK_BUTTON event with the notebook's id and the button id as its integer;
/// the screen maximises or restores its pane and tells the art. Main thread only.
class AuiBookNotebook : public wxAuiNotebook
{
public:
    AuiBookNotebook() = default;
    AuiBookNotebook(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize, long style = wxAUI_NB_DEFAULT_STYLE);

    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxAUI_NB_DEFAULT_STYLE);

    /// The toolkit resets the tab controls' buttons with their flags: puts 102 back after.
    void SetWindowStyleFlag(long style) override;
    /// Adds or removes button 102 on every tab control, by the style; it goes last, so
    /// that it stands rightmost.
    void UpdateMaximizeButtons();

protected:
    /// Tab controls are made inside the toolkit's notebook whenever a page needs one (the
    /// first page, a split, a drag to a new place); each gets its buttons from its flags
    /// right after. Every new child is therefore looked at once the toolkit is done with it.
    void AddChild(wxWindowBase* child) override;

private:
    void OnTabButton(wxAuiNotebookEvent& event);
};

} // namespace Dravnel::UI
