/*
 * Shows the photos of a list one at a time, with buttons and a number box to move between them.
 * Every page change runs through the box: GotoPage writes the number there, and DoChangePage reads
 * it back, checks it, loads the photo and updates the buttons. A typed number takes the same path
 * on Enter or when the box loses the focus. SetImages needs the controls, so it comes after
 * Create.
 */
#include "ui/bigimage/BigImage.h"

#include "addinctrl/BackGroundPanel.h"
#include "addinctrl/StaticText.h"
#include "data/Inform.h"
#include "ui/artwork/Artwork.h"

#include <wx/bmpbuttn.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

namespace Dravnel::UI
{

namespace
{

const wxColour rowColour(79, 79, 81);

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(BigImage, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(BigImage, wxDialog)
    EVT_BUTTON(ID_FIRST, BigImage::OnPreviewFirstClick)
    EVT_BUTTON(ID_PREVIOUS, BigImage::OnPreviewPreviousClick)
    EVT_BUTTON(ID_NEXT, BigImage::OnPreviewNextClick)
    EVT_BUTTON(ID_LAST, BigImage::OnPreviewLastClick)
wxEND_EVENT_TABLE();
// clang-format on

BigImage::BigImage() { Init(); }

BigImage::BigImage(wxWindow* parent, int id, const wxString& title, const wxPoint& pos, const wxSize& size, long style)
{
    Init();
    Create(parent, id, title, pos, size, style);
}

BigImage::~BigImage()
{
    // The page box loses the focus when the base window destroys it, after this object's own
    // part has gone: its handler must not run then.
    if (m_pageBox)
        m_pageBox->Unbind(wxEVT_KILL_FOCUS, &BigImage::OnKillFocus, this);
    Core::Inform::GetInstance()->SetModalIsActive(false);
}

void BigImage::Init() { Core::Inform::GetInstance()->SetModalIsActive(true); }

bool BigImage::Create(wxWindow* parent, int id, const wxString& title, const wxPoint& pos, const wxSize& size,
                      long style)
{
    // Keeps command events left unhandled here from going on to the parent window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, id, title, pos, size, style, "dialog");
    CreateControls();
    if (wxSizer* sizer = GetSizer())
        sizer->SetSizeHints(this);
    // Fitting to the content may change the size with which CreateControls centred the dialog, so
    // it is centred again.
    Centre(wxBOTH);
    return true;
}

void BigImage::CreateControls()
{
    auto* dialogSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(dialogSizer);
    auto* panel =
        new Controls::BackGroundPanel(this, wxID_ANY, wxPoint(0, 0), GetClientSize(),
                                      wxBORDER_NONE | wxTAB_TRAVERSAL | wxFULL_REPAINT_ON_RESIZE, "backgroundpanel");
    panel->UseArrow(false);
    dialogSizer->Add(panel, 2, wxEXPAND, 0);
    auto* panelSizer = new wxBoxSizer(wxVERTICAL);
    panel->SetSizer(panelSizer);

    // Must exist before the buttons: CreateButton takes their parent from it. The given size lets
    // the dialog be fitted before a photo is loaded.
    m_image = new wxStaticBitmap(panel, wxID_STATIC, wxNullBitmap, wxDefaultPosition, wxSize(680, 505), wxBORDER_SIMPLE,
                                 "staticBitmap");
    panelSizer->Add(m_image, 0, wxEXPAND | wxALL, 10);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    panelSizer->Add(row, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    const int flags = wxALIGN_CENTER_VERTICAL | wxALL;
    m_first = CreateButton(ID_FIRST, "btn_tofirst_");
    row->Add(m_first, 0, flags, 5);
    row->Add(CreateButton(ID_PREVIOUS, "btn_back_"), 0, flags, 5);

    m_pageBox = new wxTextCtrl(panel, ID_PAGE, wxEmptyString, wxDefaultPosition, wxSize(35, 23), wxTE_PROCESS_ENTER,
                               wxTextValidator(wxFILTER_DIGITS), "text");
    m_pageBox->SetMaxLength(2);
    m_pageBox->SetForegroundColour(rowColour);
    // Focus events do not travel up to the dialog, so the handler is bound to the box itself.
    m_pageBox->Bind(wxEVT_KILL_FOCUS, &BigImage::OnKillFocus, this);
    m_pageBox->Bind(wxEVT_TEXT_ENTER, &BigImage::OnTextEnter, this);
    row->Add(m_pageBox, 0, flags, 5);

    m_count = new Controls::StaticText(panel, wxID_ANY, _("of 99"), wxDefaultPosition, wxSize(45, -1),
                                       wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE, "staticText");
    m_count->SetForegroundColour(rowColour);
    row->Add(m_count, 0, flags, 5);

    row->Add(CreateButton(ID_NEXT, "btn_forward_"), 0, flags, 5);
    m_last = CreateButton(ID_LAST, "btn_tolast_");
    row->Add(m_last, 0, flags, 5);

    Layout();
    Centre(wxBOTH);
}

// The two digits after the stem select the button state: "btn_back_" gives "btn_back_01" for the
// normal look and "btn_back_04" for the disabled one.
wxBitmapButton* BigImage::CreateButton(int id, const wxString& stem)
{
    auto* button = new wxBitmapButton(m_image->GetParent(), id, Artwork::GetBitmap("BigImage", stem + "01"),
                                      wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, wxDefaultValidator, "button");
    button->SetBitmapFocus(Artwork::GetBitmap("BigImage", stem + "00"));
    button->SetBitmapCurrent(Artwork::GetBitmap("BigImage", stem + "02"));
    button->SetBitmapPressed(Artwork::GetBitmap("BigImage", stem + "03"));
    button->SetBitmapDisabled(Artwork::GetBitmap("BigImage", stem + "04"));
    return button;
}

// Keeps the pointer, not a copy, so the list must outlive its use here. Null or an empty list
// gives the range 1 to 0, in which no page is valid. This loads no photo; GotoPage does.
void BigImage::SetImages(const wxArrayString* paths)
{
    m_paths = paths;
    m_firstPage = 1;
    m_lastPage = paths ? static_cast<int>(paths->GetCount()) : 0;
    m_count->SetLabel(wxString::Format(_("of %d"), m_lastPage));
}

// A page out of range is ignored, which is what stops the previous button on page 1 (it asks for
// 0) and the next button on the last page.
void BigImage::GotoPage(int page)
{
    if (!IsValidPage(page))
        return;
    SetPageNumber(page);
    DoChangePage();
}

void BigImage::OnPreviewFirstClick(wxCommandEvent&) { GotoPage(m_firstPage); }

void BigImage::OnPreviewPreviousClick(wxCommandEvent&) { GotoPage(m_currentPage - 1); }

void BigImage::OnPreviewNextClick(wxCommandEvent&) { GotoPage(m_currentPage + 1); }

void BigImage::OnPreviewLastClick(wxCommandEvent&) { GotoPage(m_lastPage); }

void BigImage::OnKillFocus(wxFocusEvent& event)
{
    if (!DoChangePage())
        SetPageNumber(m_currentPage);
    // The native control needs the event too, for its own focus handling.
    event.Skip();
}

void BigImage::OnTextEnter(wxCommandEvent&)
{
    // An invalid number stays in the box until the box loses the focus.
    DoChangePage();
}

void BigImage::SetPageNumber(int page) { m_pageBox->ChangeValue(wxString::Format("%d", page)); }

// Returns 0 for no valid page, which is free for this because pages start at 1. An empty box gives
// 0, and so does 12 when there are 9 photos.
int BigImage::GetPageNumber() const
{
    long page = 0;
    if (!m_pageBox->GetValue().ToLong(&page) || !IsValidPage(static_cast<int>(page)))
        return 0;
    return static_cast<int>(page);
}

bool BigImage::IsValidPage(int page) const { return m_firstPage <= page && page <= m_lastPage; }

bool BigImage::DoChangePage()
{
    const int page = GetPageNumber();
    if (page == 0)
        return false;
    if (page == m_currentPage)
        return true;
    // Set before loading, so an unreadable photo still counts as the current page and the buttons
    // can move past it.
    m_currentPage = page;
    if (m_paths)
    {
        const wxString& path = (*m_paths)[page - 1];
        wxImage image;
        {
            // The loader's own complaint would open a message box; the line below says it once.
            wxLogNull quiet;
            // The block ends the silence right after loading; otherwise the error line below would
            // be swallowed as well.
            image.LoadFile(path, wxBITMAP_TYPE_ANY);
        }
        if (image.IsOk())
            m_image->SetBitmap(wxBitmap(image));
        else
        {
            // An unreadable photo leaves the area empty rather than showing the previous one.
            wxLogError("BigImage: cannot read the photo '%s'.", path);
            m_image->SetBitmap(wxNullBitmap);
        }
        m_image->Refresh();
    }
    UpdateButtonState();
    return true;
}

// Previous and next are left enabled, as GotoPage checks their range. With a single photo both
// buttons set here are off.
void BigImage::UpdateButtonState()
{
    m_first->Enable(m_currentPage > m_firstPage);
    m_last->Enable(m_currentPage < m_lastPage);
}

} // namespace Dravnel::UI
