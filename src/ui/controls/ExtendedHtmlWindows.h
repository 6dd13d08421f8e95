#pragma once

#include "ui/controls/HtmlButtonAction.h"

#include <wx/html/htmlwin.h>

namespace Dravnel::UI::Controls
{

/// An HTML window for pages with button cells: it follows the button under the pointer,
/// shows its hover and pressed looks, and turns a click on it into `DoButtonAction`. The
/// base raises the item events of the favourite, call and print buttons. Main thread only.
///
/// A click is a left release, a left double-click or a right press inside the hovered
/// button; the press need not have started on it.
class ExtendedHtmlWindows : public wxHtmlWindow
{
public:
    ExtendedHtmlWindows() = default;
    ExtendedHtmlWindows(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize, long style = wxHW_DEFAULT_STYLE,
                        const wxString& name = "htmlWindow");
    ~ExtendedHtmlWindows() override;

    /// Clears the hover cell and sets the event handler to the parent's.
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxHW_DEFAULT_STYLE,
                const wxString& name = "htmlWindow");

    /// Shows the page without its comments (see `WithoutComments`).
    bool SetPage(const wxString& source) override;
    /// The page last given to `SetPage`, comments included (the parser's copy has none).
    const wxString& GetPageSource() const { return m_pageSource; }
    /// The page without its comments. The offer pages keep their fillers' markers as
    /// comments, and the toolkit's HTML parser misses a tag that follows a comment directly:
    /// an end tag missed so leaves its font in force for the words after it, which are then
    /// drawn in another font than they were measured in. Text from web pages is escaped, so
    /// every comment is a marker.
    static wxString WithoutComments(const wxString& source);

    /// Forgets the hover cell without drawing; call it before replacing the page.
    void ClearButton() { m_hoverCell = nullptr; }
    /// Where the window's events go from now on (not owned).
    void SetEventHandler(wxEvtHandler* handler) { m_eventHandler = handler; }

    /// A picture button was clicked; `event` is at the button's bottom centre.
    virtual void DoButtonAction(HtmlButtonAction action, wxMouseEvent& event);
    /// A text button was clicked; the event's id is the button's id. The base does nothing.
    virtual void DoButtonAction(wxMouseEvent& event);

    /// Takes the button cell under the pointer as hover cell when there is none.
    void TryInitHoverButton();
    /// Whether the client point is outside the hover cell (its edges count as inside).
    bool IsButtonOut(int x, int y) const;

    /// The button cell under the pointer, or null; for tests and derived windows.
    wxHtmlCell* GetHoverCell() const { return m_hoverCell; }

protected:
    /// True for the program's button cells.
    static bool IsButtonCell(const wxHtmlCell* cell);

    wxEvtHandler* m_eventHandler = nullptr; // not owned
    wxHtmlCell* m_hoverCell = nullptr;      // not owned: belongs to the page shown
    wxString m_pageSource;

private:
    void OnMouseAction(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnCellHover(wxHtmlCellEvent& event);

    enum class Look
    {
        Restore,
        Hover,
        Pressed
    };
    /// Takes the cell as hover cell with the origin of its parent.
    void SetHoverCell(wxHtmlCell* cell);
    /// Whether the event is inside the hover cell; otherwise the hover cell is forgotten
    /// (without drawing) and the event passed on to the HTML window.
    bool IsOnHoverButton(wxMouseEvent& event);
    /// Ends a text selection that a press outside a button began.
    void EndSelection();
    /// Sets the hover cell's look; the cell repaints its rectangle.
    void ShowLook(Look look);

    /// Client coordinates of the hover cell's parent origin, scroll offset included.
    wxPoint m_hoverOrigin;

    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI::Controls
