#pragma once

#include <functional>
#include <wx/bitmap.h>
#include <wx/graphics.h>
#include <wx/object.h>
#include <wx/sizer.h>

namespace Dravnel::UI::Controls
{

class ToolBarItem;

/// Builds an item's outline for painting and hit testing: given the item and the
/// context that is about to paint it, returns the item's path, building it again only
/// when the item's slot moved or changed size since it was last built.
using ToolBarPathBuilder = std::function<wxGraphicsPath(ToolBarItem& item, wxGraphicsContext* gc)>;

/// Item kinds beyond the toolkit's wxItemKind values.
enum
{
    ToolBarItemDropDownKind = 3,
    ToolBarItemControl = 4,
    ToolBarItemLabel = 5,
    ToolBarItemSpacer = 6
};

/// Item state bits.
enum
{
    ToolBarItemStateNormal = 0,
    ToolBarItemStateHover = 2,
    ToolBarItemStatePressed = 4,
    ToolBarItemStateDisabled = 8,
    ToolBarItemStateChecked = 32
};

/// One item of the toolbar: a button, separator, spacer, label or embedded control.
/// A button's outline is a graphics path made by the owner's path builder; the same path
/// paints the button and finds it under the mouse.
class ToolBarItem : public wxObject
{
public:
    ToolBarItem() = default;
    /// Copies every field but the path builder.
    ToolBarItem(const ToolBarItem& other);
    ToolBarItem& operator=(const ToolBarItem& other);
    void Assign(const ToolBarItem& other);

    int GetId() const { return m_toolId; }
    int GetKind() const { return m_kind; }
    const wxString& GetLabel() const { return m_label; }
    const wxBitmap& GetBitmap() const { return m_bitmap; }
    void SetBitmap(const wxBitmap& bitmap) { m_bitmap = bitmap; }
    const wxBitmap& GetDisabledBitmap() const { return m_disabledBitmap; }
    const wxString& GetShortHelp() const { return m_shortHelp; }
    void SetShortHelp(const wxString& help) { m_shortHelp = help; }
    int GetState() const { return m_state; }
    /// Replaces the whole state (the main window shows the active monitoring mode so).
    void SetState(int state) { m_state = state; }
    bool IsSticky() const { return m_sticky; }
    bool HasDropDown() const { return m_dropDown; }
    const wxSize& GetMinSize() const { return m_minSize; }
    void SetProportion(int proportion) { m_proportion = proportion; }
    /// The item's slot in the current layout; null until the toolbar is realized.
    wxSizerItem* GetSizerItem() const { return m_sizerItem; }

    void SetPathBuilder(const ToolBarPathBuilder& builder) { m_pathBuilder = builder; }
    /// True once a path was built; an item without one is never found by position.
    bool HasPath() const { return m_hasPath; }
    /// The slot rectangle the cached path was built for.
    const wxRect& GetPathRect() const { return m_pathRect; }
    wxGraphicsPath GetPath() const { return m_path; }
    /// Stores the path built for the slot rectangle.
    void SetPath(const wxGraphicsPath& path, const wxRect& rect);
    /// The path builder's result for this context; the cached path without a builder.
    wxGraphicsPath InitPath(wxGraphicsContext* gc);

private:
    friend class ToolBar;

    ToolBarPathBuilder m_pathBuilder;
    wxWindow* m_window = nullptr; ///< not owned: the embedded control of a control item
    wxString m_label;
    wxBitmap m_bitmap;
    wxBitmap m_disabledBitmap;
    wxString m_shortHelp;
    wxString m_longHelp;
    wxSizerItem* m_sizerItem = nullptr; ///< not owned: belongs to the toolbar's sizer
    wxSize m_minSize = wxDefaultSize;
    int m_spacerPixels = 0;
    int m_toolId = 0;
    int m_kind = 0;
    int m_state = 0;
    int m_proportion = 0;
    bool m_dropDown = true;
    bool m_sticky = true;
    long m_userData = 0;
    int m_alignment = wxALIGN_CENTER;
    wxGraphicsPath m_path;
    wxRect m_pathRect;
    bool m_hasPath = false;
};

} // namespace Dravnel::UI::Controls
