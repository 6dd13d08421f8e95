// The picture download of the HTTP client. It decodes and writes pictures with wx's image
// code, which lives in wx's GUI libraries, so it is kept out of the headless library.
#include "wxpoco/wxHTTPClient.h"

#include <string>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

bool wxHTTPClient::GetLoaction(const wxString& url, const wxString& path, wxBitmapType type)
{
    wxHTTPClient client;
    client.SetHeader("Accept", "*/*");
    client.SetHeader("User-Agent", "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0; .NET CLR 1.0.3705)");
    client.SetHeader("Content-Type", "image/*");
    // The map queries carry percent-encoded addresses: encoded once more, "%20" would reach
    // the service as the text "%20".
    client.KeepQueryEncoding();
    if (!client.InitSession(url))
        return false;
    std::unique_ptr<wxPocoInputStream> stream = client.GetStream(url, wxString());
    if (!stream)
        return false;
    std::string body;
    const bool read = ReadBody(*stream, url, body);
    stream.reset();
    if (!read)
    {
        wxLogError("Reading the picture of '%s' failed", UrlForLog(url));
        return false;
    }

    wxImage image;
    {
        // A body that is no picture is an expected outcome here, reported by the result.
        wxLogNull quiet;
        wxMemoryInputStream memory(body.data(), body.size());
        if (!image.LoadFile(memory, wxBITMAP_TYPE_ANY))
            return false;
    }
    if (!image.SaveFile(path, type))
    {
        wxLogError("Can't save the picture of '%s' to '%s'", UrlForLog(url), path);
        return false;
    }
    return true;
}
