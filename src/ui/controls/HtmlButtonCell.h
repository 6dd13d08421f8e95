#pragma once

#include <wx/html/htmlcell.h>

namespace Dravnel::UI::Controls
{

/// A button inside an HTML page: a layout cell that can be shown in three looks (normal,
/// hover, pressed) without laying the page out again. The HTML window finds buttons by
/// the run-time class name "HtmlButtonCell" of this base. Main thread only.
///
/// The look is state of the cell: the three look operations set it, draw the look at
/// once on the given context and ask the window to repaint the cell's rectangle, and
/// `Draw` draws the current look. A repaint composes the look over the page afresh, since
/// wxGTK cannot read back what a window shows.
class HtmlButtonCell : public wxHtmlCell
{
public:
    enum Look
    {
        LOOK_NORMAL,
        LOOK_HOVER,
        LOOK_PRESSED
    };

    /// `window` is the window the page is parsed for; not owned, may be null (printing).
    explicit HtmlButtonCell(wxHtmlWindowInterface* window);

    /// The link cursor (a hand) of the window.
    wxCursor GetMouseCursor(wxHtmlWindowInterface* window) const override;

    /// (x, y) is the origin of the parent container in the context, as in `Draw`.
    virtual void DrawRestore(wxDC& dc, int x, int y) = 0;
    virtual void DrawHover(wxDC& dc, int x, int y) = 0;
    virtual void DrawPressed(wxDC& dc, int x, int y) = 0;

    Look GetLook() const { return m_look; }

protected:
    /// Sets the look and asks the window, if any, to repaint the cell.
    void SetLook(Look look);
    /// The part of a cell's height below the base line for a wxHTML_ALIGN_ value: half for
    /// centre, all for top, none otherwise.
    static int DescentFromAlign(int align, int height);

    wxHtmlWindowInterface* m_windowInterface; // not owned
    Look m_look = LOOK_NORMAL;

private:
    wxDECLARE_ABSTRACT_CLASS(HtmlButtonCell);
};

} // namespace Dravnel::UI::Controls
