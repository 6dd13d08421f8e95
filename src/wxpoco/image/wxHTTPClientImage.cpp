// The picture download of the HTTP client. It decodes and writes pictures with wx's image
// code, which lives in wx's GUI libraries, so it is kept out of the headless library.
#include "imaging/PictureFile.h"
#include "wxpoco/wxHTTPClient.h"

#include <string>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>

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

    // The map service's answer is decoded as a site's photo is: only after its header has
    // told its size, within the photo limit and the memory budget of decoded pictures. The
    // decoder reads a file: the body is written beside the picture's place first.
    const wxString folder = wxFileName(path).GetPath();
    const wxString downloaded = wxFileName::CreateTempFileName(wxFileName(folder, "map").GetFullPath());
    if (downloaded.empty())
    {
        wxLogError("Can't save the picture of '%s' to '%s'", UrlForLog(url), path);
        return false;
    }
    Dravnel::Core::PictureFile::Reservation held;
    wxImage image;
    bool loaded = false;
    {
        wxFFile file(downloaded, "wb");
        // A body that is no picture is an expected outcome here, reported by the result.
        loaded = file.Write(body.data(), body.size()) == body.size() && file.Close() &&
                 Dravnel::Core::PictureFile::Load(downloaded, image, held, Dravnel::Core::PictureFile::MaxPhotoPixels,
                                                  "map picture");
    }
    wxRemoveFile(downloaded);
    if (!loaded)
        return false;
    if (!image.SaveFile(path, type))
    {
        wxLogError("Can't save the picture of '%s' to '%s'", UrlForLog(url), path);
        return false;
    }
    return true;
}
