/*
 * Shows the pages of a web site as category buttons and reports the pressed one to the receiver of
 * SendMessage. CreateMainPanel makes the background panel and the notebook, which CreateControls
 * fills and joins, so it has to run first. FillScreen then turns the site's pages into buttons,
 * split over two grids, and may run again, since the old buttons are removed before new ones are
 * placed. A press travels as an icon type to ChoosePage, which looks the page up in the site again
 * and sends it with wxID_OK; Close and Esc send wxID_CANCEL with no page.
 */
#include "ui/screens/wizardscreen/WizardScreen.h"

#include "addinctrl/BackGroundPanel.h"
#include "addinctrl/ScrolledPanel.h"
#include "addinctrl/StaticText.h"
#include "data/WebPage.h"
#include "data/WebSite.h"
#include "ui/artwork/Artwork.h"
#include "ui/aui/AuiBookTabArt.h"
#include "ui/controls/BarPanel.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>

namespace Dravnel::UI
{

namespace
{

// EVT_COMMAND_RANGE includes both ends, hence the minus one.
const int kLastButtonId = WizardScreen::ButtonIdBase + WizardScreen::CategoryCount - 1;

// Guards the index into m_categoryBitmaps, and with it the button id range: a negative type or one
// from CategoryCount upwards has no picture.
bool HasPicture(int iconType) { return iconType >= 0 && iconType < WizardScreen::CategoryCount; }

} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(WizardScreen, wxScreen)
    EVT_BUTTON(wxID_CANCEL, WizardScreen::OnCancel)
    EVT_COMMAND_RANGE(WizardScreen::ButtonIdBase, kLastButtonId, wxEVT_BUTTON, WizardScreen::OnButton)
wxEND_EVENT_TABLE();
// clang-format on

WizardScreen::WizardScreen(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                           const wxString& name)
{
    // Runs before Create because the bar bitmap loaded here is used when the controls are built.
    // The call is qualified since virtual dispatch cannot reach a derived class from a
    // constructor.
    WizardScreen::Init();
    Create(parent, id, pos, size, style, name);
}

WizardScreen::~WizardScreen()
{
    // The manager is the wizard's first event handler until it lets go.
    m_auiManager.UnInit();
}

void WizardScreen::Init()
{
    wxScreen::Init();
    m_pWebSite = nullptr;
    // Null grids tell DestroySizersAndButtons that nothing has been placed yet.
    m_pCategoryGrid = nullptr;
    m_pAdditionalGrid = nullptr;
    m_barBitmap = Artwork::GetBitmap("WizardScreen", "other_bar_png");
    for (int icon = 0; icon < CategoryCount; ++icon)
        m_categoryBitmaps[icon] = Artwork::GetBitmap("WizardScreen", wxString::Format("big_blue_%d", icon));
}

void WizardScreen::CreateMainPanel()
{
    auto* panel =
        new Controls::BackGroundPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxFULL_REPAINT_ON_RESIZE | wxTAB_TRAVERSAL | wxBORDER_NONE, "backgroundpanel");
    panel->SetBackgroundColour(wxColour(239, 239, 247));
    panel->UseBigCar(true);
    SetMainPanel(panel);

    const wxAuiPaneInfo pane = wxAuiPaneInfo()
                                   .Name("NoteBook")
                                   .Center()
                                   .Dockable(false)
                                   .CaptionVisible(false)
                                   .CloseButton(false)
                                   .Resizable(true)
                                   .Floatable(false);
    m_pCategoryNotebook = new wxAuiNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxAUI_NB_TOP);
    // Set before the font, because the notebook hands its fonts to the art provider it holds at
    // that moment. The notebook owns the provider.
    m_pCategoryNotebook->SetArtProvider(new AuiBookTabArt());
    m_pCategoryNotebook->SetFont(wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
    m_pCategoryNotebook->SetTabCtrlHeight(35);
    m_auiManager.AddPane(m_pCategoryNotebook, pane);
}

void WizardScreen::CreateControls()
{
    // The manager needs its window before Update can lay out the pane added in CreateMainPanel.
    m_auiManager.SetManagedWindow(this);
    FillCarPanel(GetMainPanel(), m_pCategoryPanel, m_pAdditionalPanel, m_pAdditionalBar);
    m_pCategoryNotebook->AddPage(GetMainPanel(), _("Used"), true);
    m_pCategoryNotebook->Bind(wxEVT_CHAR, &WizardScreen::OnChar, this);
    Bind(wxEVT_CHAR_HOOK, &WizardScreen::OnCharHook, this);
    m_auiManager.Update();
}

// Builds the title row, the scrolled area and the Close row from top to bottom, and returns the
// three windows PlaceButtons needs through the reference parameters.
void WizardScreen::FillCarPanel(wxWindow* parent, Controls::ScrolledPanel*& scrolled, wxPanel*& additional,
                                Controls::BarPanel*& bar)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    parent->SetSizer(top);

    auto* titleRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(titleRow, 0, 0, 0);
    auto* title = new wxStaticBitmap(parent, wxID_STATIC, Artwork::GetBitmap("Screens", "info_title_png"));
    title->SetBackgroundColour(wxColour(224, 228, 234));
    titleRow->Add(title, 0, wxALL, 14);
    auto* caption = new Controls::StaticText(parent, wxID_STATIC,
                                             _("Select vehicle category for a new search request description:"));
    caption->SetForegroundColour(wxColour(68, 90, 114));
    caption->SetFont(wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
    // GTK measures a label in a font set after its creation only once it is realized.
    caption->SetMinSize(caption->GetTextExtent(caption->GetLabelText()));
    titleRow->Add(caption, 0, wxTOP, 20);

    scrolled = new Controls::ScrolledPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                           wxHSCROLL | wxVSCROLL | wxTAB_TRAVERSAL);
    // Proportion 1 gives the scrolled area all spare height, so the Close row below stays outside
    // the scrolling.
    top->Add(scrolled, 1, wxEXPAND | wxALL, 5);
    scrolled->SetScrollbars(1, 20, 0, 0);
    auto* scrolledSizer = new wxBoxSizer(wxVERTICAL);
    scrolled->SetSizer(scrolledSizer);

    bar = new Controls::BarPanel(scrolled, _("Additional description"), m_barBitmap, wxID_ANY, wxDefaultPosition,
                                 wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE, "BarPanel");
    bar->Bind(wxEVT_CHAR, &WizardScreen::OnChar, this);
    scrolledSizer->Add(bar, 0, wxEXPAND | wxALL, 5);

    additional =
        new wxPanel(scrolled, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE, "panel");
    additional->Bind(wxEVT_CHAR, &WizardScreen::OnChar, this);
    scrolledSizer->Add(additional, 1, wxEXPAND | wxALL, 5);
    // Empty for now; PlaceButtons inserts its grid into this sizer.
    additional->SetSizer(new wxBoxSizer(wxVERTICAL));
    bar->SetManagedPanel(additional);

    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttonRow, 0, wxALL | wxALIGN_RIGHT, 5);
    buttonRow->Add(new wxButton(parent, wxID_CANCEL, _("Close")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    buttonRow->Add(5, 5, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    // Bound without a sink: the handlers paint the window the event is for.
    additional->Bind(wxEVT_ERASE_BACKGROUND, &IScreen::OnEraseBackground);
    additional->Bind(wxEVT_PAINT, &IScreen::OnPaint);
}

// The result is that of the base class alone; the buttons are placed whatever it answers.
bool WizardScreen::FillScreen()
{
    const bool filled = wxScreen::FillScreen();
    PlaceButtons();
    m_auiManager.Update();
    return filled;
}

void WizardScreen::PlaceButtons()
{
    // Without a site the buttons already shown stay as they are.
    if (!m_pWebSite)
        return;
    DestroySizersAndButtons();
    m_pCategoryGrid = new wxFlexGridSizer(3, 0, 0);
    m_pAdditionalGrid = new wxFlexGridSizer(3, 0, 0);

    const Core::WebPages& pages = m_pWebSite->GetWebPages();
    for (size_t i = 0; i < pages.GetCount(); ++i)
    {
        const Core::WebPage* page = pages[i];
        // ChoosePage applies the same group test, so both must change together.
        if (page->GetGroupType() != 1)
            continue;
        // Area 1 goes to the main grid, every other area to the additional panel under the bar.
        const bool main = page->GetArea() == 1;
        wxWindow* target = main ? static_cast<wxWindow*>(m_pCategoryPanel) : m_pAdditionalPanel;
        wxFlexGridSizer* grid = main ? m_pCategoryGrid : m_pAdditionalGrid;
        const int iconType = page->GetIconType();
        // A page whose icon type has no picture gets a button without one, with an id of
        // its own so that it cannot stand for another category's button.
        const int id = HasPicture(iconType) ? ButtonIdBase + iconType : wxID_ANY;
        // The site's page name is shown as it is: an "&" in it is no mnemonic.
        auto* button = new wxButton(target, id, "  " + wxControl::EscapeMnemonics(page->GetName()), wxDefaultPosition,
                                    wxSize(300, 36), wxBU_LEFT, wxDefaultValidator, "button");
        if (HasPicture(iconType))
            button->SetBitmap(m_categoryBitmaps[iconType], wxLEFT);
        else
            button->Bind(wxEVT_BUTTON, [this, iconType](wxCommandEvent&) { ChoosePage(iconType); });
        // Each row is button, gap, button: a gap follows a button that starts a row. With 0 items
        // the first button brings a gap (2 items), the second fills the row (3), and the third
        // starts the next row with a gap again.
        const size_t before = grid->GetItemCount();
        grid->Add(button, 0, wxALL | wxALIGN_CENTER, 8);
        if (before % 3 == 0)
            grid->Add(14, 14, 0, wxALL | wxALIGN_CENTER, 8);
    }

    // Position 0 puts the grid above the bar and the additional panel, which are already in this
    // sizer.
    m_pCategoryPanel->GetSizer()->Insert(0, m_pCategoryGrid, 0, wxALL, 22);
    m_pAdditionalPanel->GetSizer()->Insert(0, m_pAdditionalGrid, 0, wxALL, 22);
    // The bar is hidden when no page went to the additional panel.
    m_pAdditionalBar->Show(!m_pAdditionalPanel->GetChildren().IsEmpty());
    // The outer layout sizes the scrolled panel first; FitInside then derives the scroll range
    // from the new buttons, and the last call places them.
    GetMainPanel()->Layout();
    m_pCategoryPanel->FitInside();
    m_pCategoryPanel->Layout();
}

void WizardScreen::DestroySizersAndButtons()
{
    if (!m_pCategoryGrid)
        return;
    const std::pair<wxFlexGridSizer**, wxWindow*> grids[] = {{&m_pCategoryGrid, m_pCategoryPanel},
                                                             {&m_pAdditionalGrid, m_pAdditionalPanel}};
    for (const auto& [member, panel] : grids)
    {
        wxFlexGridSizer* grid = *member;
        if (!grid)
            continue;
        // Counts down so that detaching does not shift the items still to visit; with 5 items i
        // runs from 4 to 0 and the unsigned index is never used after wrapping.
        for (size_t i = grid->GetItemCount(); i-- > 0;)
        {
            // Read before Detach, which deletes the sizer item. It is null for a gap.
            wxWindow* window = grid->GetItem(i)->GetWindow();
            grid->Detach(i);
            if (window)
                window->Destroy();
        }
        // The panel's sizer must let go of the grid before it is deleted, or it would keep a
        // dangling pointer.
        panel->GetSizer()->Detach(grid);
        delete grid;
        *member = nullptr;
    }
}

// Finds the first page of group 1 with this icon type. Without a site or a match, wxID_OK is still
// sent, with a null page.
void WizardScreen::ChoosePage(int iconType)
{
    Core::WebPage* chosen = nullptr;
    if (m_pWebSite)
    {
        const Core::WebPages& pages = m_pWebSite->GetWebPages();
        for (size_t i = 0; i < pages.GetCount() && !chosen; ++i)
            if (pages[i]->GetGroupType() == 1 && pages[i]->GetIconType() == iconType)
                chosen = pages[i];
    }
    SendMessage(wxID_OK, chosen);
}

// Reverses the id given in PlaceButtons: ButtonIdBase + 4 yields icon type 4.
void WizardScreen::OnButton(wxCommandEvent& event) { ChoosePage(event.GetId() - ButtonIdBase); }

void WizardScreen::OnCancel(wxCommandEvent&) { SendMessage(wxID_CANCEL, nullptr); }

// Keys other than Esc are skipped so that normal handling goes on.
void WizardScreen::OnChar(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_ESCAPE)
        SendMessage(wxID_CANCEL, nullptr);
    else
        event.Skip();
}

// An Esc consumed here produces no later char event, so the cancel message is not sent a second
// time through OnChar.
void WizardScreen::OnCharHook(wxKeyEvent& event)
{
    // The keyboard focus sits in a child of the notebook, the bar or the panel (its tab
    // row, a button), and key events do not rise to their parents.
    OnChar(event);
}

} // namespace Dravnel::UI
