#pragma once

#include <ostream>
#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>

class wxWindow;

namespace Dravnel::Test
{

/// What a window shows on the screen: its screen rectangle read from the X root window
/// (wxGTK cannot read a window's own pixels back). Probes take points in the
/// window's client coordinates. The window must be shown and painted (GuiTest::Settle).
class Screenshot
{
public:
    explicit Screenshot(wxWindow* window);
    /// What the screen shows in the rectangle (screen coordinates), for windows of other
    /// programs; probes take points relative to the rectangle.
    explicit Screenshot(const wxRect& screenArea);

    const wxImage& GetImage() const { return m_image; }
    /// The colour at a client point; an invalid colour outside the picture.
    wxColour ColourAt(const wxPoint& point) const;
    wxColour ColourAt(int x, int y) const { return ColourAt(wxPoint(x, y)); }
    /// How many pixels of the client rectangle have exactly the colour.
    size_t CountColour(const wxRect& rect, const wxColour& colour) const;
    /// Saves the picture as "<name>.png" in the test output folder; an empty name is the
    /// running test's "<suite>.<test>". Returns the file's path, empty on failure.
    wxString Save(const wxString& name = wxString()) const;

private:
    wxImage m_image;
    /// The client origin inside the picture.
    wxPoint m_clientOrigin;
};

} // namespace Dravnel::Test

/// Colours in test failures as "rgb(r, g, b)" (found by argument lookup).
inline void PrintTo(const wxColour& colour, std::ostream* out)
{
    *out << (colour.IsOk() ? colour.GetAsString(wxC2S_CSS_SYNTAX).utf8_string() : std::string("invalid colour"));
}
