/*
 * Shows offers as a paged print preview beside a list in which they are ticked on and off.
 * FillScreen makes sure there is an offer, sets the starting price and prepares the list;
 * UpdateScreen then turns the current state into HTML and puts a new preview on the canvas. A
 * later change of a tick or of the popup's settings leads to UpdateScreen again, so a preview is
 * replaced and not edited. The screen owns the preview, the popup and the offers in m_catalogs.
 * Its settings are read into members by Create and written back by the destructor.
 */
#include "ui/screens/printscreen/PrintScreen.h"

#include "addinctrl/BackGroundPanel.h"
#include "addinctrl/StaticText.h"
#include "configuration/FieldInfo.h"
#include "configuration/Settings.h"
#include "data/CatalogItem.h"
#include "data/ExchangeRateInfo.h"
#include "data/MeasureUI.h"
#include "ui/artwork/Artwork.h"
#include "ui/controls/PritnCheckListBox.h"
#include "ui/popups/PrintSettingsPopup.h"
#include "ui/screens/printscreen/PreviewCanvas.h"
#include "ui/screens/printscreen/PrintPageMaxCtrl.h"
#include "ui/screens/printscreen/PrintPageTextCtrl.h"

#include <algorithm>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/cmndata.h>
#include <wx/html/htmprint.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/prntbase.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbmp.h>

namespace Dravnel::UI
{

namespace
{

// These ids tie the buttons and the slider to the event table. 8 is left out because
// PrintPageTextCtrl gives it to itself on the same panel, so a new id has to avoid it too.
enum ControlId
{
    ID_PREVIEW_NEXT = 2,
    ID_PREVIEW_PREVIOUS = 3,
    ID_ZOOM_SLIDER = 5,
    ID_PREVIEW_FIRST = 6,
    ID_PREVIEW_LAST = 7,
    ID_ZOOM_IN = 9,
    ID_ZOOM_OUT = 10
};

/// Below this width the page bar drops its four outer buttons.
constexpr int kNarrowWidth = 650;

const char* const kSettingsClass = "PrintScreen";

const wxColour kLabelColour(79, 79, 81);

// Callers test the result for null and then leave the setting alone, both when loading and when
// saving.
Configuration::FieldInfo* Field(const char* name)
{
    return Configuration::Settings::GetInstance()->GetField(kSettingsClass, name);
}

wxFont BoldFont() { return wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD); }

} // namespace

// Shared by all print screens: the Init of the first one fills it and later ones find it filled.
wxString PrintScreen::m_template;

wxIMPLEMENT_DYNAMIC_CLASS(PrintScreen, wxScreen);

// clang-format off
wxBEGIN_EVENT_TABLE(PrintScreen, wxScreen)
    EVT_BUTTON(ID_PREVIEW_FIRST, PrintScreen::OnPreviewFirstClick)
    EVT_BUTTON(ID_PREVIEW_PREVIOUS, PrintScreen::OnPreviewPreviousClick)
    EVT_BUTTON(ID_PREVIEW_NEXT, PrintScreen::OnPreviewNextClick)
    EVT_BUTTON(ID_PREVIEW_LAST, PrintScreen::OnPreviewLastClick)
    EVT_BUTTON(ID_ZOOM_OUT, PrintScreen::OnZoomOutClick)
    EVT_BUTTON(ID_ZOOM_IN, PrintScreen::OnZoomInClick)
    EVT_COMMAND_SCROLL(ID_ZOOM_SLIDER, PrintScreen::OnZoomScroll)
    EVT_UPDATE_UI(ID_PREVIEW_PREVIOUS, PrintScreen::OnUpdatePreviousButton)
    EVT_UPDATE_UI(ID_PREVIEW_NEXT, PrintScreen::OnUpdateNextButton)
    EVT_UPDATE_UI(ID_PREVIEW_FIRST, PrintScreen::OnUpdateFirstButton)
    EVT_UPDATE_UI(ID_PREVIEW_LAST, PrintScreen::OnUpdateLastButton)
    EVT_UPDATE_UI(ID_ZOOM_IN, PrintScreen::OnUpdateZoomInButton)
    EVT_UPDATE_UI(ID_ZOOM_OUT, PrintScreen::OnUpdateZoomOutButton)
    EVT_BUTTON(wxID_OK, PrintScreen::OnOk)
    EVT_BUTTON(wxID_CANCEL, PrintScreen::OnCancel)
    EVT_CHECKLISTBOX(wxID_ANY, PrintScreen::OnCheckListBox)
    EVT_LISTBOX(wxID_ANY, PrintScreen::OnSelected)
    EVT_SIZE(PrintScreen::OnSize)
    EVT_CHAR(PrintScreen::OnChar)
wxEND_EVENT_TABLE();
// clang-format on

PrintScreen::PrintScreen() { PrintScreen::Init(); }

// Init has to run before Create, because it resets the members that Create then fills from the
// settings.
PrintScreen::PrintScreen(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, long style)
{
    PrintScreen::Init();
    Create(parent, id, pos, size, style);
}

PrintScreen::~PrintScreen()
{
    // The list is a child window and outlives this body, so it is emptied before DeleteCatalogs
    // frees the offers.
    if (m_pCheckList)
        m_pCheckList->Clear();
    DestroyPreview();
    m_pPrintData.reset();
    m_pSettingsPopup.reset();
    DeleteCatalogs();
    // Can come last because it reads plain members only and needs neither the popup nor the list.
    SaveConf();
}

bool PrintScreen::Create(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, long style)
{
    if (!wxScreen::Create(parent, id, pos, size, style, "wxScreen"))
        return false;
    LoadConf();
    return true;
}

// Gives the defaults that stay in force for a setting LoadConf does not find. The control pointers
// set to null here are also the sign, for LoadConf, OnSize and the destructor, that the controls
// have not been made.
void PrintScreen::Init()
{
    wxScreen::Init();
    m_nVendorAddress = 0;
    m_nVendorPrice = 0;
    m_dCustomPercentPrice = 1.0;
    m_dCustomPrice = 0.0;
    m_bUseAddinPhoto = false;
    m_pCheckList = nullptr;
    m_pPageText = nullptr;
    m_pMaxPageText = nullptr;
    m_pFirstButton = nullptr;
    if (m_template.empty())
        m_template = BuildTemplate();
}

// The pictures of a button share a stem and differ in the ending: "btn_first" gives "btn_first_01"
// for the normal look, "_00" with the focus, "_02" under the mouse, "_03" pressed and "_04"
// disabled. A new button needs all five.
wxBitmapButton* PrintScreen::CreateBarButton(wxWindow* parent, int id, const wxString& stem)
{
    auto picture = [&stem](const char* look) { return Artwork::GetBitmap("PrintScreen", stem + look); };
    auto* button = new wxBitmapButton(parent, id, picture("_01"), wxDefaultPosition, wxSize(22, 22), wxBORDER_NONE);
    button->SetBitmapFocus(picture("_00"));
    button->SetBitmapCurrent(picture("_02"));
    button->SetBitmapPressed(picture("_03"));
    button->SetBitmapDisabled(picture("_04"));
    // The page and zoom buttons follow the preview through their update-UI handlers, which
    // the toolkit calls only for windows that ask.
    button->SetExtraStyle(button->GetExtraStyle() | wxWS_EX_PROCESS_UI_UPDATES);
    return button;
}

void PrintScreen::CreateControls()
{
    Controls::BackGroundPanel* panel = GetMainPanel();
    auto* top = new wxBoxSizer(wxVERTICAL);
    panel->SetSizer(top);

    auto* header = new wxBoxSizer(wxHORIZONTAL);
    top->Add(header, 0, wxEXPAND);
    auto* info = new wxStaticBitmap(panel, wxID_STATIC, Artwork::GetBitmap("Screens", "info_title_png"),
                                    wxDefaultPosition, wxSize(27, 27));
    info->SetBackgroundColour(wxColour(224, 228, 234));
    header->Add(info, 0, wxALL, 14);
    auto* hint =
        new Controls::StaticText(panel, wxID_STATIC, _("Specify what and  how you want to  print and  click Print"));
    hint->SetFont(BoldFont());
    hint->SetForegroundColour(wxColour(68, 90, 114));
    header->Add(hint, 1, wxALIGN_CENTER_VERTICAL | wxTOP, 5);
    m_pSettingsButton = new wxBitmapButton(panel, wxID_ANY, Artwork::GetBitmap("PrintScreen", "btn_settings_normal"),
                                           wxDefaultPosition, wxSize(32, 32), wxBORDER_NONE);
    m_pSettingsButton->SetBitmapCurrent(Artwork::GetBitmap("PrintScreen", "btn_settings_hover"));
    m_pSettingsButton->SetBitmapPressed(Artwork::GetBitmap("PrintScreen", "btn_settings_pressed"));
    m_pSettingsButton->Bind(wxEVT_BUTTON, &PrintScreen::OnShowPopUp, this);
    header->Add(m_pSettingsButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    header->AddSpacer(10);

    auto* body = new wxBoxSizer(wxHORIZONTAL);
    top->Add(body, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    // Starts without a preview and paints no page until UpdateScreen hands it one.
    m_pCanvas = new PreviewCanvas(nullptr, panel, wxDefaultPosition, wxSize(100, 100),
                                  wxHSCROLL | wxVSCROLL | wxBORDER_SIMPLE, "canvas");
    body->Add(m_pCanvas, 2, wxEXPAND | wxALL, 5);
    m_pCheckList = new Controls::PritnCheckListBox(panel, false);
    body->Add(m_pCheckList, 0, wxEXPAND | wxALL, 5);

    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    top->Add(bottom, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    auto* barBox = new wxBoxSizer(wxVERTICAL);
    bottom->Add(barBox, 1, wxEXPAND | wxALL, 5);
    auto* bar = new wxBoxSizer(wxHORIZONTAL);
    barBox->Add(bar, 1, wxALIGN_CENTER_HORIZONTAL | wxALL, 1);
    bottom->Add(new wxButton(panel, wxID_OK, _("Print")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    bottom->Add(new wxButton(panel, wxID_CANCEL, _("Close")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    const int barFlags = wxALIGN_CENTER_VERTICAL | wxALL;
    m_pFirstButton = CreateBarButton(panel, ID_PREVIEW_FIRST, "btn_first");
    bar->Add(m_pFirstButton, 0, barFlags, 5);
    bar->Add(CreateBarButton(panel, ID_PREVIEW_PREVIOUS, "btn_previous"), 0, barFlags, 5);
    m_pPageText = new PrintPageTextCtrl(panel, this);
    // Three digits, as many as the "of 999" that the label beside it is measured for.
    m_pPageText->SetMaxLength(3);
    m_pPageText->SetForegroundColour(kLabelColour);
    bar->Add(m_pPageText, 0, barFlags, 5);
    m_pMaxPageText = new PrintPageMaxCtrl(panel);
    m_pMaxPageText->SetForegroundColour(kLabelColour);
    bar->Add(m_pMaxPageText, 0, barFlags, 5);
    wxBitmapButton* next = CreateBarButton(panel, ID_PREVIEW_NEXT, "btn_next");
    next->SetBackgroundColour(wxColour(223, 226, 233));
    bar->Add(next, 0, barFlags, 5);
    m_pLastButton = CreateBarButton(panel, ID_PREVIEW_LAST, "btn_last");
    bar->Add(m_pLastButton, 0, barFlags, 5);
    bar->Add(5, 5);
    m_pZoomText = new Controls::StaticText(panel, wxID_STATIC, "110%", wxDefaultPosition, wxSize(35, -1),
                                           wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    m_pZoomText->SetFont(BoldFont());
    // 35 pixels hold "200%" at 72 dots an inch; the larger fonts here need more.
    const int zoomWidth = std::max(35, m_pZoomText->GetTextExtent("200%").GetWidth() + 4);
    m_pZoomText->SetMinSize(wxSize(zoomWidth, -1));
    m_pZoomText->SetSize(wxSize(zoomWidth, -1));
    m_pZoomText->SetForegroundColour(kLabelColour);
    bar->Add(m_pZoomText, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxTOP | wxBOTTOM, 5);
    m_pZoomOutButton = CreateBarButton(panel, ID_ZOOM_OUT, "btn_zoomout");
    bar->Add(m_pZoomOutButton, 0, barFlags, 5);
    // Positions 1 to 20 match the 10 % to 200 % in steps of 10 that PreviewCanvas keeps to for the
    // wheel, so the starting position 11 goes with the "110%" of the label. A change of one range
    // has to be made in the other as well.
    m_pZoomSlider = new wxSlider(panel, ID_ZOOM_SLIDER, 11, 1, 20, wxDefaultPosition, wxDefaultSize, wxSL_HORIZONTAL);
    m_pZoomSlider->SetBackgroundColour(wxColour(213, 218, 255));
    // GTK 3 sends no erase events to the native slider; the handler stays for toolkits that do.
    m_pZoomSlider->Bind(wxEVT_ERASE_BACKGROUND, &IScreen::OnEraseBackgroundImplemented);
    bar->Add(m_pZoomSlider, 0, wxALIGN_CENTER_VERTICAL);
    m_pZoomInButton = CreateBarButton(panel, ID_ZOOM_IN, "btn_zoomin");
    bar->Add(m_pZoomInButton, 0, barFlags, 5);

    m_pSettingsPopup = std::make_unique<PrintSettingsPopup>(this);
    m_pSettingsPopup->SetDefaultPlacing(BasePopup::PLACING_RIGHT);
    // Receives the clicks of the popup's buttons; OnPopUpOk tells them apart by their id.
    m_pSettingsPopup->Bind(wxEVT_BUTTON, &PrintScreen::OnPopUpOk, this);
}

// The own price is not among the settings: FillScreen works it out from the first offer each time.
// The list gets the price choice here only if it exists already.
void PrintScreen::LoadConf()
{
    if (Configuration::FieldInfo* field = Field("VendorAddress"))
        m_nVendorAddress = static_cast<int>(field->GetValue().GetLong());
    if (Configuration::FieldInfo* field = Field("VendorPrice"))
        m_nVendorPrice = static_cast<int>(field->GetValue().GetLong());
    if (Configuration::FieldInfo* field = Field("CustomPercentPrice"))
        m_dCustomPercentPrice = field->GetValue().GetDouble();
    if (Configuration::FieldInfo* field = Field("Photo"))
        m_bUseAddinPhoto = field->GetValue().GetBool();
    if (m_pCheckList)
        m_pCheckList->SetPrice(static_cast<VendorPrice>(m_nVendorPrice), m_dCustomPercentPrice);
}

// GetValue is assigned to, so the new value lands in the field itself. The integers are widened to
// long to match the GetLong that LoadConf reads them with.
void PrintScreen::SaveConf()
{
    if (Configuration::FieldInfo* field = Field("VendorAddress"))
        field->GetValue() = static_cast<long>(m_nVendorAddress);
    if (Configuration::FieldInfo* field = Field("VendorPrice"))
        field->GetValue() = static_cast<long>(m_nVendorPrice);
    if (Configuration::FieldInfo* field = Field("CustomPercentPrice"))
        field->GetValue() = m_dCustomPercentPrice;
    if (Configuration::FieldInfo* field = Field("Photo"))
        field->GetValue() = m_bUseAddinPhoto;
}

// The order matters: the test for an empty array protects the access to the first offer, and
// UpdateScreen comes last because it takes the number of pages from the list.
bool PrintScreen::FillScreen()
{
    // Nothing to print: the opener ends the use, as for a preview that cannot be made.
    if (m_catalogs.IsEmpty())
    {
        wxLogError("The print screen was given no offer to print.");
        return false;
    }
    wxScreen::FillScreen();
    // The own price is in the display currency: it starts from the first offer's price when
    // that can be brought into it, else from nothing rather than a figure of another
    // currency.
    const Core::CatalogItem* first = m_catalogs[0];
    const int system = Core::ExchangeRateInfo::GetInstance()->GetSystemCurrency();
    m_dCustomPrice = Core::MeasureUI::GetShownCurrency(first->GetCurrencyId()) == system
                         ? Core::MeasureUI::GetShownPrice(first->GetPrice(), first->GetCurrencyId())
                         : 0.0;
    m_pCheckList->SetCustomPrice(m_dCustomPrice);
    CreateStringItems();
    FillCheckBox();
    if (!UpdateScreen())
    {
        ClearActivate();
        return false;
    }
    return true;
}

// Builds the new preview completely before touching the old one, so on failure the screen keeps
// the preview it had and the method returns false. On success the view starts again at page 1,
// whatever page was shown before.
bool PrintScreen::UpdateScreen()
{
    const wxString html = CreateHtml();
    // The toolkit's preview takes two printouts, one to draw the pages on view and one to print
    // from, so both get the same HTML.
    wxHtmlPrintout* forPreview = CreatePrintout();
    wxHtmlPrintout* forPrinting = CreatePrintout();
    forPreview->SetHtmlText(html, wxString(), true);
    forPrinting->SetHtmlText(html, wxString(), true);
    wxPrintDialogData dialogData(*GetPrintData());
    // The preview owns both printouts from here on.
    auto preview = std::make_unique<wxPrintPreview>(forPreview, forPrinting, &dialogData);
    if (!preview->IsOk())
    {
        // Frees the failed preview together with its two printouts before the message box starts
        // its own event loop.
        preview.reset();
        wxLogError("Print preview creation failed.");
        wxMessageBox(_("Printer is not instaled"), _("Error"), wxOK | wxICON_ERROR);
        return false;
    }
    DestroyPreview();
    m_pPreview = std::move(preview);
    // Canvas and preview point at each other, so both links are set here; DestroyPreview cuts
    // both.
    m_pCanvas->SetPreview(m_pPreview.get());
    m_pPreview->SetCanvas(m_pCanvas);
    m_pPreview->AdjustScrollbars(m_pCanvas);
    // The page and zoom keys are handled by the canvas, which gets them only while it has the
    // focus.
    m_pCanvas->SetFocus();
    OnFirst();
    SetPageInfo(1, static_cast<int>(m_pCheckList->GetPagesCount()));
    // The new preview does not know the zoom in use, so the routine behind the slider is run once
    // to apply it.
    DoZoom();
    // Repaints the rows on view with their ticks. Setting the row count again (or refreshing
    // all rows) would also measure every row anew, which costs more than the whole preview.
    const size_t rows = m_pCheckList->GetItemCount();
    // The test keeps rows - 1 from wrapping round in an empty list. With 5 rows and a visible end
    // of 5, the minimum gives 4, the last valid row.
    if (rows > 0)
        m_pCheckList->RefreshRows(m_pCheckList->GetVisibleRowsBegin(),
                                  std::min(m_pCheckList->GetVisibleRowsEnd(), rows - 1));
    return true;
}

// Does nothing without a preview, so it can be called for the first preview too. Both links are
// cut before the deletion: a paint or idle event of the canvas then finds null and not a freed
// preview.
void PrintScreen::DestroyPreview()
{
    if (!m_pPreview)
        return;
    if (m_pCanvas)
        m_pCanvas->SetPreview(nullptr);
    m_pPreview->SetCanvas(nullptr);
    m_pPreview.reset();
}

// The array holds plain pointers that the screen owns. Clearing it afterwards lets the destructor
// call this again after OnCancel without freeing an offer twice.
void PrintScreen::DeleteCatalogs()
{
    for (size_t i = 0; i < m_catalogs.GetCount(); ++i)
        delete m_catalogs[i];
    m_catalogs.Clear();
}

void PrintScreen::Check(size_t row, bool tick)
{
    m_pCheckList->Check(row, tick);
    UpdateScreen();
}

// Leaves the preview as it was; it follows the list again with the next UpdateScreen, for instance
// through Check.
void PrintScreen::UnCheckAll() { m_pCheckList->UnCheckAll(); }

void PrintScreen::ShowPopUp()
{
    // The values are set before the test for an open popup, so asking for it again while it is
    // open puts its fields back to the screen's current settings.
    m_pSettingsPopup->SelectAddress(static_cast<size_t>(m_nVendorAddress));
    m_pSettingsPopup->SelectPrice(static_cast<size_t>(m_nVendorPrice));
    m_pSettingsPopup->SetPersentPrice(m_dCustomPercentPrice);
    m_pSettingsPopup->SetCustomPrice(m_dCustomPrice);
    m_pSettingsPopup->UseAddinPhoto(m_bUseAddinPhoto);
    if (m_pSettingsPopup->IsShown())
        return;
    // GetRect counts from the button's parent, hence the parent's ClientToScreen. The anchor is
    // the middle of the lower edge: a button at (100, 10), 32 by 32 pixels, gives (116, 42) before
    // the conversion.
    const wxRect button = m_pSettingsButton->GetRect();
    const wxPoint anchor = m_pSettingsButton->GetParent()->ClientToScreen(
        wxPoint(button.GetLeft() + button.GetWidth() / 2, button.GetTop() + button.GetHeight()));
    m_pSettingsPopup->Position(anchor, wxSize(0, 0));
    m_pSettingsPopup->Popup(this);
    m_pSettingsPopup->Activate();
}

void PrintScreen::OnShowPopUp(wxCommandEvent&) { ShowPopUp(); }

void PrintScreen::OnPopUpOk(wxCommandEvent& event)
{
    if (event.GetId() == wxID_OK)
    {
        // The popup's choices become the screen's state only here, on OK. They go to the list
        // before the strings and the preview are made anew, so that all three show the same price.
        m_nVendorAddress = static_cast<int>(m_pSettingsPopup->GetSelectedAddress());
        m_nVendorPrice = static_cast<int>(m_pSettingsPopup->GetSelectedPrice());
        m_dCustomPercentPrice = m_pSettingsPopup->GetPersentPrice();
        m_dCustomPrice = m_pSettingsPopup->GetCustomPrice();
        m_bUseAddinPhoto = m_pSettingsPopup->IsUseAddinPhoto();
        m_pCheckList->SetPrice(static_cast<VendorPrice>(m_nVendorPrice), m_dCustomPercentPrice);
        m_pCheckList->SetCustomPrice(m_dCustomPrice);
        m_pCheckList->RefreshAll();
        CreateStringItems();
        UpdateScreen();
    }
    // The popup's own handler closes it.
    event.Skip();
}

void PrintScreen::OnOk(wxCommandEvent&) { OnPrint(); }

void PrintScreen::OnCancel(wxCommandEvent&)
{
    DeleteCatalogs();
    SendMessage(wxID_CANCEL, nullptr);
}

void PrintScreen::OnCheckListBox(wxCommandEvent& event)
{
    // A row of -1 becomes a huge number, which equals no row in the loop and fails the count test
    // at the end.
    const size_t row = static_cast<size_t>(event.GetInt());
    bool otherTicked = false;
    // Looks for a tick on another row, stopping at the first. With rows 0 and 2 ticked, unticking
    // 2 finds row 0 and rebuilds the preview; unticking 0 after that finds none, so the tick is
    // put back and the preview stays.
    for (size_t i = 0; i < m_pCheckList->GetCount() && !otherTicked; ++i)
        otherTicked = i != row && m_pCheckList->IsChecked(i);
    if (otherTicked)
    {
        UpdateScreen();
        return;
    }
    // The only ticked offer was just unticked: at least one offer always stays ticked.
    if (row < m_pCheckList->GetCount())
    {
        m_pCheckList->Check(row, true);
        m_pCheckList->RefreshRow(row);
    }
}

void PrintScreen::OnSelected(wxCommandEvent& event)
{
    const int selected = event.GetInt();
    if (selected < 0 || static_cast<size_t>(selected) >= m_pCheckList->GetCount())
        return;
    const size_t row = static_cast<size_t>(selected);
    // An unticked offer takes up no pages, so there is nowhere to go.
    if (!m_pCheckList->IsChecked(row))
        return;
    // Pages count from 1, and each ticked offer above the row moves its start down. With rows 0
    // and 2 ticked and 2 pages for row 0, selecting row 2 goes to page 3. This needs the list rows
    // and m_catalogs in the same order.
    uint64_t page = 1;
    for (size_t i = 0; i < row; ++i)
        if (m_pCheckList->IsChecked(i))
            page += m_catalogs[i]->GetPrintPages();
    DoGotoPage(static_cast<int>(page));
}

void PrintScreen::OnSize(wxSizeEvent& event)
{
    // Size events may come before CreateControls has made the buttons.
    if (m_pFirstButton)
    {
        // At 650 pixels the four buttons are shown, at 649 they are hidden; the previous and next
        // buttons and the slider stay, so paging and zooming still work.
        const bool wide = event.GetSize().GetWidth() >= kNarrowWidth;
        m_pFirstButton->Show(wide);
        m_pLastButton->Show(wide);
        m_pZoomOutButton->Show(wide);
        m_pZoomInButton->Show(wide);
    }
    event.Skip();
}

void PrintScreen::OnChar(wxKeyEvent& event)
{
    // Answers Ctrl+O when the key reaches the screen itself and not the canvas, which has its own
    // handling of it.
    if (event.ControlDown() && event.GetKeyCode() == 15)
        ShowPopUp();
}

// The buttons end in the same methods as the keys of PreviewCanvas, so a change to one of them
// reaches both.
void PrintScreen::OnPreviewFirstClick(wxCommandEvent&) { OnFirst(); }
void PrintScreen::OnPreviewPreviousClick(wxCommandEvent&) { OnPrevious(); }
void PrintScreen::OnPreviewNextClick(wxCommandEvent&) { OnNext(); }
void PrintScreen::OnPreviewLastClick(wxCommandEvent&) { OnLast(); }
void PrintScreen::OnZoomOutClick(wxCommandEvent&) { DoZoomOut(); }
void PrintScreen::OnZoomInClick(wxCommandEvent&) { DoZoomIn(); }
void PrintScreen::OnZoomScroll(wxScrollEvent&) { DoZoom(); }
// The toolkit asks these handlers again and again while idle, so no code has to switch the buttons
// after a page move, a zoom or a new preview.
void PrintScreen::OnUpdatePreviousButton(wxUpdateUIEvent& event) { event.Enable(IsPreviousEnabled()); }
void PrintScreen::OnUpdateNextButton(wxUpdateUIEvent& event) { event.Enable(IsNextEnabled()); }
void PrintScreen::OnUpdateFirstButton(wxUpdateUIEvent& event) { event.Enable(IsFirstEnabled()); }
void PrintScreen::OnUpdateLastButton(wxUpdateUIEvent& event) { event.Enable(IsLastEnabled()); }
void PrintScreen::OnUpdateZoomInButton(wxUpdateUIEvent& event) { event.Enable(IsZoomInEnabled()); }
void PrintScreen::OnUpdateZoomOutButton(wxUpdateUIEvent& event) { event.Enable(IsZoomOutEnabled()); }

} // namespace Dravnel::UI
