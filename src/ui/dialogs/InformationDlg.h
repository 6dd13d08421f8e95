#pragma once

#include "ui/basedlg/BaseDlg.h"

class wxHtmlWindow;

namespace Dravnel::Core
{
class UserMessage;
}

namespace Dravnel::UI
{
namespace Controls
{
class ScrolledPanel;
class StaticText;
} // namespace Controls

/// Shows one message of the content service: its header as the title, its text as a
/// wrapped label in a small scrolled area or as an HTML page, above one "Ok" button. Ends
/// with wxID_OK, also on Escape and the close box. Main thread only.
class InformationDlg : public BaseDlg
{
public:
    InformationDlg() { Init(); }
    InformationDlg(wxWindow* parent, int id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL);

    void Init() override;
    void CreateControls() override;

    /// Plain text, wrapped at 250 pixels; hides the HTML view and refits the dialog in place.
    void SetInfoText(const wxString& text);
    /// An HTML page in the HTML view; refits the dialog in place.
    void SetInfoHtml(const wxString& html);
    /// The message's header as title and its text as plain text; the message stays the caller's.
    void SetMessage(const Core::UserMessage* message);
    /// The same with the text as HTML.
    void SetMessageHtml(const Core::UserMessage* message);

private:
    /// Applies the sizer again: minimum and size become what the content needs.
    void Refit();

    /// Owned by the window tree.
    Controls::ScrolledPanel* m_scrolled;
    /// Inside the scrolled area; owned by the window tree.
    Controls::StaticText* m_message;
    /// Hidden until HTML is set; owned by the window tree.
    wxHtmlWindow* m_html;

    wxDECLARE_DYNAMIC_CLASS(InformationDlg);
    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI
