/*
 * Fills a tick list with offers and narrows a parallel array of ids to the ticked ones.
 * SetFavoriteMessage adds a row and an id together, so row n belongs to m_ids[n] until OnOk
 * removes the unticked ids. Each change of a tick arrives as an event from the list, and OnChecked
 * then updates the Delete button. Both ways of closing the form end in SendMessage with the id of
 * the button.
 */
#include "ui/screens/binfavoritescreen/BinFavoriteScreen.h"

#include "addinctrl/BackGroundPanel.h"
#include "addinctrl/StaticText.h"
#include "data/CatalogItem.h"
#include "data/CatalogItems.h"
#include "data/MeasureUI.h"
#include "ui/artwork/Artwork.h"
#include "ui/screens/binfavoritescreen/BinListCtrl.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>

namespace Dravnel::UI
{

namespace
{

enum
{
    // These ids tie the two selection buttons to their handlers in the event table.
    ID_SELECT_ALL = 6500,
    ID_UNSELECT_ALL = 6501
};

} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(BinFavoriteScreen, wxScreen)
    EVT_BUTTON(wxID_OK, BinFavoriteScreen::OnOk)
    EVT_BUTTON(wxID_CANCEL, BinFavoriteScreen::OnCancel)
    EVT_BUTTON(ID_SELECT_ALL, BinFavoriteScreen::OnSelectAll)
    EVT_BUTTON(ID_UNSELECT_ALL, BinFavoriteScreen::OnClearAll)
    EVT_COMMAND(wxID_ANY, wxEVT_BIN_CHECH_CLICK_EVENT, BinFavoriteScreen::OnChecked)
wxEND_EVENT_TABLE();
// clang-format on

BinFavoriteScreen::BinFavoriteScreen(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                     long style, const wxString& name)
{
    BinFavoriteScreen::Init();
    Create(parent, id, pos, size, style, name);
}

BinFavoriteScreen::~BinFavoriteScreen() = default;

// Clears the control pointers, so it has to run before the controls are created.
void BinFavoriteScreen::Init()
{
    wxScreen::Init();
    m_pList = nullptr;
    m_pDeleteButton = nullptr;
}

void BinFavoriteScreen::CreateControls()
{
    // The controls are children of the main panel, not of the screen. Their command events still
    // reach the event table, because they rise through the parents.
    wxWindow* panel = GetMainPanel();
    auto* top = new wxBoxSizer(wxVERTICAL);
    panel->SetSizer(top);

    auto* titleRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(titleRow, 0, wxEXPAND, 0);
    auto* title = new wxStaticBitmap(panel, wxID_STATIC, Artwork::GetBitmap("Screens", "info_title_png"));
    title->SetBackgroundColour(wxColour(224, 228, 234));
    titleRow->Add(title, 0, wxALL, 14);
    auto* message = new Controls::StaticText(panel, wxID_STATIC,
                                             _("Some car offers which you wish to delete are in found in the "
                                               "Favorites.\n Please select those car offers which you really wish "
                                               "to delete."));
    message->SetForegroundColour(wxColour(68, 90, 114));
    message->SetFont(wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
    // GTK measures a label in a font set after its creation only once it is realized.
    message->SetMinSize(message->GetTextExtent(message->GetLabelText()));
    titleRow->Add(message, 0, wxTOP, 12);

    auto* selectRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(selectRow, 0, wxALL, 5);
    selectRow->Add(new wxButton(panel, ID_SELECT_ALL, _("Select all")), 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 15);
    selectRow->Add(new wxButton(panel, ID_UNSELECT_ALL, _("Unselect")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    m_pList = new BinListCtrl(panel, wxID_ANY);
    m_pList->SetForegroundColour(wxColour(79, 79, 81));
    // The only stretching item of the form, so the list takes all the spare height.
    top->Add(m_pList, 2, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 20);

    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttonRow, 0, wxALIGN_RIGHT | wxALL, 5);
    // The label of the deleting button is the same in every language.
    m_pDeleteButton = new wxButton(panel, wxID_OK, "Delete");
    // The list is still empty, so there is nothing to delete yet.
    m_pDeleteButton->Disable();
    buttonRow->Add(m_pDeleteButton, 0, wxALL, 5);
    buttonRow->Add(new wxButton(panel, wxID_CANCEL, _("Cancel")), 0, wxALL, 5);
    buttonRow->Add(5, 5, 0);

    Bind(wxEVT_CHAR_HOOK, &BinFavoriteScreen::OnCharHook, this);
}

void BinFavoriteScreen::OnCharHook(wxKeyEvent& event)
{
    // The keyboard focus sits in one of the form's controls, whose keys do not rise to the
    // screen: Escape is caught on its way and acts as Cancel, except in the list, where it
    // ticks the row.
    wxWindow* focus = wxWindow::FindFocus();
    // The focus may be on a window inside the list control, so its descendants count as the list
    // too.
    const bool inList = focus && (focus == m_pList || m_pList->IsDescendant(focus));
    if (event.GetKeyCode() == WXK_ESCAPE && !inList)
        SendMessage(wxID_CANCEL, nullptr);
    else
        event.Skip();
}

// Empties rows and ids together to keep them parallel. A null list leaves the form empty with
// Delete disabled.
void BinFavoriteScreen::SetFavoriteMessage(const Core::CatalogItems* offers)
{
    m_pList->DeleteAllItems();
    m_ids.Clear();
    if (offers)
    {
        const Core::MeasureUI* measure = Core::MeasureUI::GetInstance();
        for (size_t row = 0; row < offers->GetCount(); ++row)
        {
            const Core::ItemOrGroupData* line = offers->Item(row);
            // Headings and lines without an offer add neither a row nor an id, so no gap arises:
            // heading, A, B gives rows 0 and 1 with the ids of A and B.
            Core::CatalogItem* offer = line->IsGroup() ? nullptr : line->GetItem()->GetCatalogItem();
            if (!offer)
                continue;
            // Must come before AppendItem, which reads the display texts of the offer.
            measure->UpdateUICatalogItem(offer, false);
            m_pList->AppendItem(offer);
            m_ids.Add(offer->GetId());
        }
    }
    // Filling the list sends no tick event, so the button is set here.
    m_pDeleteButton->Enable(!m_pList->IsAllUnChecked());
}

// Drops the ids of unticked rows: with ids 10, 20, 30 and only row 1 unticked, 10 and 30 remain.
// Rows and ids no longer match afterwards, so the list must be filled again before they are
// compared once more.
void BinFavoriteScreen::OnOk(wxCommandEvent&)
{
    // From the last row, so that removing an id keeps the positions of the rows still to
    // be visited.
    for (long row = m_pList->GetItemCount() - 1; row >= 0; --row)
        if (!m_pList->IsChecked(row) && static_cast<size_t>(row) < m_ids.GetCount())
            m_ids.RemoveAt(static_cast<size_t>(row), 1);
    SendMessage(wxID_OK, nullptr);
}

// Leaves the ids of all listed offers in place, so the receiver must go by wxID_CANCEL and not by
// the array.
void BinFavoriteScreen::OnCancel(wxCommandEvent&) { SendMessage(wxID_CANCEL, nullptr); }

// The list answers with one tick event, which reaches OnChecked and enables Delete if there are
// rows.
void BinFavoriteScreen::OnSelectAll(wxCommandEvent&) { m_pList->CheckedAll(); }

void BinFavoriteScreen::OnClearAll(wxCommandEvent&) { m_pList->UnCheckedAll(); }

void BinFavoriteScreen::OnChecked(wxCommandEvent&) { m_pDeleteButton->Enable(!m_pList->IsAllUnChecked()); }

} // namespace Dravnel::UI
