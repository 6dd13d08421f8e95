#include "imaging/ImgConvertor.h"

#include "imaging/PictureFile.h"

#include <algorithm>
#include <cstring>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <mutex>
#include <vector>
#include <wx/file.h>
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

// A canvas that is white outside `covered` (a rectangle inside it) and not yet drawn inside:
// a picture that is then drawn there is not written twice.
wxImage WhiteCanvasAround(const wxSize& size, const wxRect& covered)
{
    wxImage canvas(size.GetWidth(), size.GetHeight(), false);
    unsigned char* data = canvas.GetData();
    const size_t row = static_cast<size_t>(size.GetWidth()) * 3;
    const auto white = [&](int y, int from, int to)
    {
        if (from < to)
            std::memset(data + static_cast<size_t>(y) * row + static_cast<size_t>(from) * 3, 255,
                        static_cast<size_t>(to - from) * 3);
    };
    for (int y = 0; y < size.GetHeight(); ++y)
        if (y < covered.GetTop() || y > covered.GetBottom())
            white(y, 0, size.GetWidth());
        else
        {
            white(y, 0, covered.GetLeft());
            white(y, covered.GetRight() + 1, size.GetWidth());
        }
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

// Where one axis of an enlarged picture reads its source: the two neighbouring source
// pixels and their weights, computed as the toolkit's bilinear scaling does, so that the
// pixels come out the same to the last bit.
struct BilinearStep
{
    int first = 0;
    int second = 0;
    double weight = 0; // of the second pixel
    double rest = 0;   // of the first pixel
};

std::vector<BilinearStep> BilinearSteps(int from, int to)
{
    std::vector<BilinearStep> steps(static_cast<size_t>(to));
    const int last = from - 1;
    const auto step = [last](double position)
    {
        BilinearStep s;
        const int first = static_cast<int>(position);
        const int second = first == last ? first : first + 1;
        s.weight = position - first;
        s.rest = 1.0 - s.weight;
        s.first = std::clamp(first, 0, last);
        s.second = std::clamp(second, 0, last);
        return s;
    };
    if (to > 1)
    {
        const double factor = static_cast<double>(from - 1) / (to - 1);
        for (int i = 0; i < to; ++i)
            steps[static_cast<size_t>(i)] = step(static_cast<double>(i) * factor);
    }
    else
        steps[0] = step(static_cast<double>(last) / 2.0);
    return steps;
}

// Enlarges a picture without transparency to w x h straight into the canvas with its top
// left corner at (left, top), clipped to the canvas; the same pixels as scaling with
// wxIMAGE_QUALITY_BILINEAR and pasting the result there. Each output row mixes two source
// rows that were first mixed across; a source row is mixed across once and kept while
// output rows still need it, instead of once for every output pixel, and no picture-sized
// buffer is made in between.
void EnlargeInto(const wxImage& image, int w, int h, wxImage& canvas, int left, int top)
{
    const int x0 = std::max(0, -left);
    const int x1 = std::min(w, canvas.GetWidth() - left);
    const int y0 = std::max(0, -top);
    const int y1 = std::min(h, canvas.GetHeight() - top);
    if (x0 >= x1 || y0 >= y1)
        return;
    const std::vector<BilinearStep> across = BilinearSteps(image.GetWidth(), w);
    const std::vector<BilinearStep> down = BilinearSteps(image.GetHeight(), h);
    const unsigned char* source = image.GetData();
    const size_t sourceRow = static_cast<size_t>(image.GetWidth()) * 3;
    const size_t values = static_cast<size_t>(x1 - x0) * 3;

    // Two mixed source rows; output rows only move down the source, so the one not asked
    // for is the one to replace.
    std::vector<double> mixed(2 * values);
    int held[2] = {-1, -1};
    const auto row = [&](int y) -> const double*
    {
        for (int k = 0; k < 2; ++k)
            if (held[k] == y)
                return &mixed[static_cast<size_t>(k) * values];
        const int k = held[0] < held[1] ? 0 : 1;
        held[k] = y;
        const unsigned char* line = source + static_cast<size_t>(y) * sourceRow;
        double* out = &mixed[static_cast<size_t>(k) * values];
        for (int x = x0; x < x1; ++x, out += 3)
        {
            const BilinearStep& s = across[static_cast<size_t>(x)];
            const unsigned char* a = line + static_cast<size_t>(s.first) * 3;
            const unsigned char* b = line + static_cast<size_t>(s.second) * 3;
            for (int c = 0; c < 3; ++c)
                out[c] = a[c] * s.rest + b[c] * s.weight;
        }
        return &mixed[static_cast<size_t>(k) * values];
    };

    unsigned char* target = canvas.GetData();
    const size_t targetRow = static_cast<size_t>(canvas.GetWidth()) * 3;
    for (int y = y0; y < y1; ++y)
    {
        const BilinearStep& s = down[static_cast<size_t>(y)];
        const double* upper = row(s.first);
        const double* lower = row(s.second);
        unsigned char* out = target + static_cast<size_t>(top + y) * targetRow + static_cast<size_t>(left + x0) * 3;
        for (size_t i = 0; i < values; ++i)
            out[i] = static_cast<unsigned char>(upper[i] * s.rest + lower[i] * s.weight + 0.5);
    }
}

// Every photo passes through several picture buffers of about a megabyte (the decoded
// photo, the scaled picture, the canvas), made and freed by many download workers at once.
// The C library would map each of them afresh and unmap it on release: the first touch of
// every page faults, and every unmapping interrupts each processor running a thread of the
// process to flush its address translations, which made scaling a photo many times slower
// with the workers busy than alone. Such buffers are therefore kept in the heap for reuse; only far larger ones are
// still mapped of their own, and freed heap memory goes back to the system in large steps.
// Each worker allocates from an arena of its own, which keeps as much freed memory as the
// step before it gives any back: a step as large as an arena (64 MB) left every worker that
// once decoded a large picture holding some 50 MB for good, so the step stays well above a
// photo's buffers and well below an arena.
void KeepLargeBuffersInHeap()
{
#if defined(__GLIBC__)
    constexpr int MappedFrom = 32 * 1024 * 1024;
    constexpr int ReturnedFrom = 16 * 1024 * 1024;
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
    PictureFile::Reservation held; // outlives the picture, until it is converted
    wxImage image;
    PictureFile::Load(file, image, held, PictureFile::MaxPhotoPixels, "photo");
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

    if (w < 1 || h < 1)
        return std::make_unique<wxImage>(WhiteCanvas(size)); // nothing drawable
    // Box averaging reads every source pixel once when shrinking; bilinear suffices when
    // enlarging (site photos are often smaller than the full size), where bicubic costs
    // several times as much for no difference worth seeing in a photo.
    const bool shrinking = w <= pw && h <= ph;
    // Scaling only reads the caller's picture; a copy is needed only to whiten it, or when
    // Scale would hand back the picture itself, sharing it.
    const bool plain = !image.HasAlpha() && !image.HasMask() && (w != pw || h != ph);
    const int left = fitHeight ? offset : -1;
    const int top = fitHeight ? -1 : offset;
    // Drawing covers the part of the canvas the picture falls on; only the rest is whitened.
    const wxRect covered = wxRect(left, top, w, h).Intersect(wxRect(size));
    auto canvas = std::make_unique<wxImage>(covered.IsEmpty() ? WhiteCanvas(size) : WhiteCanvasAround(size, covered));
    if (shrinking)
        canvas->Paste(plain ? image.Scale(w, h, wxIMAGE_QUALITY_BOX_AVERAGE)
                            : OnWhite(image.Copy()).Scale(w, h, wxIMAGE_QUALITY_BOX_AVERAGE),
                      left, top);
    else if (!image.HasAlpha() && !image.HasMask())
        EnlargeInto(image, w, h, *canvas, left, top);
    else
        EnlargeInto(OnWhite(image.Copy()), w, h, *canvas, left, top);
    if (fitHeight)
    {
        for (const int x : {offset, offset + w})
            if (x >= 0 && x < tw)
                canvas->SetRGB(wxRect(x, 0, 1, th), 255, 255, 255);
    }
    else
    {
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
    // The picture goes into the file as it was made: opened again, emptied on the way, it
    // would be written out to the disk at once when closed, though it is renamed a moment
    // later and often deleted soon after.
    wxFile file;
    {
        wxLogNull quiet;
        temporary = wxFileName::CreateTempFileName(
            wxFileName(targetName.GetPath(), "." + targetName.GetName()).GetFullPath(), &file);
    }
    if (temporary.empty())
    {
        wxLogError("ImgConvertor: cannot write '%s'", target);
        return false;
    }
    bool written = false;
    {
        wxFileOutputStream stream(file);
        written = stream.IsOk() && picture->SaveFile(stream, type) && stream.Close() && file.Close();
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
