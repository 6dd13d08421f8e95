/*
 * Fetches a map picture while the cell is being constructed and paints it from memory afterwards.
 * The contact id and the address are checked before the settings and the network are touched, and
 * each failure leaves the bitmap invalid. Draw tests only that bitmap, so a failed download shows
 * as an empty area of the same size.
 */
#include "ui/controls/HtmlMapCell.h"

#include "configuration/FieldInfo.h"
#include "configuration/Settings.h"
#include "ui/controls/IControlsHost.h"
#include "wxpoco/wxHTTPClient.h"

#include <wx/dc.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/uri.h>

namespace Dravnel::UI::Controls
{
namespace
{

// The contact id becomes a file name: only a plain number may choose it.
bool IsContactId(const wxString& id)
{
    // Without this test an empty id would pass the loop and name the file ".png".
    if (id.empty())
        return false;
    for (const wxUniChar c : id)
        if (c < '0' || c > '9')
            return false;
    return true;
}

bool IsWebAddress(const wxString& url)
{
    const wxString scheme = wxURI(url).GetScheme().Lower();
    return scheme == "http" || scheme == "https";
}

} // namespace

wxIMPLEMENT_ABSTRACT_CLASS(HtmlMapCell, wxHtmlCell);

HtmlMapCell::HtmlMapCell(wxHtmlWindowInterface* window, const wxString& url, const wxString& contactId)
    : m_windowInterface(window), m_url(url), m_contactId(contactId)
{
    m_Width = 820;
    m_Height = 250;
    m_Descent = 0;
    SetCanLiveOnPagebreak(false);
    // Last, since it needs the address and id stored above.
    DoDownload();
}

void HtmlMapCell::DoDownload()
{
    if (!IsContactId(m_contactId))
    {
        wxLogWarning("The map of contact '%s' is not downloaded: the id is not a number.", m_contactId);
        return;
    }
    if (!IsWebAddress(m_url))
    {
        wxLogWarning("The map address '%s' is not an http or https address.", m_url);
        return;
    }
    const IControlsHost* host = IControlsHost::Get();
    Configuration::FieldInfo* field = Configuration::Settings::GetInstance()->GetField("Model", "DataFilesPath");
    if (!host || !field)
        return;
    // Id 42 ends in "maps", the separator and "42.png", so a later download for the same contact
    // uses the same file.
    const wxString path = host->GetFullPath(field->GetValue().GetString(), true) + "maps" +
                          wxFileName::GetPathSeparator() + wxString::Format("%s.png", m_contactId);
    // The client reports success once the picture decoded, also when the file could not be
    // written (no "maps" folder): the cell then stays blank.
    if (!wxHTTPClient::GetLoaction(m_url, path, wxBITMAP_TYPE_PNG) || !wxFileName::FileExists(path))
        return;
    m_bitmap.LoadFile(path, wxBITMAP_TYPE_PNG);
}

void HtmlMapCell::Draw(wxDC& dc, int x, int y, int, int, wxHtmlRenderingInfo&)
{
    // Drawn at its own size, not scaled to the cell.
    if (m_bitmap.IsOk())
        dc.DrawBitmap(m_bitmap, x + m_PosX, y + m_PosY, false);
}

} // namespace Dravnel::UI::Controls
