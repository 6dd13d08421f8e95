#pragma once

#include <wx/bitmap.h>
#include <wx/html/htmlcell.h>
#include <wx/string.h>

namespace Dravnel::UI::Controls
{

/// The map of a contact's address (the "GOOGLEMAP" tag): an 820 x 250 area that shows the
/// picture downloaded when the cell is made, or stays blank. Not a button. Main thread only.
class HtmlMapCell : public wxHtmlCell
{
public:
    /// Downloads the map at once (see `DoDownload`); `window` is not owned.
    HtmlMapCell(wxHtmlWindowInterface* window, const wxString& url, const wxString& contactId);

    /// Fetches `m_url` into "maps/<contact id>.png" under the data folder and loads it. This
    /// holds the calling thread until the HTTP client returns. Nothing is fetched for a
    /// contact id that is not all decimal digits (it names the file) or an address that is
    /// not http or https.
    void DoDownload();
    void Draw(wxDC& dc, int x, int y, int viewY1, int viewY2, wxHtmlRenderingInfo& info) override;

    const wxBitmap& GetBitmap() const { return m_bitmap; }

private:
    wxHtmlWindowInterface* m_windowInterface; // not owned
    wxString m_url;
    wxString m_contactId;
    wxBitmap m_bitmap;

    wxDECLARE_ABSTRACT_CLASS(HtmlMapCell);
};

} // namespace Dravnel::UI::Controls
