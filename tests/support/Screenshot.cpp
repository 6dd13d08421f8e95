/*
 * Copies a rectangle of the screen into an image, then answers questions about its pixels and can
 * save it as a PNG. Built from a window, it also keeps the client area's offset, which ColourAt
 * adds to each point; built from a plain rectangle, the offset stays (0, 0). CountColour goes
 * through ColourAt, so both use the same coordinates.
 */
#include "support/Screenshot.h"

#include "support/TestPaths.h"

#include <gdk/gdk.h>
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/filename.h>
#include <wx/window.h>

namespace Dravnel::Test
{

Screenshot::Screenshot(wxWindow* window) : Screenshot(window->GetScreenRect())
{
    // With the window at (100, 50) on the screen and its client area starting at (105, 80), the
    // offset is (5, 30).
    m_clientOrigin = window->ClientToScreen(wxPoint(0, 0)) - window->GetScreenRect().GetPosition();
}

Screenshot::Screenshot(const wxRect& screen)
{
    // Read from the root window through GDK: a blit from wxScreenDC gives the pixels of an
    // earlier moment on wxGTK 3.2, not what the window shows now.
    GdkPixbuf* pixbuf =
        gdk_pixbuf_get_from_window(gdk_get_default_root_window(), screen.x, screen.y, screen.width, screen.height);
    if (pixbuf)
        m_image = wxBitmap(pixbuf).ConvertToImage(); // the bitmap takes the pixbuf
}

wxColour Screenshot::ColourAt(const wxPoint& point) const
{
    const wxPoint at = point + m_clientOrigin;
    if (!m_image.IsOk() || at.x < 0 || at.y < 0 || at.x >= m_image.GetWidth() || at.y >= m_image.GetHeight())
        return wxColour();
    return wxColour(m_image.GetRed(at.x, at.y), m_image.GetGreen(at.x, at.y), m_image.GetBlue(at.x, at.y));
}

size_t Screenshot::CountColour(const wxRect& rect, const wxColour& colour) const
{
    // Points outside the picture give an invalid colour, so they never match a valid one.
    size_t count = 0;
    for (int y = rect.GetTop(); y <= rect.GetBottom(); ++y)
        for (int x = rect.GetLeft(); x <= rect.GetRight(); ++x)
            if (ColourAt(x, y) == colour)
                ++count;
    return count;
}

wxString Screenshot::Save(const wxString& name) const
{
    wxString file = name;
    if (file.empty())
    {
        // Null while no test is running, hence the fixed name as a fallback.
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        file = test ? wxString::FromUTF8(test->test_suite_name()) + "." + wxString::FromUTF8(test->name())
                    : wxString("screenshot");
    }
    // Parameterised names hold "/".
    file.Replace("/", "_");
    const wxFileName path(wxString::FromUTF8(DRAVNEL_TEST_OUTPUT_DIR), file, "png");
    if (!wxFileName::Mkdir(path.GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL) ||
        !m_image.SaveFile(path.GetFullPath(), wxBITMAP_TYPE_PNG))
        return wxString();
    return path.GetFullPath();
}

} // namespace Dravnel::Test
