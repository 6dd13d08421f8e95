#pragma once

#include "ui/controls/wxColWidthInfo.h"
#include "ui/controls/wxListHtmlHeaderData.h"

#include <wx/control.h>
#include <wx/imaglist.h>
#include <wx/listbase.h>
#include <wx/recguard.h>

namespace Dravnel::UI::Controls
{

class BaseVListBox;
class wxHtmlListHeaderWindow;

/// A list in report style: a column header strip on top, an owner-drawn list body below it
/// and an optional footer at the bottom. The columns are labels with pictures that the
/// user resizes and clicks; they do not lay out the rows, which the body draws itself. The
/// header scrolls sideways with the body. The derived class creates the body and the footer
/// right after Create and stores them (SetListBox, SetFooter); layout waits for both the
/// header and the body. Main thread only.
class wxHtmlListCtrl : public wxControl
{
public:
    wxHtmlListCtrl() = default;
    ~wxHtmlListCtrl() override;
    wxHtmlListCtrl(const wxHtmlListCtrl&) = delete;
    wxHtmlListCtrl& operator=(const wxHtmlListCtrl&) = delete;

    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxLC_REPORT,
                const wxValidator& validator = wxDefaultValidator, const wxString& name = "wxHtmlListCtrl");

    /// Inserts before `col` or appends past the end; -2 as width becomes the label's text
    /// length plus the picture's width (written back into `item`). Always 0.
    long InsertColumn(size_t col, wxListItem& item);
    long InsertColumn(size_t col, const wxString& heading, int format = wxLIST_FORMAT_LEFT, int width = -1);
    bool DeleteColumn(int col);
    bool DeleteAllColumns();
    /// Drops every column, without layout or repaint.
    void ClearAll();
    size_t GetColumnCount() const { return m_columns.GetCount(); }
    bool GetColumn(int col, wxListItem& item) const;
    /// -2 as width becomes the label's text length (written back into `item`).
    bool SetColumn(int col, wxListItem& item);
    int GetColumnWidth(int col) const;
    /// -2: text length + 8, plus the picture's width + 2; -1: 80.
    bool SetColumnWidth(int col, int width);
    /// The sum of the column widths; after a column change it also posts the header event
    /// with that width to the body.
    int GetHeaderWidth() const;
    bool HasHeader() const { return !HasFlag(wxLC_NO_HEADER); }
    const wxListHtmlHeaderData* GetColumnData(int col) const;
    /// The label's width in the control's font, plus 10.
    int GetTextLength(const wxString& text) const;

    wxImageList* GetImageList() const { return m_imageList; }
    /// Not owned.
    void SetImageList(wxImageList* list);
    /// Owned from now on.
    void AssignImageList(wxImageList* list);

    /// The body and the footer, children of this control.
    void SetListBox(BaseVListBox* listBox);
    BaseVListBox* GetListBox() const { return m_listBox; }
    void SetFooter(wxWindow* footer);
    wxWindow* GetFooter() const { return m_footer; }
    wxHtmlListHeaderWindow* GetHeaderWindow() const { return m_headerWindow; }
    int GetHeaderHeight() const { return m_headerHeight; }

    void SetItemCount(size_t count);
    size_t GetItemCount() const;
    void RefreshLine(size_t line);
    void RefreshLines(size_t from, size_t to);
    void RefreshAllLines();
    void RefreshVisibleLines();
    bool ScrollToLine(size_t line);
    size_t GetSelectedCount() const;
    int GetFirstSelected(unsigned long& cookie) const;
    int GetNextSelected(unsigned long& cookie) const;
    void SetSelection(long selection);
    bool DeselectAll();
    /// x: the body's horizontal shift; y: 0. Either may be null.
    void GetViewStart(int* x, int* y) const;
    void CalcUnscrolledPosition(int x, int y, int* xx, int* yy) const;

    /// Lays out the header, body and footer; the footer gets the height it asks for at the
    /// control's width (`GetBestHeight`).
    void ResizeReportView(bool showHeader);
    void RefreshAll();
    void RecalculatePositions(bool noRefresh);
    void CalculateAndSetHeaderHeight();

    void SetWindowStyleFlag(long style) override;
    void SetFocus() override;
    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override;
    void Update() override;
    wxVisualAttributes GetDefaultAttributes() const override { return GetClassDefaultAttributes(GetWindowVariant()); }
    static wxVisualAttributes GetClassDefaultAttributes(wxWindowVariant variant = wxWINDOW_VARIANT_NORMAL);
    bool SetBackgroundColour(const wxColour& colour) override;
    bool SetForegroundColour(const wxColour& colour) override;
    bool SetFont(const wxFont& font) override;
    bool SetCursor(const wxCursor& cursor) override;
    void SetScrollPos(int orient, int pos, bool refresh = true) override;
    int GetScrollPos(int orient) const override;
    void OnInternalIdle() override;
    wxColour GetBackgroundColour() const;
    wxColour GetForegroundColour() const;

protected:
    void DoClientToScreen(int* x, int* y) const override;
    void DoScreenToClient(int* x, int* y) const override;
    wxSize DoGetBestSize() const override { return wxSize(100, 80); }
    bool DoPopupMenu(wxMenu* menu, int x, int y) override;
    /// The body's hit test: the client coordinates are the body's.
    wxHitTest DoHitTest(wxCoord x, wxCoord y) const override;

private:
    void CreateHeaderWindow();
    void OnSize(wxSizeEvent& event);
    void DeleteColumns();

    wxImageList* m_imageList = nullptr; // owned when m_ownsImageList
    bool m_ownsImageList = false;
    wxHtmlListHeaderWindow* m_headerWindow = nullptr; // child window
    BaseVListBox* m_listBox = nullptr;                // child window
    mutable wxRecursionGuardFlag m_converting = 0;    // inside a coordinate conversion
    wxWindow* m_footer = nullptr;                     // child window
    int m_headerHeight = 0;
    wxListHtmlHeaderDataList m_columns; // owned
    ColWidthArray m_columnWidths;       // owned
    mutable int m_totalWidth = 0;
    bool m_needsLayout = true;

    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI::Controls
