#include "imaging/ImgConvertor.h"

#include <cstring>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <mutex>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/wfstream.h>

namespace Dravnel::Core
{

ImgConvertor* ImgConvertor::m_instance = nullptr;

namespace
{

wxImage WhiteCanvas(const wxSize& size)
{
    wxImage canvas(size.GetWidth(), size.GetHeight(), false);
    std::memset(canvas.GetData(), 255, static_cast<size_t>(size.GetWidth()) * size.GetHeight() * 3);
    return canvas;
}

// A wxImage shares its pixels through a reference count that is not atomic, so a plain
// copy of the caller's picture (or Scale returning it unchanged at the same size) would
// change that count from several threads at once. Every step therefore only reads the
// caller's picture and works on a deep copy of its own.

// The picture as it looks on white: transparent and masked parts become white, so that
// pasting it leaves the canvas white there. Takes the thread's own copy and changes it.
wxImage OnWhite(wxImage image)
{
    if (!image.HasAlpha() && !image.HasMask())
        return image;
    if (!image.HasAlpha())
        image.InitAlpha(); // turns the mask colour into full transparency
    unsigned char* rgb = image.GetData();
    const unsigned char* alpha = image.GetAlpha();
    const size_t pixels = static_cast<size_t>(image.GetWidth()) * image.GetHeight();
    for (size_t i = 0; i < pixels; ++i, rgb += 3)
        for (int channel = 0; channel < 3; ++channel)
            rgb[channel] = static_cast<unsigned char>((rgb[channel] * alpha[i] + 255 * (255 - alpha[i]) + 127) / 255);
    image.ClearAlpha();
    return image;
}

bool IsUsableSize(const wxSize& size) { return size.GetWidth() > 0 && size.GetHeight() > 0; }

// Every photo passes through several picture buffers of about a megabyte (the decoded
// photo, the scaled picture, the canvas), made and freed by many download workers at once.
// The C library would map each of them afresh and unmap it on release: the first touch of
// every page faults, and every unmapping interrupts each processor running a thread of the
// process to flush its address translations, which made scaling a photo many times slower
// with the workers busy than alone. Such buffers are therefore kept in the heap for reuse; only far larger ones are
// still mapped of their own, and freed heap memory goes back to the system in large steps.
void KeepLargeBuffersInHeap()
{
#if defined(__GLIBC__)
    constexpr int MappedFrom = 32 * 1024 * 1024;
    constexpr int ReturnedFrom = 64 * 1024 * 1024;
    if (mallopt(M_MMAP_THRESHOLD, MappedFrom) != 1 || mallopt(M_TRIM_THRESHOLD, ReturnedFrom) != 1)
        wxLogWarning("ImgConvertor: the allocator kept its own thresholds");
#endif
}

} // namespace

ImgConvertor* ImgConvertor::GetInstance()
{
    // Photo-download workers may be the first to ask, several at once.
    static std::mutex creation;
    std::lock_guard<std::mutex> guard(creation);
    if (!m_instance)
    {
        KeepLargeBuffersInHeap();
        m_instance = new ImgConvertor;
    }
    return m_instance;
}

ImgConvertor::~ImgConvertor()
{
    if (m_instance == this)
        m_instance = nullptr;
}

std::unique_ptr<wxImage> ImgConvertor::Convert(const wxImage& image, const wxString& name, const wxSize& size) const
{
    if (!image.IsOk())
    {
        wxLogError("ImgConvertor::Convert file:'%s' is faild", name);
        return nullptr;
    }
    switch (m_type)
    {
    case ScaleToFit:
        return DoScale(image, size);
    case CenterUnscaled:
        return Center(image, size);
    }
    return nullptr;
}

std::unique_ptr<wxImage> ImgConvertor::Convert(const wxString& file, const wxSize& size) const
{
    if (m_type != ScaleToFit && m_type != CenterUnscaled)
        return nullptr;
    wxImage image;
    {
        wxLogNull quiet; // one message of our own instead of the decoder's
        image.LoadFile(file, wxBITMAP_TYPE_ANY);
    }
    return Convert(image, file, size);
}

std::unique_ptr<wxImage> ImgConvertor::Center(const wxImage& image, const wxSize& size) const
{
    if (!image.IsOk() || !IsUsableSize(size))
        return nullptr;
    auto canvas = std::make_unique<wxImage>(WhiteCanvas(size));
    // Paste clips the parts that fall outside the canvas, keeping the centre.
    canvas->Paste(OnWhite(image.Copy()), (size.GetWidth() - image.GetWidth()) / 2,
                  (size.GetHeight() - image.GetHeight()) / 2);
    return canvas;
}

// The geometry of the stored photos: the picture sits one pixel left of (or above) its
// slot on the axis it fills, so the canvas's last column (row) stays white, and two white
// lines frame it on the other axis. Stored photos and their layouts rely on this.
std::unique_ptr<wxImage> ImgConvertor::DoScale(const wxImage& image, const wxSize& size) const
{
    if (!image.IsOk() || !IsUsableSize(size))
        return nullptr;
    const int pw = image.GetWidth();
    const int ph = image.GetHeight();
    const int tw = size.GetWidth();
    const int th = size.GetHeight();
    double ratio = static_cast<double>(pw) / tw;
    int h = static_cast<int>(ph / ratio);
    int w = tw;
    const bool fitHeight = h > th;
    int offset = 0;
    if (fitHeight)
    {
        ratio = static_cast<double>(ph) / th;
        h = th;
        w = static_cast<int>(pw / ratio);
        offset = (tw - w) / 2;
    }
    else
        offset = (th - h) / 2;

    auto canvas = std::make_unique<wxImage>(WhiteCanvas(size));
    if (w < 1 || h < 1)
        return canvas; // nothing drawable
    // Box averaging reads every source pixel once when shrinking; bilinear suffices when
    // enlarging (site photos are often smaller than the full size), where bicubic costs
    // several times as much for no difference worth seeing in a photo.
    const wxImageResizeQuality quality = w <= pw && h <= ph ? wxIMAGE_QUALITY_BOX_AVERAGE : wxIMAGE_QUALITY_BILINEAR;
    // Scaling only reads the caller's picture; a copy is needed only to whiten it, or when
    // Scale would hand back the picture itself, sharing it.
    const bool plain = !image.HasAlpha() && !image.HasMask() && (w != pw || h != ph);
    const wxImage scaled = plain ? image.Scale(w, h, quality) : OnWhite(image.Copy()).Scale(w, h, quality);
    if (fitHeight)
    {
        canvas->Paste(scaled, offset, -1);
        for (const int x : {offset, offset + w})
            if (x >= 0 && x < tw)
                canvas->SetRGB(wxRect(x, 0, 1, th), 255, 255, 255);
    }
    else
    {
        canvas->Paste(scaled, -1, offset);
        for (const int y : {offset, offset + h})
            if (y >= 0 && y < th)
                canvas->SetRGB(wxRect(0, y, tw, 1), 255, 255, 255);
    }
    return canvas;
}

std::unique_ptr<wxImage> ImgConvertor::Rotate(const wxString& file, int turn) const
{
    wxImage image;
    {
        wxLogNull quiet;
        if (!image.LoadFile(file, wxBITMAP_TYPE_ANY))
            return nullptr;
    }
    const wxSize size = image.GetSize();
    switch (turn)
    {
    case 1:
        image = image.Rotate90(true);
        break;
    case 2:
        image = image.Rotate180();
        break;
    case 3:
        image = image.Rotate90(false);
        break;
    default:
        break;
    }
    return DoScale(image, size);
}

bool ImgConvertor::ConvertAndSave(const wxImage& image, const wxString& source, const wxString& target,
                                  const wxSize& size, bool removeSource, wxBitmapType type) const
{
    return Save(Convert(image, source, size).get(), source, target, removeSource, type);
}

bool ImgConvertor::ConvertAndSave(const wxString& source, const wxString& target, const wxSize& size, bool removeSource,
                                  wxBitmapType type) const
{
    return Save(Convert(source, size).get(), source, target, removeSource, type);
}

bool ImgConvertor::RotateAndSave(const wxString& source, const wxString& target, int turn, bool removeSource,
                                 wxBitmapType type) const
{
    return Save(Rotate(source, turn).get(), source, target, removeSource, type);
}

// Writing goes to a unique temporary file beside the target that replaces the target only
// when completely written; the source is deleted last. A full disk or a missing folder
// thus loses neither the source nor an older target.
bool ImgConvertor::Save(const wxImage* picture, const wxString& source, const wxString& target, bool removeSource,
                        wxBitmapType type) const
{
    if (!picture)
        return false;
    const wxFileName targetName(target);
    wxString temporary;
    {
        wxLogNull quiet;
        temporary =
            wxFileName::CreateTempFileName(wxFileName(targetName.GetPath(), "." + targetName.GetName()).GetFullPath());
    }
    if (temporary.empty())
    {
        wxLogError("ImgConvertor: cannot write '%s'", target);
        return false;
    }
    bool written = false;
    {
        wxFileOutputStream stream(temporary);
        written = stream.IsOk() && picture->SaveFile(stream, type) && stream.Close();
    }
    if (!written || !wxRenameFile(temporary, target, true))
    {
        wxRemoveFile(temporary);
        wxLogError("ImgConvertor: cannot write '%s'", target);
        return false;
    }
    if (removeSource && !wxFileName(source).SameAs(targetName))
        wxRemoveFile(source);
    return true;
}

} // namespace Dravnel::Core
