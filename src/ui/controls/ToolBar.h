#pragma once

#include "ui/controls/ToolBarArt.h"
#include "ui/controls/ToolBarItemArray.h"

#include <memory>
#include <wx/control.h>

namespace Dravnel::UI::Controls
{

/// Toolbar style bits.
enum
{
    ToolBarStyleText = 1,
    ToolBarStyleNoAutoResize = 4,
    ToolBarStyleGripper = 8,
    ToolBarStyleOverflow = 16,
    ToolBarStyleVertical = 32,
    ToolBarStyleHorzText = 64
};

/// The main window's toolbar: an ordered row of items laid out by box sizers and painted
/// by an exchangeable art. A button is its outline (a graphics path from the item's path
/// builder), so interlocking arrow shapes are painted and found under the mouse by the
/// same path. Main thread only.
class ToolBar : public wxControl
{
public:
    ToolBar() = default;
    ToolBar(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
            const wxSize& size = wxDefaultSize, long style = 0);
    ~ToolBar() override;
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0);

    void SetWindowStyleFlag(long style) override;
    long GetWindowStyleFlag() const override { return m_style; }
    /// Takes ownership; the previous art is deleted.
    void SetArtProvider(ToolBarArt* art);
    ToolBarArt* GetArtProvider() const { return m_art.get(); }
    bool SetFont(const wxFont& font) override;

    // Items; each add returns the stored item. Nothing is laid out until Realize.
    ToolBarItem* AddTool(int toolId, const wxString& label, const wxBitmap& bitmap, const wxString& shortHelp = {},
                         wxItemKind kind = wxITEM_NORMAL);
    ToolBarItem* AddTool(int toolId, const wxString& label, const wxBitmap& bitmap, const wxBitmap& disabledBitmap,
                         wxItemKind kind, const wxString& shortHelp, const wxString& longHelp, wxObject* clientData);
    ToolBarItem* AddControl(wxControl* control, const wxString& label = {});
    ToolBarItem* AddLabel(int toolId, const wxString& label = {}, int width = -1);
    ToolBarItem* AddSeparator();
    ToolBarItem* AddSpacer(int pixels);
    ToolBarItem* AddStretchSpacer(int proportion = 1);
    void Clear();
    bool DeleteTool(int toolId);
    bool DeleteByIndex(int index);
    /// Lays the items out; false only when no drawing context can be had.
    bool Realize();

    ToolBarItem* FindTool(int toolId) const;
    ToolBarItem* FindToolByIndex(int index) const;
    /// The item whose painted outline holds the point (client coordinates); none before the
    /// first paint or when the item does not fit.
    ToolBarItem* FindToolByPosition(wxCoord x, wxCoord y) const;
    ToolBarItem* FindToolByPositionWithPacking(wxCoord x, wxCoord y) const;
    int GetToolIndex(int toolId) const;
    size_t GetToolCount() const { return m_items.GetCount(); }
    wxControl* FindControl(int windowId);
    wxRect GetToolRect(int toolId) const;
    bool GetToolFitsByIndex(int index) const;
    bool GetToolFits(int toolId) const;
    bool GetToolBarFits() const;

    void EnableTool(int toolId, bool state);
    bool GetToolEnabled(int toolId) const;
    void ToggleTool(int toolId, bool state);
    bool GetToolToggled(int toolId) const;
    void SetToolLabel(int toolId, const wxString& label);
    wxString GetToolLabel(int toolId) const;
    void SetToolBitmap(int toolId, const wxBitmap& bitmap);
    wxBitmap GetToolBitmap(int toolId) const;
    void SetToolShortHelp(int toolId, const wxString& help);
    wxString GetToolShortHelp(int toolId) const;
    void SetToolLongHelp(int toolId, const wxString& help);
    wxString GetToolLongHelp(int toolId) const;
    void SetToolProportion(int toolId, int proportion);
    int GetToolProportion(int toolId) const;
    void SetToolDropDown(int toolId, bool dropDown);
    bool GetToolDropDown(int toolId) const;
    void SetToolSticky(int toolId, bool sticky);
    bool GetToolSticky(int toolId) const;

    void SetMargins(int left, int right, int top, int bottom);
    void SetToolPacking(int packing) { m_toolPacking = packing; }
    int GetToolPacking() const { return m_toolPacking; }
    void SetToolBorderPadding(int padding) { m_toolBorderPadding = padding; }
    int GetToolBorderPadding() const { return m_toolBorderPadding; }
    void SetToolSeparation(int separation);
    int GetToolSeparation() const;
    void SetToolTextOrientation(int orientation);
    int GetToolTextOrientation() const { return m_toolTextOrientation; }
    void SetGripperVisible(bool visible);
    bool GetGripperVisible() const { return m_gripperVisible; }
    void SetOverflowVisible(bool visible);
    bool GetOverflowVisible() const { return m_overflowVisible; }
    void SetCustomOverflowItems(const ToolBarItemArray& prepend, const ToolBarItemArray& append);
    int GetOverflowState() const { return m_overflowState; }
    wxRect GetOverflowRect() const;
    wxSize GetLabelSize(const wxString& label);
    void SetToolBitmapSize(const wxSize&) {}
    void SetOrientation(int) {}
    wxSize GetToolBitmapSize() const { return wxSize(16, 15); }

    void SetHoverItem(ToolBarItem* item);
    void SetPressedItem(ToolBarItem* item);
    void RefreshOverflowState();

protected:
    /// Called after each item is painted; does nothing here.
    virtual void OnCustomRender(wxDC& dc, const ToolBarItem& item, const wxRect& rect);
    void DoSetSize(int x, int y, int width, int height, int sizeFlags = wxSIZE_AUTO) override;
    /// Takes enabled and checked states from the update handlers.
    void DoIdleUpdate();

    void OnSize(wxSizeEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnMiddleDown(wxMouseEvent& event);
    void OnMiddleUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeaveWindow(wxMouseEvent& event);
    void OnSetCursor(wxSetCursorEvent& event);

private:
    ToolBarItem* AddItem(ToolBarItem& item);
    /// The right and middle press: stores the action item unless over gripper or overflow.
    void StoreOtherPress(const wxPoint& point);
    /// The right and middle release of a normal tool; rightAnywhere raises -1 elsewhere.
    void RaiseOtherClick(wxEventType type, const wxPoint& point, bool rightAnywhere);
    void ResetAction();
    /// Clears the state bit on every item and sets it on the given one (none allowed);
    /// repaints at once when it moved.
    void MoveStateBit(int bit, ToolBarItem* item);
    void RefreshNow();

    std::unique_ptr<ToolBarArt> m_art;
    ToolBarItemArray m_items;
    wxSizer* m_sizer = nullptr; ///< owned; replaced by every Realize
    ToolBarItem* m_actionItem = nullptr;
    ToolBarItem* m_tipItem = nullptr;
    wxSizerItem* m_gripperSizerItem = nullptr;
    wxSizerItem* m_overflowSizerItem = nullptr;
    wxSize m_absoluteMinSize;
    wxPoint m_actionPos = wxPoint(-1, -1);
    ToolBarItemArray m_customOverflowPrepend;
    ToolBarItemArray m_customOverflowAppend;
    int m_leftPadding = 0;
    int m_rightPadding = 0;
    int m_topPadding = 0;
    int m_bottomPadding = 0;
    int m_toolPacking = 0;
    int m_toolBorderPadding = 1;
    int m_toolTextOrientation = ToolBarTextBottom;
    int m_overflowState = 0;
    bool m_dragging = false;
    bool m_gripperVisible = false;
    bool m_overflowVisible = false;
    /// A plain left press was handled and its release has not come: GTK may follow it
    /// with a double-click event for the same press, which must not count twice.
    bool m_leftPressOpen = false;
    long m_style = 0;

    wxDECLARE_EVENT_TABLE();
    wxDECLARE_DYNAMIC_CLASS_NO_COPY(ToolBar);
};

} // namespace Dravnel::UI::Controls
