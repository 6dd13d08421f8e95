#include "imaging/ImgConvertor.h"

#include "data/memory/AllocatorSettings.h"
#include "imaging/JpegErrors.h"
#include "imaging/PictureFile.h"
#include "imaging/PictureRows.h"

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif
#include <jpeglib.h>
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

// Puts the picture on white in place: transparent and masked parts become white, so that
// pasting it leaves the canvas white there. For a picture that nobody shares (the thread's
// own copy), or the toolkit copies it first.
void PutOnWhite(wxImage& image)
{
    if (!image.HasAlpha() && !image.HasMask())
        return;
    if (!image.HasAlpha())
        image.InitAlpha(); // turns the mask colour into full transparency
    unsigned char* rgb = image.GetData();
    const unsigned char* alpha = image.GetAlpha();
    const size_t pixels = static_cast<size_t>(image.GetWidth()) * image.GetHeight();
    for (size_t i = 0; i < pixels; ++i, rgb += 3)
        for (int channel = 0; channel < 3; ++channel)
            rgb[channel] = static_cast<unsigned char>((rgb[channel] * alpha[i] + 255 * (255 - alpha[i]) + 127) / 255);
    image.ClearAlpha();
}

// The picture as it looks on white. Takes the thread's own copy and changes it.
wxImage OnWhite(wxImage image)
{
    PutOnWhite(image);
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

// The rows of a picture without transparency, three bytes a pixel, as a scaling reads them:
// each row asked for is valid until the next is asked for or the lines are told that rows
// before it are needed no more.
class SourceLines
{
public:
    SourceLines(int width, int height) : m_width(width), m_height(height) {}
    virtual ~SourceLines() = default;
    SourceLines(const SourceLines&) = delete;
    SourceLines& operator=(const SourceLines&) = delete;

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    virtual const unsigned char* Line(int y) = 0;

private:
    const int m_width;
    const int m_height;
};

// The rows of a picture held whole. Only reads it; it must outlive the lines.
class ImageLines : public SourceLines
{
public:
    explicit ImageLines(const wxImage& picture)
        : SourceLines(picture.GetWidth(), picture.GetHeight()), m_data(picture.GetData())
    {
    }
    const unsigned char* Line(int y) override
    {
        return m_data + static_cast<size_t>(y) * static_cast<size_t>(GetWidth()) * 3;
    }

private:
    const unsigned char* m_data; // not owned
};

// The rows of a picture file decoded as they are asked for, from the top down, each once:
// a row is kept until `Forget` passes it, so that several scalings reading the file at
// once hold only the rows between the lowest one any of them still needs and the highest
// one read. A row asked for after the file turned out broken is white, and `Failed` says so.
class StreamedLines : public SourceLines
{
public:
    explicit StreamedLines(PictureRows& rows) : SourceLines(rows.GetWidth(), rows.GetHeight()), m_rows(rows) {}

    const unsigned char* Line(int y) override
    {
        while (m_next <= y)
        {
            std::vector<unsigned char> line = TakeLine();
            if (!m_failed && !m_rows.ReadRow(line.data()))
                m_failed = true;
            if (m_failed)
                std::fill(line.begin(), line.end(), 255);
            if (m_next >= m_keepFrom)
                m_kept.push_back(std::move(line));
            else
                m_spare.push_back(std::move(line));
            ++m_next;
        }
        if (m_kept.empty()) // a row already forgotten: only `ReadToEnd` reads so
            return nullptr;
        return m_kept[static_cast<size_t>(y - (m_next - static_cast<int>(m_kept.size())))].data();
    }
    /// Rows above `y` are read no more.
    void Forget(int y)
    {
        m_keepFrom = std::max(m_keepFrom, y);
        while (!m_kept.empty() && m_next - static_cast<int>(m_kept.size()) < m_keepFrom)
        {
            m_spare.push_back(std::move(m_kept.front()));
            m_kept.pop_front();
        }
    }
    bool Failed() const { return m_failed; }
    /// Decodes the rows that no scaling read, so that a file broken there is found broken
    /// too; false when the file is broken.
    bool ReadToEnd()
    {
        Forget(GetHeight());
        if (m_next < GetHeight())
            Line(GetHeight() - 1);
        return !m_failed;
    }

private:
    std::vector<unsigned char> TakeLine()
    {
        if (m_spare.empty())
            return std::vector<unsigned char>(static_cast<size_t>(GetWidth()) * 3);
        std::vector<unsigned char> line = std::move(m_spare.back());
        m_spare.pop_back();
        return line;
    }

    PictureRows& m_rows;                           // not owned
    std::deque<std::vector<unsigned char>> m_kept; // the rows up to m_next - 1
    std::vector<std::vector<unsigned char>> m_spare;
    int m_next = 0;     // the next row to decode
    int m_keepFrom = 0; // rows above it are kept no more
    bool m_failed = false;
};

// The rows of a canvas holding a picture fitted into it (`Fit`), made one at a time from
// the top down, with the same pixels as scaling the picture with the toolkit (box
// averaging when it shrinks on both axes, bilinear otherwise, itself when its size does
// not change) and pasting it on white. A picture can so go into its file row by row,
// without a canvas or a scaled copy held whole, and from its file row by row too: the
// source rows a canvas row reads only move down. Reads the lines, which must outlive the
// object.
class FittedRows
{
public:
    FittedRows(SourceLines& lines, const wxSize& canvas)
        : m_lines(lines), m_sourceWidth(lines.GetWidth()), m_sourceHeight(lines.GetHeight()), m_canvas(canvas),
          m_fit(FitInto(wxSize(lines.GetWidth(), lines.GetHeight()), canvas))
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

    /// Whether every row of the canvas has been written.
    bool Done() const { return m_y >= m_canvas.GetHeight(); }

    /// The last source row that the next canvas row reads; -1 when it reads none (a white
    /// row). Only for a canvas not done.
    int NextLastLine() const
    {
        const int py = m_y - m_fit.top;
        if (m_mode == Mode::Nothing || py < m_y0 || py >= m_y1)
            return -1;
        return LinesOf(py).second;
    }

    /// The first source row that the rest of the canvas reads; INT_MAX when it reads none.
    int FirstLineStillRead() const
    {
        const int py = std::max(m_y - m_fit.top, m_y0);
        if (m_mode == Mode::Nothing || py >= m_y1)
            return INT_MAX;
        return LinesOf(py).first;
    }

    /// The most source rows that one canvas row reads.
    int LinesAtOnce() const
    {
        switch (m_mode)
        {
        case Mode::Nothing:
            return 0;
        case Mode::Same:
            return 1;
        case Mode::Box:
        {
            int most = 0;
            for (int py = m_y0; py < m_y1; ++py)
                most = std::max(most, m_down[static_cast<size_t>(py)].last - m_down[static_cast<size_t>(py)].first + 1);
            return most;
        }
        case Mode::Bilinear:
            return 2;
        }
        return 0;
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

    const unsigned char* Line(int y) const { return m_lines.Line(y); }

    /// The first and last source rows that picture row py reads.
    std::pair<int, int> LinesOf(int py) const
    {
        switch (m_mode)
        {
        case Mode::Box:
            return {m_down[static_cast<size_t>(py)].first, m_down[static_cast<size_t>(py)].last};
        case Mode::Bilinear:
            return {m_stepsDown[static_cast<size_t>(py)].first, m_stepsDown[static_cast<size_t>(py)].second};
        default:
            return {py, py};
        }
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

    SourceLines& m_lines; // not owned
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

// No rows: a picture's size for the geometry of its scalings.
class SizeOnly : public SourceLines
{
public:
    explicit SizeOnly(const wxSize& size) : SourceLines(size.GetWidth(), size.GetHeight()) {}
    const unsigned char* Line(int) override { return nullptr; }
};

// The most source rows that the sizes made together of a picture of that size hold at once
// (`ImgConvertor::SaveSizesFromRows`): those one canvas row of a size reads, and a row the
// next turn decodes.
uint64_t KeptLines(const wxSize& picture, const std::vector<ImgConvertor::Target>& targets)
{
    SizeOnly lines(picture);
    int most = 0;
    for (const ImgConvertor::Target& target : targets)
        most = std::max(most, FittedRows(lines, target.size).LinesAtOnce());
    return static_cast<uint64_t>(most) + 2;
}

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

// Compresses rows into a file with libjpeg's defaults, as the toolkit's JPEG handler saves
// a picture that carries no options: the same bytes. Every jump back from libjpeg lands in
// the member that called it, which touches no local object after its setjmp.
class JpegWriter
{
public:
    JpegWriter() = default;
    ~JpegWriter()
    {
        if (m_created)
            jpeg_destroy_compress(&m_info);
    }
    JpegWriter(const JpegWriter&) = delete;
    JpegWriter& operator=(const JpegWriter&) = delete;

    bool Start(wxFile& file, const wxSize& size)
    {
        m_target = std::make_unique<JpegFileTarget>();
        m_target->manager.init_destination = JpegTargetStart;
        m_target->manager.empty_output_buffer = JpegTargetFull;
        m_target->manager.term_destination = JpegTargetEnd;
        m_target->file = &file;
        m_target->failed = false;
        m_errors.Attach(m_info);
        if (setjmp(m_errors.exit))
            return Fail();
        jpeg_create_compress(&m_info);
        m_created = true;
        m_info.dest = &m_target->manager;
        m_info.image_width = static_cast<JDIMENSION>(size.GetWidth());
        m_info.image_height = static_cast<JDIMENSION>(size.GetHeight());
        m_info.input_components = 3;
        m_info.in_color_space = JCS_RGB;
        jpeg_set_defaults(&m_info);
        jpeg_start_compress(&m_info, TRUE);
        return true;
    }

    /// The next row, the width times three bytes.
    bool Write(unsigned char* row)
    {
        if (m_failed)
            return false;
        if (setjmp(m_errors.exit))
            return Fail();
        JSAMPROW rows[1] = {row};
        jpeg_write_scanlines(&m_info, rows, 1);
        return true;
    }

    bool Finish()
    {
        if (m_failed)
            return false;
        if (setjmp(m_errors.exit))
            return Fail();
        jpeg_finish_compress(&m_info);
        return !m_target->failed;
    }

private:
    bool Fail()
    {
        m_failed = true;
        return false;
    }

    jpeg_compress_struct m_info{};
    JpegErrors m_errors;
    std::unique_ptr<JpegFileTarget> m_target;
    bool m_created = false;
    bool m_failed = false;
};

// Compresses the canvas rows into the file.
bool WriteJpeg(wxFile& file, const wxSize& size, FittedRows& rows)
{
    std::vector<unsigned char> row(static_cast<size_t>(size.GetWidth()) * 3);
    JpegWriter writer;
    if (!writer.Start(file, size))
        return false;
    for (int y = 0; y < size.GetHeight(); ++y)
    {
        rows.Next(row.data());
        if (!writer.Write(row.data()))
            return false;
    }
    return writer.Finish();
}

// A picture written to a unique temporary file beside its target, which replaces the
// target only when completely written; otherwise the temporary file goes and the target
// stays as it was. A full disk or a missing folder thus loses no older picture.
class TargetFile
{
public:
    TargetFile() = default;
    ~TargetFile()
    {
        if (!m_temporary.empty())
        {
            m_file.Close();
            wxRemoveFile(m_temporary);
        }
    }
    TargetFile(const TargetFile&) = delete;
    TargetFile& operator=(const TargetFile&) = delete;

    /// The temporary file; false, logged, when it cannot be made.
    bool Create(const wxString& target)
    {
        m_target = target;
        const wxFileName targetName(target);
        // The picture goes into the file as it is made: opened again, emptied on the way, it
        // would be written out to the disk at once when closed, though it is renamed a
        // moment later and often deleted soon after.
        {
            wxLogNull quiet;
            m_temporary = wxFileName::CreateTempFileName(
                wxFileName(targetName.GetPath(), "." + targetName.GetName()).GetFullPath(), &m_file);
        }
        if (m_temporary.empty())
            wxLogError("ImgConvertor: cannot write '%s'", target);
        return !m_temporary.empty();
    }
    wxFile& File() { return m_file; }
    /// Puts the written file in the target's place when `written`; false, logged, when it
    /// was not written or cannot be put there.
    bool Commit(bool written)
    {
        const bool done = written && m_file.Close() && wxRenameFile(m_temporary, m_target, true);
        if (done)
            m_temporary.clear();
        else
            wxLogError("ImgConvertor: cannot write '%s'", m_target);
        return done;
    }

private:
    wxString m_target;
    wxString m_temporary;
    wxFile m_file;
};

} // namespace

ImgConvertor* ImgConvertor::GetInstance()
{
    // Photo-download workers may be the first to ask, several at once.
    static std::mutex creation;
    std::lock_guard<std::mutex> guard(creation);
    if (!m_instance)
    {
        // The photos' buffers come from the allocator as `AllocatorSettings` sets it.
        AllocatorSettings::Apply();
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
    ImageLines lines(IsPlain(image) ? image : whitened);
    FittedRows rows(lines, size);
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
    ImageLines lines(IsPlain(image) ? image : whitened);
    FittedRows rows(lines, size);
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

ImgConvertor::SavedSizes ImgConvertor::SaveSizes(const wxString& source, const std::vector<Target>& targets,
                                                 bool removeSource) const
{
    SavedSizes saved;
    // A size that cannot be made ends the targets made, as it would end them one by one.
    size_t usable = 0;
    while (usable < targets.size() && IsUsableSize(targets[usable].size))
        ++usable;
    const std::vector<Target> made(targets.begin(), targets.begin() + static_cast<std::ptrdiff_t>(usable));
    bool whole = m_type != ScaleToFit;
    if (!whole)
    {
        PictureFile::RowsOpened opened = PictureFile::RowsOpened::Refused;
        const std::unique_ptr<PictureRows> rows = PictureFile::OpenRows(
            source, PictureFile::MaxPhotoPixels, "photo", [&made](const wxSize& size) { return KeptLines(size, made); },
            opened);
        if (rows)
        {
            bool broken = false;
            saved.written = SaveSizesFromRows(*rows, made, broken);
            saved.read = !broken;
        }
        whole = opened == PictureFile::RowsOpened::Whole;
    }
    if (whole)
    {
        PictureFile::Reservation held; // outlives the picture
        wxImage image;
        if (!PictureFile::Load(source, image, held, PictureFile::MaxPhotoPixels, "photo"))
            return saved;
        saved.read = true;
        // Put on white once for every size; the picture is this function's own.
        PutOnWhite(image);
        for (const Target& target : made)
        {
            if (!ConvertAndSave(image, source, target.file, target.size, false, wxBITMAP_TYPE_JPEG))
                break;
            ++saved.written;
        }
    }
    if (!saved.read)
        saved.written = 0;
    if (removeSource && !targets.empty() && saved.written == targets.size())
    {
        bool isTarget = false;
        for (const Target& target : targets)
            isTarget = isTarget || wxFileName(source).SameAs(wxFileName(target.file));
        if (!isTarget)
            wxRemoveFile(source);
    }
    return saved;
}

// The sizes are made together from the top down: each turn writes the row of the size that
// reads the highest source row least far down, so that the source rows held at once are
// those between the lowest row any size still reads and that row, no more than one canvas
// row of a size reads. Nothing is put in place before every row is made and the file has
// been read whole, so that a broken file leaves every target as it was.
size_t ImgConvertor::SaveSizesFromRows(PictureRows& rows, const std::vector<Target>& targets, bool& broken) const
{
    StreamedLines lines(rows);
    struct Size
    {
        std::unique_ptr<FittedRows> fitted;
        TargetFile file;
        JpegWriter writer;
        std::vector<unsigned char> row;
        bool ok = false;
    };
    std::vector<std::unique_ptr<Size>> sizes;
    for (const Target& target : targets)
    {
        auto size = std::make_unique<Size>();
        if (!size->file.Create(target.file))
            break;
        size->fitted = std::make_unique<FittedRows>(lines, target.size);
        size->row.resize(static_cast<size_t>(target.size.GetWidth()) * 3);
        size->ok = size->writer.Start(size->file.File(), target.size);
        sizes.push_back(std::move(size));
    }
    for (;;)
    {
        Size* next = nullptr;
        int lowest = INT_MAX;
        for (const auto& size : sizes)
            if (!size->fitted->Done() && (next == nullptr || size->fitted->NextLastLine() < lowest))
            {
                next = size.get();
                lowest = size->fitted->NextLastLine();
            }
        if (next == nullptr)
            break;
        next->fitted->Next(next->row.data());
        if (lines.Failed())
            break;
        next->ok = next->ok && next->writer.Write(next->row.data());
        int stillRead = INT_MAX;
        for (const auto& size : sizes)
            if (!size->fitted->Done())
                stillRead = std::min(stillRead, size->fitted->FirstLineStillRead());
        lines.Forget(stillRead);
    }
    broken = !lines.ReadToEnd();
    if (broken)
        return 0;
    size_t written = 0;
    for (const auto& size : sizes)
    {
        if (!size->file.Commit(size->ok && size->writer.Finish()))
            break;
        ++written;
    }
    return written;
}

bool ImgConvertor::RotateAndSave(const wxString& source, const wxString& target, int turn, bool removeSource,
                                 wxBitmapType type) const
{
    const std::unique_ptr<wxImage> picture = Rotate(source, turn);
    return picture && Save([&](wxFile& file) { return SaveInto(*picture, file, type); }, source, target, removeSource);
}

// The source is deleted last, once the target is in place.
bool ImgConvertor::Save(const std::function<bool(wxFile&)>& write, const wxString& source, const wxString& target,
                        bool removeSource) const
{
    TargetFile file;
    if (!file.Create(target) || !file.Commit(write(file.File())))
        return false;
    if (removeSource && !wxFileName(source).SameAs(wxFileName(target)))
        wxRemoveFile(source);
    return true;
}

} // namespace Dravnel::Core
