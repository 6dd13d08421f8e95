#pragma once

#include <wx/dialog.h>

class wxHtmlLinkEvent;
class wxSimpleHtmlListBox;

namespace Dravnel::UI
{

/// The about box: the program's logo and version above a list of the libraries the
/// program is built on, each row a logo linked to the library's web site. A link goes to
/// the default browser and the box stays open. The modal-window flag of the found-offer
/// sink is raised from `Create` until the object is destroyed. Main thread only.
class AboutDlg : public wxDialog
{
public:
    /// For creation by name: no window, the flag untouched.
    AboutDlg() { Init(); }
    AboutDlg(wxWindow* parent, int id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
             const wxSize& size = wxSize(500, 270), long style = wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL);
    ~AboutDlg() override;

    void Init();
    /// False when the window cannot be made (no controls then; the flag stays raised).
    bool Create(wxWindow* parent, int id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(500, 270), long style = wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL);
    void CreateControls();
    /// Appends the library rows to the list.
    void OnInitDialog();
    /// Hands the link's address to the program's URL launcher.
    void OnHtmlLinkClicked(wxHtmlLinkEvent& event);

    /// The web sites the rows link to.
    static const char* const wxWidgetsAddress;
    static const char* const pocoAddress;

private:
    /// Owned by the window tree; null before `CreateControls`.
    wxSimpleHtmlListBox* m_libraries;

    wxDECLARE_DYNAMIC_CLASS(AboutDlg);
    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI
