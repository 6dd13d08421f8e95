/*
 * Builds the dialog in two stages. The full constructor resets the members and passes its
 * arguments to `Create`, which marks a modal window as active in the shared `Inform` object, makes
 * the window, and only then builds the controls and centres the box. `CreateControls` finishes by
 * calling `OnInitDialog`, which turns the library data into HTML rows through `LibraryRow`. A
 * click on a row's logo comes back as a wx link event, which the event table routes to
 * `OnHtmlLinkClicked`.
 */
#include "ui/aboutdlg/AboutDlg.h"

#include "addinctrl/BackGroundPanel.h"
#include "addinctrl/StaticText.h"
#include "data/Inform.h"
#include "data/StandardPaths.h"
#include "ui/basedlg/MessageFrame.h"
#include "ui/controls/UrlLauncher.h"

#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/htmllbox.h>
#include <wx/sizer.h>
#include <wx/utils.h>

namespace Dravnel::UI
{

namespace
{

// Ties the list box to its event table entry: `CreateControls` must give the list this same id, or
// link clicks never reach `OnHtmlLinkClicked`.
const int librariesId = 6001;

/// One library row: its logo linked to its web site, the spaces, and the grey caption.
wxString LibraryRow(const wxString& address, const wxString& picture, int spaces, const wxString& caption)
{
    // The picture is addressed as a file URL, which wx's HTML file system resolves
    // whatever characters the resources folder's path holds.
    const wxString source = wxFileSystem::FileNameToURL(
        wxFileName(Core::StandardPaths::GetInstance()->GetResourcesDir() + wxFileName::GetPathSeparator() + picture));
    wxString row = "<a href='" + address + "'><img src='" + source + "'></img></a>";
    // HTML folds ordinary spaces into one, so the gap is made of non-breaking ones; the wxWidgets
    // row asks for 1 and the PoCo row for 5.
    for (int i = 0; i < spaces; ++i)
        row += "&nbsp;";
    return row + "<font color=#bbbbbb>" + caption + "</font>";
}

} // namespace

const char* const AboutDlg::wxWidgetsAddress = "https://www.wxwidgets.org/";
const char* const AboutDlg::pocoAddress = "https://pocoproject.org/";

wxIMPLEMENT_DYNAMIC_CLASS(AboutDlg, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(AboutDlg, wxDialog)
    EVT_HTML_LINK_CLICKED(librariesId, AboutDlg::OnHtmlLinkClicked)
wxEND_EVENT_TABLE();
// clang-format on

AboutDlg::AboutDlg(wxWindow* parent, int id, const wxString& title, const wxPoint& pos, const wxSize& size, long style)
{
    // Must come before `Create`, which can return early and would then leave the list pointer
    // without a value.
    Init();
    Create(parent, id, title, pos, size, style);
}

AboutDlg::~AboutDlg() { Core::Inform::GetInstance()->SetModalIsActive(false); }

void AboutDlg::Init() { m_libraries = nullptr; }

bool AboutDlg::Create(wxWindow* parent, int id, const wxString& title, const wxPoint& pos, const wxSize& size,
                      long style)
{
    Core::Inform::GetInstance()->SetModalIsActive(true);
    if (!wxDialog::Create(parent, id, title, pos, size, style, "dialog"))
        return false;
    // The controls need an existing parent window, and centring comes last, once the contents are
    // in place.
    CreateControls();
    Centre(wxBOTH);
    return true;
}

void AboutDlg::CreateControls()
{
    auto* dialogSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(dialogSizer);
    auto* panel =
        new Controls::BackGroundPanel(this, wxID_ANY, wxPoint(0, 0), wxSize(500, 270),
                                      wxTAB_TRAVERSAL | wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE, "backgroundpanel");
    panel->SetArrowPosition(wxPoint(0, 55));
    panel->SetCarSize(wxSize(200, 165));
    panel->UseFatArrow(true);
    panel->UseArrow(false);
    dialogSizer->Add(panel, 2, wxEXPAND, 0);
    auto* panelSizer = new wxBoxSizer(wxVERTICAL);
    panel->SetSizer(panelSizer);

    auto* header = new wxBoxSizer(wxHORIZONTAL);
    panelSizer->Add(header, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
    header->Add(MessageFrame::CreatePicture(panel, "logo_png"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // An empty cell with proportion 1 takes up the spare width, which pushes the version label to
    // the right edge.
    header->Add(5, 5, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    header->Add(MessageFrame::CreateVersionLabel(panel), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    panelSizer->Add(MessageFrame::CreateLabel(panel, _("Third party libraries:"), 12, true), 0,
                    wxLEFT | wxRIGHT | wxTOP, 10);
    panelSizer->Add(5, 5, 0, wxALIGN_CENTER_HORIZONTAL, 0);
    m_libraries = new wxSimpleHtmlListBox(panel, librariesId, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                          wxBORDER_SIMPLE, wxDefaultValidator, "simpleHtmlListBox");
    panelSizer->Add(m_libraries, 2, wxEXPAND | wxLEFT | wxRIGHT, 10);

    // Called directly, and last, because it appends to the list made above. The rows are added
    // without clearing first, so a second call would show each library twice.
    OnInitDialog();
}

void AboutDlg::OnInitDialog()
{
    // The version the program runs with, not the one it was first written for.
    const wxVersionInfo wx = wxGetLibraryVersionInfo();
    m_libraries->Append(
        LibraryRow(wxWidgetsAddress, "rc/img/logowx.gif", 1,
                   wxString::Format("wxWidgets %d.%d.%d: ", wx.GetMajor(), wx.GetMinor(), wx.GetMicro()) +
                       _("cross-platform toolkit of the program's windows")));
    m_libraries->Append(LibraryRow(pocoAddress, "rc/img/logopoco.gif", 5,
                                   "PoCo, " + _("C++ libraries of the program's network and mail")));
}

void AboutDlg::OnHtmlLinkClicked(wxHtmlLinkEvent& event)
{
    // The result is not looked at: the box stays open either way.
    Controls::UrlLauncher::Open(event.GetLinkInfo().GetHref());
}

} // namespace Dravnel::UI
