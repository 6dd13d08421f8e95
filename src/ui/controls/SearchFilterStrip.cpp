/*
 * Builds the search row and the filter row that the strip panels share and switches between them.
 * The calls have an order: CreateRowsBox, CreateSearchRow and CreateFilterRow, then the panel's
 * own filter items, then FinishFilterRow; showing a row needs both rows to exist. FitFilterRow
 * decides whether the filter buttons stay beside the items or move under them, after a switch of
 * rows and at size events of the filter row. The applied search text is kept apart from the box's
 * text, so that closing can bring it back.
 */
#include "ui/controls/SearchFilterStrip.h"

#include "addinctrl/BackGroundEvent.h"
#include "configuration/SearchCtrlConfig.h"
#include "ui/artwork/Artwork.h"
#include "ui/controls/SearchCtrl.h"

#include <algorithm>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace Dravnel::UI::Controls
{
namespace
{

// Shared by the rows, the close buttons and the background picture, so that they blend into one
// area.
const wxColour g_rowColour(231, 231, 231);
const wxColour g_labelColour(79, 79, 81);
/// The buttons are as high as the search box.
constexpr int CONTROL_HEIGHT = 21;

/// The 5 x 5 spacer whose top and bottom borders make a row at least 55 pixels high.
void AddRowSpacer(wxSizer* sizer) { sizer->Add(5, 5, 0, wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM, 25); }

// A hidden window takes no room in a sizer, so the two rows can share one place and the shown one
// gets the full width.
wxPanel* CreateRow(wxPanel* parent, long style, wxBoxSizer* rows)
{
    auto* row = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, style, "panel");
    row->SetBackgroundColour(g_rowColour);
    rows->Add(row, 2, wxEXPAND, 5);
    return row;
}

} // namespace

wxBoxSizer* SearchFilterStrip::CreateRowsBox()
{
    auto* outer = new wxBoxSizer(wxVERTICAL);
    m_panel->SetSizer(outer);
    auto* rows = new wxBoxSizer(wxVERTICAL);
    outer->Add(rows, 0, wxEXPAND, 5);
    return rows;
}

void SearchFilterStrip::WidenToFit(wxWindow* window, int width)
{
    // The larger of the two widths wins: asked for 80, a window whose best width is 112 gets 112,
    // and one with 60 gets 80. The -1 leaves the height to the window.
    window->SetInitialSize(wxSize(std::max(width, window->GetBestSize().x), -1));
}

void SearchFilterStrip::AddLabel(wxWindow* parent, wxSizer* sizer, const wxString& text, int flags, int border)
{
    auto* label = new wxStaticText(parent, wxID_STATIC, text, wxDefaultPosition, wxDefaultSize, 0, "staticText");
    label->SetForegroundColour(g_labelColour);
    label->SetFont(wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, wxEmptyString));
    sizer->Add(label, 0, flags, border);
}

void SearchFilterStrip::AddButton(wxWindow* row, wxSizer* sizer, int id, const wxString& text, int flags)
{
    // The width of -1 lets the button grow with its translated caption; only the height is fixed.
    auto* button =
        new wxButton(row, id, text, wxDefaultPosition, wxSize(-1, CONTROL_HEIGHT), 0, wxDefaultValidator, "button");
    sizer->Add(button, 0, flags, 5);
}

void SearchFilterStrip::AddCloseButton(wxWindow* row, wxSizer* sizer, int id)
{
    // Both strips load the pictures under this one owner name, so their close buttons look the
    // same.
    const char* const owner = "SearchFilterPanel";
    auto* button = new wxBitmapButton(row, id, Artwork::GetBitmap(owner, "btn_x_png"), wxDefaultPosition, wxDefaultSize,
                                      wxBORDER_NONE, wxDefaultValidator, "button");
    button->SetBackgroundColour(g_rowColour);
    button->SetBitmapDisabled(Artwork::GetBitmap(owner, "btn_x_disable_png"));
    button->SetBitmapPressed(Artwork::GetBitmap(owner, "btn_x_selected_png"));
    button->SetBitmapCurrent(Artwork::GetBitmap(owner, "btn_x_hover_png"));
    sizer->Add(button, 0, ItemFlags, 5);
}

void SearchFilterStrip::CreateSearchRow(wxBoxSizer* rows, int labelFlags, int labelBorder)
{
    m_searchRow = CreateRow(m_panel, wxTAB_TRAVERSAL | wxBORDER_NONE, rows);
    auto* rowSizer = new wxBoxSizer(wxHORIZONTAL);
    m_searchRow->SetSizer(rowSizer);
    auto* items = new wxBoxSizer(wxHORIZONTAL);
    // The items take the spare width and the close box none, which pushes the close button to the
    // right end of the row.
    rowSizer->Add(items, 2, wxEXPAND, 5);

    AddLabel(m_searchRow, items, _("Search") + ":", labelFlags, labelBorder);
    // wxTE_PROCESS_ENTER is needed for Enter to arrive as an event the owner can react to.
    m_searchBox =
        new SearchCtrl(m_searchRow, ID_SEARCH_BOX, wxEmptyString, wxDefaultPosition, wxSize(380, CONTROL_HEIGHT),
                       wxTE_PROCESS_ENTER | wxBORDER_NONE, wxDefaultValidator, "SearchCtrl");
    // The box gets the address of the configuration's own array, so all strips read and extend the
    // same history, and the array must outlive the box.
    m_searchBox->SetAutoComplete(&Configuration::SearchCtrlConfig::GetInstance()->GetAutoComplete());
    items->Add(m_searchBox, 0, ItemFlags, 5);
    AddRowSpacer(items);
    AddButton(m_searchRow, items, ID_FIND, _("Find"), ItemFlags);
    AddButton(m_searchRow, items, ID_SEARCH_RESET, _("Reset"), wxALIGN_CENTER_VERTICAL);

    auto* closeBox = new wxBoxSizer(wxHORIZONTAL);
    rowSizer->Add(closeBox, 0, wxALIGN_CENTER_VERTICAL, 5);
    AddCloseButton(m_searchRow, closeBox, ID_SEARCH_CLOSE);
}

wxBoxSizer* SearchFilterStrip::CreateFilterRow(wxBoxSizer* rows)
{
    m_filterRow = CreateRow(m_panel, wxTAB_TRAVERSAL, rows);
    // This vertical level leaves room for a second line; its item 0 is the first line, where
    // FinishFilterRow looks for it.
    m_filterLines = new wxBoxSizer(wxVERTICAL);
    m_filterRow->SetSizer(m_filterLines);
    auto* rowSizer = new wxBoxSizer(wxHORIZONTAL);
    m_filterLines->Add(rowSizer, 1, wxEXPAND);
    m_filterItems = new wxBoxSizer(wxHORIZONTAL);
    rowSizer->Add(m_filterItems, 1, wxEXPAND, 5);
    return m_filterItems;
}

void SearchFilterStrip::FinishFilterRow(wxBoxSizer* items, int resetFlags)
{
    m_filterButtons = new wxBoxSizer(wxHORIZONTAL);
    // The spacer must stay the first item, since FitFilterRow hides and shows it by index 0.
    AddRowSpacer(m_filterButtons);
    AddButton(m_filterRow, m_filterButtons, ID_APPLY, _("Apply"), ItemFlags);
    AddButton(m_filterRow, m_filterButtons, ID_FILTER_RESET, _("Reset"), resetFlags);
    items->Add(m_filterButtons, 0, wxALIGN_CENTER_VERTICAL);
    auto* closeBox = new wxBoxSizer(wxHORIZONTAL);
    // The close button ends the first line, whichever line the buttons are on.
    m_filterLines->GetItem(static_cast<size_t>(0))->GetSizer()->Add(closeBox, 0, wxALIGN_CENTER_VERTICAL, 5);
    AddCloseButton(m_filterRow, closeBox, ID_FILTER_CLOSE);
    m_filterRow->Bind(wxEVT_SIZE,
                      [this](wxSizeEvent& event)
                      {
                          // Lets the row's own size handling, which lays out its sizer, run as
                          // well.
                          event.Skip();
                          FitFilterRow();
                      });
}

void SearchFilterStrip::FitFilterRow()
{
    if (!m_filterButtons)
        return;
    // Measured only once, while the buttons are still on the first line; after wrapping, the sizer
    // would report a smaller width. The panel's least size is also taken here, before the code
    // below changes it.
    if (m_filterRowWidth == 0 && !m_buttonsWrapped)
    {
        m_filterRowWidth = m_filterLines->CalcMin().x;
        m_panelMinSize = m_panel->GetMinSize();
    }
    const int width = m_filterRow->GetClientSize().x;
    // A hidden row never wraps, so switching to the search row gives the extra height back. With
    // 620 needed, a width of 619 wraps and 620 does not.
    const bool wrap = m_filterRow->IsShown() && width > 0 && width < m_filterRowWidth;
    // The button box may sit in one sizer at a time, so it is detached from the old one before it
    // is added to the other; Detach does not delete it.
    if (wrap != m_buttonsWrapped)
    {
        m_buttonsWrapped = wrap;
        // The spacer only gives the one-line row its height; under the items it would make
        // the second line as high as the first.
        if (wrap)
        {
            m_filterItems->Detach(m_filterButtons);
            m_filterButtons->Show(static_cast<size_t>(0), false);
            m_filterLines->Add(m_filterButtons, 0, wxBOTTOM, 4);
        }
        else
        {
            m_filterLines->Detach(m_filterButtons);
            m_filterButtons->Show(static_cast<size_t>(0), true);
            m_filterItems->Add(m_filterButtons, 0, wxALIGN_CENTER_VERTICAL);
        }
    }
    // With a least height of 55 and buttons 21 high, the wrapped panel asks for 55 + 21 + 4 = 80.
    // The 4 is the border under the second line.
    const wxSize least = m_buttonsWrapped
                             ? wxSize(m_panelMinSize.x, m_panelMinSize.y + m_filterButtons->CalcMin().y + 4)
                             : m_panelMinSize;
    // Ends the cycle: the layout below can raise another size event, which comes back here and
    // finds nothing left to change.
    if (least == m_panel->GetMinSize())
        return;
    m_panel->SetMinSize(least);
    // The holder lays the panel out again once this size event is over.
    m_panel->CallAfter(
        [this]
        {
            // The row places its buttons first, then the holder gives the panel its new height,
            // and last the panel spreads that height over its rows.
            m_filterRow->Layout();
            if (wxSizer* holder = m_panel->GetContainingSizer())
                holder->Layout();
            m_panel->Layout();
            m_panel->Refresh();
        });
}

void SearchFilterStrip::ShowRow(bool search)
{
    // Visibility is set before the layout so that the shown row has its width when FitFilterRow
    // reads it. The fit also runs for the search row, to take back a second line's height.
    m_searchRow->Show(search);
    m_filterRow->Show(!search);
    m_panel->Layout();
    FitFilterRow();
    m_wasShown = true;
}

void SearchFilterStrip::ShowSearch() { ShowRow(true); }

void SearchFilterStrip::ShowFilter() { ShowRow(false); }

// The row's own flag stays set while the panel is hidden, so both have to be asked.
bool SearchFilterStrip::IsSearchShown() const { return m_panel->IsShown() && m_searchRow->IsShown(); }

bool SearchFilterStrip::IsFilterShown() const { return m_panel->IsShown() && m_filterRow->IsShown(); }

wxString SearchFilterStrip::GetSearchText() const { return m_searchBox->GetValue(); }

void SearchFilterStrip::OnSearchNow()
{
    // An empty box leaves an empty applied text, which SearchIsActive reports as no search.
    m_searchText = m_searchBox->GetValue();
    m_searchBox->UpdateAutoComplete();
}

void SearchFilterStrip::OnClearSearch()
{
    m_searchText.clear();
    m_searchBox->SetValue(m_searchText);
}

void SearchFilterStrip::RestoreSearch() { m_searchBox->SetValue(m_searchText); }

void SearchFilterStrip::OnGetBitmap(wxBackGroundEvent& event)
{
    if (!m_background.IsOk())
    {
        const wxSize size = m_panel->GetClientSize();
        // A panel not laid out yet has no area to paint: the request climbs on, and the
        // picture is made at the first request that has one.
        if (size.x <= 0 || size.y <= 0)
        {
            event.Skip();
            return;
        }
        m_background.Create(size, wxDisplayDepth());
        // The DC lives only in this block, so the bitmap is no longer selected into it when it is
        // handed out below.
        wxMemoryDC dc(m_background);
        dc.SetBackground(wxBrush(g_rowColour));
        dc.Clear();
    }
    event.SetBitmap(&m_background);
}

} // namespace Dravnel::UI::Controls
