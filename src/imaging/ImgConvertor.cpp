#include "imaging/ImgConvertor.h"

#include "imaging/JpegErrors.h"
#include "imaging/PictureFile.h"

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif
#include <jpeglib.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <memory>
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

bool IsPlain(const wxImage& image) { return !image.HasAlpha() && !image.HasMask(); }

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

// The source pixels one pixel of a shrunk picture averages along one axis, first and last
// included: those whose span [i, i + 1) meets the pixel's span [d, d + 1) scaled by from / to,
// as the toolkit's box averaging takes them.
struct BoxSpan
{
    int first = 0;
    int last = 0;
};

std::vector<BoxSpan> BoxSpans(int from, int to)
{
    std::vector<BoxSpan> spans(static_cast<size_t>(to));
    for (int d = 0; d < to; ++d)
    {
        const int64_t start = int64_t(d) * from / to;
        const int64_t end = (int64_t(d + 1) * from + to - 1) / to - 1;
        spans[static_cast<size_t>(d)] = {static_cast<int>(std::clamp<int64_t>(start, 0, from - 1)),
                                         static_cast<int>(std::clamp<int64_t>(end, 0, from - 1))};
    }
    return spans;
}

// Where a picture of pw x ph goes when fitted into a canvas of tw x th: scaled to w x h, it
// sits one pixel left of (or above) its slot on the axis it fills, so the canvas's last
// column (row) stays white, and two white lines frame it on the other axis, at `offset` and
// just past its end. Stored photos and their layouts rely on this.
struct Fit
{
    int w = 0;
    int h = 0;
    int offset = 0;
    bool fitHeight = false;
    int left = 0;
    int top = 0;
    /// False when the picture would be less than a pixel wide or high: the canvas stays white.
    bool drawable = false;
};

Fit FitInto(const wxSize& picture, const wxSize& canvas)
{
    const int pw = picture.GetWidth();
    const int ph = picture.GetHeight();
    const int tw = canvas.GetWidth();
    const int th = canvas.GetHeight();
    Fit fit;
    double ratio = static_cast<double>(pw) / tw;
    fit.h = static_cast<int>(ph / ratio);
    fit.w = tw;
    fit.fitHeight = fit.h > th;
    if (fit.fitHeight)
    {
        ratio = static_cast<double>(ph) / th;
        fit.h = th;
        fit.w = static_cast<int>(pw / ratio);
        fit.offset = (tw - fit.w) / 2;
    }
    else
        fit.offset = (th - fit.h) / 2;
    fit.left = fit.fitHeight ? fit.offset : -1;
    fit.top = fit.fitHeight ? -1 : fit.offset;
    fit.drawable = fit.w >= 1 && fit.h >= 1;
    return fit;
}

#if defined(__GNUC__) && defined(__x86_64__)
// `MixRows` four doubles at a time where the processor has AVX: still separate multiplies
// and adds (no fused multiply-add, which rounds once and would change bytes), in the same
// order. Returns how many values it mixed, a multiple of sixteen.
__attribute__((target("avx"))) size_t MixRowsWide(const double* upper, const double* lower, const BilinearStep& step,
                                                  size_t count, unsigned char* out)
{
    const __m256d rest = _mm256_set1_pd(step.rest);
    const __m256d weight = _mm256_set1_pd(step.weight);
    const __m256d half = _mm256_set1_pd(0.5);
    __m128i mixed[4];
    size_t i = 0;
    for (; i + 16 <= count; i += 16)
    {
        for (size_t part = 0; part < 4; ++part)
        {
            const size_t at = i + part * 4;
            const __m256d sum = _mm256_add_pd(_mm256_mul_pd(_mm256_loadu_pd(upper + at), rest),
                                              _mm256_mul_pd(_mm256_loadu_pd(lower + at), weight));
            mixed[part] = _mm256_cvttpd_epi32(_mm256_add_pd(sum, half));
        }
        const __m128i low = _mm_packs_epi32(mixed[0], mixed[1]);
        const __m128i high = _mm_packs_epi32(mixed[2], mixed[3]);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
    }
    return i;
}

bool HasAvx()
{
    static const bool has = __builtin_cpu_supports("avx");
    return has;
}
#endif

// Mixes two rows of values with the weights of one bilinear step, rounding as the toolkit
// does: each value is (upper * rest + lower * weight + 0.5) cut to a byte. SSE2 works on
// two doubles at once with the same operations in the same order, so the bytes are equal.
void MixRows(const double* upper, const double* lower, const BilinearStep& step, size_t count, unsigned char* out)
{
    size_t i = 0;
#if defined(__GNUC__) && defined(__x86_64__)
    if (HasAvx())
        i = MixRowsWide(upper, lower, step, count, out);
#endif
#if defined(__SSE2__)
    const __m128d rest = _mm_set1_pd(step.rest);
    const __m128d weight = _mm_set1_pd(step.weight);
    const __m128d half = _mm_set1_pd(0.5);
    const auto mix = [&](size_t at)
    {
        const __m128d sum =
            _mm_add_pd(_mm_mul_pd(_mm_loadu_pd(upper + at), rest), _mm_mul_pd(_mm_loadu_pd(lower + at), weight));
        return _mm_cvttpd_epi32(_mm_add_pd(sum, half));
    };
    for (; i + 8 <= count; i += 8)
    {
        const __m128i low = _mm_unpacklo_epi64(mix(i), mix(i + 2));
        const __m128i high = _mm_unpacklo_epi64(mix(i + 4), mix(i + 6));
        const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(low, high), _mm_setzero_si128());
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), bytes);
    }
#endif
    for (; i < count; ++i)
        out[i] = static_cast<unsigned char>(upper[i] * step.rest + lower[i] * step.weight + 0.5);
}

// The rows of a canvas holding a picture fitted into it (`Fit`), made one at a time from
// the top down, with the same pixels as scaling the picture with the toolkit (box
// averaging when it shrinks on both axes, bilinear otherwise, itself when its size does
// not change) and pasting it on white. A picture can so go into its file row by row,
// without a canvas or a scaled copy held whole. Only reads the picture, which must have
// no transparency and must outlive the object.
class FittedRows
{
public:
    FittedRows(const wxImage& picture, const wxSize& canvas)
        : m_source(picture.GetData()), m_sourceWidth(picture.GetWidth()), m_sourceHeight(picture.GetHeight()),
          m_canvas(canvas), m_fit(FitInto(picture.GetSize(), canvas))
    {
        if (!m_fit.drawable)
            return;
        // The picture's columns and rows that fall on the canvas.
        m_x0 = std::max(0, -m_fit.left);
        m_x1 = std::min(m_fit.w, canvas.GetWidth() - m_fit.left);
        m_y0 = std::max(0, -m_fit.top);
        m_y1 = std::min(m_fit.h, canvas.GetHeight() - m_fit.top);
        if (m_x0 >= m_x1 || m_y0 >= m_y1)
            return;
        const size_t values = static_cast<size_t>(m_x1 - m_x0) * 3;
        if (m_fit.w == m_sourceWidth && m_fit.h == m_sourceHeight)
            m_mode = Mode::Same;
        else if (m_fit.w <= m_sourceWidth && m_fit.h <= m_sourceHeight)
        {
            m_mode = Mode::Box;
            m_across = BoxSpans(m_sourceWidth, m_fit.w);
            m_down = BoxSpans(m_sourceHeight, m_fit.h);
            m_sums.resize(static_cast<size_t>(m_across[m_x1 - 1].last - m_across[m_x0].first + 1) * 3);
        }
        else
        {
            m_mode = Mode::Bilinear;
            m_steps = BilinearSteps(m_sourceWidth, m_fit.w);
            m_stepsDown = BilinearSteps(m_sourceHeight, m_fit.h);
            m_mixed.resize(2 * values);
            // The source columns the visible pixels read, first and last included.
            m_lineFirst = m_steps[static_cast<size_t>(m_x0)].first;
            m_line.resize(static_cast<size_t>(m_steps[static_cast<size_t>(m_x1 - 1)].second - m_lineFirst + 1) * 3);
        }
    }

    /// Writes the next row of the canvas, its width times three bytes, into `row`.
    void Next(unsigned char* row)
    {
        const int y = m_y++;
        const int width = m_canvas.GetWidth();
        std::memset(row, 255, static_cast<size_t>(width) * 3);
        const int py = y - m_fit.top;
        if (m_mode != Mode::Nothing && py >= m_y0 && py < m_y1)
        {
            unsigned char* out = row + static_cast<size_t>(m_fit.left + m_x0) * 3;
            if (m_mode == Mode::Same)
                std::memcpy(out, Line(py) + static_cast<size_t>(m_x0) * 3, static_cast<size_t>(m_x1 - m_x0) * 3);
            else if (m_mode == Mode::Box)
                BoxRow(py, out);
            else
                BilinearRow(py, out);
        }
        if (!m_fit.drawable)
            return;
        if (m_fit.fitHeight)
        {
            for (const int x : {m_fit.offset, m_fit.offset + m_fit.w})
                if (x >= 0 && x < width)
                    std::memset(row + static_cast<size_t>(x) * 3, 255, 3);
        }
        else if (y == m_fit.offset || y == m_fit.offset + m_fit.h)
            std::memset(row, 255, static_cast<size_t>(width) * 3);
    }

private:
    enum class Mode
    {
        Nothing,
        Same,
        Box,
        Bilinear
    };

    const unsigned char* Line(int y) const
    {
        return m_source + static_cast<size_t>(y) * static_cast<size_t>(m_sourceWidth) * 3;
    }

    // Sums every column the row's boxes reach over the box's source rows once, then each
    // box from its columns' sums; divided as the toolkit divides. A column's sum fits 32
    // bits: a box is as high as the picture is high over the canvas, far below 2^24 rows
    // for any picture that fits in memory.
    void BoxRow(int py, unsigned char* out)
    {
        const BoxSpan& rows = m_down[static_cast<size_t>(py)];
        const int firstColumn = m_across[static_cast<size_t>(m_x0)].first;
        std::fill(m_sums.begin(), m_sums.end(), 0);
        for (int j = rows.first; j <= rows.last; ++j)
            AddRow(Line(j) + static_cast<size_t>(firstColumn) * 3);
        const int height = rows.last - rows.first + 1;
        for (int x = m_x0; x < m_x1; ++x, out += 3)
        {
            const BoxSpan& columns = m_across[static_cast<size_t>(x)];
            const uint32_t* sum = &m_sums[static_cast<size_t>(columns.first - firstColumn) * 3];
            uint64_t red = 0;
            uint64_t green = 0;
            uint64_t blue = 0;
            for (int i = columns.first; i <= columns.last; ++i, sum += 3)
            {
                red += sum[0];
                green += sum[1];
                blue += sum[2];
            }
            const auto count = static_cast<double>(static_cast<uint64_t>(height) *
                                                   static_cast<uint64_t>(columns.last - columns.first + 1));
#if defined(__SSE2__)
            // Red and green in one division of two doubles: the same quotients.
            const __m128i both = _mm_cvttpd_epi32(
                _mm_div_pd(_mm_set_pd(static_cast<double>(green), static_cast<double>(red)), _mm_set1_pd(count)));
            out[0] = static_cast<unsigned char>(_mm_cvtsi128_si32(both));
            out[1] = static_cast<unsigned char>(_mm_cvtsi128_si32(_mm_srli_si128(both, 4)));
#else
            out[0] = static_cast<unsigned char>(static_cast<double>(red) / count);
            out[1] = static_cast<unsigned char>(static_cast<double>(green) / count);
#endif
            out[2] = static_cast<unsigned char>(static_cast<double>(blue) / count);
        }
    }

    void AddRow(const unsigned char* line)
    {
        uint32_t* sums = m_sums.data();
        const size_t count = m_sums.size();
        size_t k = 0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        for (; k + 16 <= count; k += 16)
        {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + k));
            const __m128i low = _mm_unpacklo_epi8(bytes, zero);
            const __m128i high = _mm_unpackhi_epi8(bytes, zero);
            // Written out: as an array and a loop, the four parts went through memory.
            const auto add = [sums, k](size_t part, __m128i word)
            {
                auto* at = reinterpret_cast<__m128i*>(sums + k + part * 4);
                _mm_storeu_si128(at, _mm_add_epi32(_mm_loadu_si128(at), word));
            };
            add(0, _mm_unpacklo_epi16(low, zero));
            add(1, _mm_unpackhi_epi16(low, zero));
            add(2, _mm_unpacklo_epi16(high, zero));
            add(3, _mm_unpackhi_epi16(high, zero));
        }
#endif
        for (; k < count; ++k)
            sums[k] += line[k];
    }

    // Each output row mixes two source rows that were first mixed across; a source row is
    // mixed across once and kept while output rows still need it (output rows only move
    // down the source), instead of once for every output pixel.
    void BilinearRow(int py, unsigned char* out)
    {
        const BilinearStep& step = m_stepsDown[static_cast<size_t>(py)];
        const double* upper = Mixed(step.first);
        const double* lower = Mixed(step.second);
        MixRows(upper, lower, step, static_cast<size_t>(m_x1 - m_x0) * 3, out);
    }

    const double* Mixed(int y)
    {
        const size_t values = m_mixed.size() / 2;
        for (int k = 0; k < 2; ++k)
            if (m_held[k] == y)
                return &m_mixed[static_cast<size_t>(k) * values];
        const int k = m_held[0] < m_held[1] ? 0 : 1;
        m_held[k] = y;
        // The row's bytes as doubles first: each is read by two or more output pixels.
        const unsigned char* line = Line(y) + static_cast<size_t>(m_lineFirst) * 3;
        size_t i = 0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        for (; i + 4 <= m_line.size(); i += 4)
        {
            uint32_t four = 0;
            std::memcpy(&four, line + i, sizeof four);
            const __m128i words =
                _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(four)), zero), zero);
            _mm_storeu_pd(&m_line[i], _mm_cvtepi32_pd(words));
            _mm_storeu_pd(&m_line[i + 2], _mm_cvtepi32_pd(_mm_srli_si128(words, 8)));
        }
#endif
        for (; i < m_line.size(); ++i)
            m_line[i] = line[i];
        double* out = &m_mixed[static_cast<size_t>(k) * values];
        for (int x = m_x0; x < m_x1; ++x, out += 3)
        {
            const BilinearStep& s = m_steps[static_cast<size_t>(x)];
            const double* a = &m_line[static_cast<size_t>(s.first - m_lineFirst) * 3];
            const double* b = &m_line[static_cast<size_t>(s.second - m_lineFirst) * 3];
#if defined(__SSE2__)
            // The first two channels at once, with the same operations as the third.
            _mm_storeu_pd(out, _mm_add_pd(_mm_mul_pd(_mm_loadu_pd(a), _mm_set1_pd(s.rest)),
                                          _mm_mul_pd(_mm_loadu_pd(b), _mm_set1_pd(s.weight))));
            out[2] = a[2] * s.rest + b[2] * s.weight;
#else
            for (int c = 0; c < 3; ++c)
                out[c] = a[c] * s.rest + b[c] * s.weight;
#endif
        }
        return &m_mixed[static_cast<size_t>(k) * values];
    }

    const unsigned char* m_source; // not owned
    const int m_sourceWidth;
    const int m_sourceHeight;
    const wxSize m_canvas;
    const Fit m_fit;
    Mode m_mode = Mode::Nothing;
    int m_x0 = 0;
    int m_x1 = 0;
    int m_y0 = 0;
    int m_y1 = 0;
    int m_y = 0; // the next canvas row
    std::vector<BoxSpan> m_across;
    std::vector<BoxSpan> m_down;
    std::vector<uint32_t> m_sums; // the columns' sums over a box's rows
    std::vector<BilinearStep> m_steps;
    std::vector<BilinearStep> m_stepsDown;
    std::vector<double> m_line;  // the source row being mixed, as doubles
    int m_lineFirst = 0;         // the source column it starts at
    std::vector<double> m_mixed; // two source rows mixed across
    int m_held[2] = {-1, -1};    // the source rows they are
};

bool SaveInto(const wxImage& picture, wxFile& file, wxBitmapType type)
{
    wxFileOutputStream stream(file);
    return stream.IsOk() && picture.SaveFile(stream, type) && stream.Close();
}

// Compressed bytes collected in a block and written to the file when it is full.
struct JpegFileTarget
{
    jpeg_destination_mgr manager;
    wxFile* file;
    bool failed;
    JOCTET block[16384];
};

void JpegTargetStart(j_compress_ptr info)
{
    auto* target = reinterpret_cast<JpegFileTarget*>(info->dest);
    target->manager.next_output_byte = target->block;
    target->manager.free_in_buffer = sizeof target->block;
}

boolean JpegTargetFull(j_compress_ptr info)
{
    auto* target = reinterpret_cast<JpegFileTarget*>(info->dest);
    if (target->file->Write(target->block, sizeof target->block) != sizeof target->block)
        target->failed = true;
    JpegTargetStart(info);
    return TRUE;
}

void JpegTargetEnd(j_compress_ptr info)
{
    auto* target = reinterpret_cast<JpegFileTarget*>(info->dest);
    const size_t count = sizeof target->block - target->manager.free_in_buffer;
    if (count > 0 && target->file->Write(target->block, count) != count)
        target->failed = true;
}

// Compresses the canvas rows into the file with libjpeg's defaults, as the toolkit's JPEG
// handler saves a picture that carries no options: the same bytes.
bool WriteJpeg(wxFile& file, const wxSize& size, FittedRows& rows)
{
    std::vector<unsigned char> row(static_cast<size_t>(size.GetWidth()) * 3);
    auto target = std::make_unique<JpegFileTarget>();
    target->manager.init_destination = JpegTargetStart;
    target->manager.empty_output_buffer = JpegTargetFull;
    target->manager.term_destination = JpegTargetEnd;
    target->file = &file;
    target->failed = false;
    jpeg_compress_struct info;
    JpegErrors errors;
    errors.Attach(info);
    if (setjmp(errors.exit))
    {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    info.dest = &target->manager;
    info.image_width = static_cast<JDIMENSION>(size.GetWidth());
    info.image_height = static_cast<JDIMENSION>(size.GetHeight());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    JSAMPROW pointer = row.data();
    while (info.next_scanline < info.image_height)
    {
        rows.Next(row.data());
        jpeg_write_scanlines(&info, &pointer, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return !target->failed;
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

// Box averaging reads every source pixel once when shrinking; bilinear suffices when
// enlarging (site photos are often smaller than the full size), where bicubic costs several
// times as much for no difference worth seeing in a photo.
std::unique_ptr<wxImage> ImgConvertor::DoScale(const wxImage& image, const wxSize& size) const
{
    if (!image.IsOk() || !IsUsableSize(size))
        return nullptr;
    // Scaling only reads the caller's picture; a copy is made only to whiten it.
    const wxImage whitened = IsPlain(image) ? wxImage() : OnWhite(image.Copy());
    FittedRows rows(IsPlain(image) ? image : whitened, size);
    auto canvas = std::make_unique<wxImage>(size.GetWidth(), size.GetHeight(), false);
    const size_t row = static_cast<size_t>(size.GetWidth()) * 3;
    for (int y = 0; y < size.GetHeight(); ++y)
        rows.Next(canvas->GetData() + static_cast<size_t>(y) * row);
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
    if (m_type != ScaleToFit || type != wxBITMAP_TYPE_JPEG || !image.IsOk() || !IsUsableSize(size))
    {
        const std::unique_ptr<wxImage> picture = Convert(image, source, size);
        return picture &&
               Save([&](wxFile& file) { return SaveInto(*picture, file, type); }, source, target, removeSource);
    }
    // A stored photo goes into its file as its rows are made: no canvas is held whole.
    const wxImage whitened = IsPlain(image) ? wxImage() : OnWhite(image.Copy());
    FittedRows rows(IsPlain(image) ? image : whitened, size);
    return Save([&](wxFile& file) { return WriteJpeg(file, size, rows); }, source, target, removeSource);
}

bool ImgConvertor::ConvertAndSave(const wxString& source, const wxString& target, const wxSize& size, bool removeSource,
                                  wxBitmapType type) const
{
    if (m_type != ScaleToFit && m_type != CenterUnscaled)
        return false;
    PictureFile::Reservation held; // outlives the picture
    wxImage image;
    PictureFile::Load(source, image, held, PictureFile::MaxPhotoPixels, "photo");
    return ConvertAndSave(image, source, target, size, removeSource, type);
}

bool ImgConvertor::RotateAndSave(const wxString& source, const wxString& target, int turn, bool removeSource,
                                 wxBitmapType type) const
{
    const std::unique_ptr<wxImage> picture = Rotate(source, turn);
    return picture && Save([&](wxFile& file) { return SaveInto(*picture, file, type); }, source, target, removeSource);
}

// Writing goes to a unique temporary file beside the target that replaces the target only
// when completely written; the source is deleted last. A full disk or a missing folder
// thus loses neither the source nor an older target.
bool ImgConvertor::Save(const std::function<bool(wxFile&)>& write, const wxString& source, const wxString& target,
                        bool removeSource) const
{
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
    const bool written = write(file) && file.Close();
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
