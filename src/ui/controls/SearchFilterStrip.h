#pragma once

#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxBackGroundEvent;
class wxBoxSizer;
class wxPanel;
class wxSizer;
class wxWindow;

namespace Dravnel::UI::Controls
{

class SearchCtrl;

/// What the offer and the contact search-and-filter strips share: the search row with its
/// remembered-search box, the frame of the filter row, the close buttons, switching between
/// the rows, the kept search text and the flat background answered to the children. The
/// strip panel owns one and forwards to it; the child windows belong to the panel's window
/// tree. Main thread only.
class SearchFilterStrip
{
public:
    /// The sizer flags of the strip's labels and fields, and of the panels' rows beside them.
    static constexpr int ItemFlags = wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT;

    /// Ids of the strip's children; the owner of the panel connects to them.
    enum Ids
    {
        ID_SEARCH_BOX = 9100,
        ID_FIND = 9101,
        ID_SEARCH_RESET = 9102,
        ID_SEARCH_CLOSE = 9103,
        ID_FILTER_CLOSE = 9104,
        ID_APPLY = 9105,
        ID_FILTER_RESET = 9106
    };

    explicit SearchFilterStrip(wxPanel* panel) : m_panel(panel) {}

    /// The panel's vertical sizer with the box of the two rows in it; returns the rows box.
    wxBoxSizer* CreateRowsBox();
    /// Adds the search row to the rows box; the "Search:" label goes in with the sizer flags
    /// and border given (the two strips space it differently).
    void CreateSearchRow(wxBoxSizer* rows, int labelFlags, int labelBorder);
    /// Adds the filter row to the rows box and returns the box its filter items go into.
    wxBoxSizer* CreateFilterRow(wxBoxSizer* rows);
    /// Ends the filter items with the spacer, "Apply" and "Reset" (the last with the flags
    /// given), then adds the row's close button. In a row narrower than its items "Apply" and
    /// "Reset" go to a second line under them, and the panel asks its holder for the height.
    void FinishFilterRow(wxBoxSizer* items, int resetFlags);

    /// Gives the window at least the width, wider when its text needs it: the fonts here are
    /// larger than the pixel sizes of the layout were made for.
    static void WidenToFit(wxWindow* window, int width);
    /// A label of the strip: bold, dark grey, translated by the caller.
    static void AddLabel(wxWindow* parent, wxSizer* sizer, const wxString& text, int flags, int border);

    void ShowSearch();
    void ShowFilter();
    bool IsSearchShown() const;
    bool IsFilterShown() const;
    bool WasVisible() const { return m_wasShown; }
    /// Forgets that a row was shown (the strip was closed).
    void ClearShown() { m_wasShown = false; }

    SearchCtrl* GetSearchBox() const { return m_searchBox; }
    /// The parent of the filter items.
    wxPanel* GetFilterRow() const { return m_filterRow; }
    bool SearchIsActive() const { return !m_searchText.empty(); }
    wxString GetSearchText() const;
    /// Keeps the box's text as the applied search and records it in the shared history.
    void OnSearchNow();
    /// Empties the applied search and the box (with a text event, so its menu is rebuilt).
    void OnClearSearch();
    /// Puts the applied search back into the box (with a text event).
    void RestoreSearch();

    /// Answers a child's background request with a flat grey picture made at the panel's
    /// client size of the first request and kept at that size.
    void OnGetBitmap(wxBackGroundEvent& event);

private:
    void AddCloseButton(wxWindow* row, wxSizer* sizer, int id);
    void AddButton(wxWindow* row, wxSizer* sizer, int id, const wxString& text, int flags);
    void ShowRow(bool search);
    /// Puts "Apply" and "Reset" after the filter items or on the line under them, as the
    /// filter row's width allows, and sets the panel's least height to match.
    void FitFilterRow();

    wxPanel* m_panel; // not owned: the strip panel that owns this
    wxPanel* m_searchRow = nullptr;
    wxPanel* m_filterRow = nullptr;
    /// The filter row's lines: the items with the close button, then the buttons when they
    /// do not fit beside the items. Owned by the row's sizer.
    wxBoxSizer* m_filterLines = nullptr;
    wxBoxSizer* m_filterItems = nullptr;
    /// The spacer, "Apply" and "Reset".
    wxBoxSizer* m_filterButtons = nullptr;
    /// The width the filter row needs on one line; 0 until first measured.
    int m_filterRowWidth = 0;
    bool m_buttonsWrapped = false;
    /// The panel's least size as its creator gave it.
    wxSize m_panelMinSize;
    SearchCtrl* m_searchBox = nullptr;
    wxString m_searchText;
    wxBitmap m_background;
    bool m_wasShown = false;
};

} // namespace Dravnel::UI::Controls
