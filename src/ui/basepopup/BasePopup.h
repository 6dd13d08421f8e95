#pragma once

#include <wx/gdicmn.h>
#include <wx/popupwin.h>

class wxBoxSizer;
class wxGraphicsPath;
class wxKeyEvent;
class wxPaintEvent;
class wxScrolledWindow;

namespace Dravnel::UI
{

namespace Controls
{
class StaticText;
}

/// The base of the program's balloon popups: a light grey-blue balloon with rounded corners
/// and a triangular pointer on its top edge, hung below the point it belongs to and closed
/// by a click outside, by Escape or by the derived popup's own buttons. While it is shown the
/// modal-window flag of Core::Inform is raised, and the owner window can be frozen so that
/// it does not repaint underneath. A derived popup supplies only CreateControls; its
/// constructor with a parent calls Init and then Create. Main thread only.
class BasePopup : public wxPopupTransientWindow
{
public:
    /// Where the balloon's pointer sits on its top edge.
    enum Placing : int
    {
        /// Decided by Position from the room on the screen (a default placing only).
        PLACING_AUTO = 0,
        PLACING_LEFT = 1,
        PLACING_RIGHT = 2,
        PLACING_MIDDLE = 3
    };

    /// Where Position puts a popup: its top-left corner on the screen and the pointer.
    struct Placement
    {
        wxPoint position;
        Placing placing = PLACING_MIDDLE;
    };

    BasePopup();
    /// Destroys the window; leaves the modal-window flag and the owner alone.
    ~BasePopup() override;

    /// Builds the popup window as a child of `parent` (may be null), which becomes the owner
    /// window: the balloon panel, the controls of CreateControls, the size and the centring
    /// on the parent. The toolkit's answer.
    bool Create(wxWindow* parent);
    /// Current placing 3 (middle), default placing 0 (decided by the room on the screen).
    virtual void Init();
    void SetDefaultPlacing(Placing placing) { m_defaultPlacing = placing; }
    Placing GetDefaultPlacing() const { return m_defaultPlacing; }
    /// The placing decided by the last Position (3 before any).
    Placing GetPlacing() const { return m_placing; }
    /// The owner given to Create; null when none. Not owned.
    wxWindow* GetOwnerWindow() const { return m_owner; }
    /// The balloon panel, parent of every control of a derived popup.
    wxScrolledWindow* GetPanel() const { return m_panel; }

    /// Where a popup `width` pixels wide opens below the anchor (screen coordinates) on the
    /// display with the given geometry. Always below, never flipped; the pointer's tip lands
    /// on the column anchor.x + anchorSize.width in a left-to-right layout.
    static Placement ComputePlacement(const wxPoint& anchor, const wxSize& anchorSize, int width, const wxRect& display,
                                      bool rightToLeft, Placing defaultPlacing);

    /// Sets the modal-window flag to `show`, then shows or hides the window. Always true.
    bool Show(bool show = true) override;
    /// Places the popup below the anchor (screen coordinates; callers pass a zero size) on
    /// the display that holds the anchor, and cuts the window to the balloon's shape.
    void Position(const wxPoint& anchor, const wxSize& anchorSize) override;
    /// Pops up with no focus window; `focus` is ignored.
    void Popup(wxWindow* focus = nullptr) override;
    bool ProcessLeftDown(wxMouseEvent& event) override;

    /// Freezes the owner unless there is none or it is frozen already.
    virtual void Activate();
    /// Hides the popup, then runs OnDismiss: what every way of closing it does.
    using wxPopupTransientWindowBase::DismissAndNotify;

protected:
    /// Thaws the owner one level when it is frozen, then lowers the modal-window flag.
    void OnDismiss() override;
    /// Adds the derived popup's controls to the content sizer, as children of GetPanel.
    virtual void CreateControls() = 0;
    wxBoxSizer* GetContentSizer() const { return m_contentSizer; }
    /// A label of the balloon's look (12-point bold in the heading colour) on the panel.
    Controls::StaticText* CreateLabel(const wxString& text, int id) const;
    /// True while a child control needs Escape itself (a label being edited): the key then
    /// goes to that control instead of closing the popup.
    virtual bool KeepsEscape() const { return false; }

    /// Escape dismisses with notification unless KeepsEscape; any other key goes on.
    void OnChar(wxKeyEvent& event);

private:
    void OnPaint(wxPaintEvent& event);
    /// The window shape of a W x H balloon with the pointer of the placing.
    static wxGraphicsPath MakeShapePath(int width, int height, Placing placing);
    /// The painted outline inside the panel, pulled one pixel in from its edges.
    static wxGraphicsPath MakeOutlinePath(int width, int height, Placing placing);

    wxWindow* m_owner = nullptr; // not owned
    wxScrolledWindow* m_panel = nullptr;
    wxBoxSizer* m_contentSizer = nullptr;
    Placing m_defaultPlacing = PLACING_AUTO;
    Placing m_placing = PLACING_MIDDLE;

    wxDECLARE_ABSTRACT_CLASS(BasePopup);
    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI
