#include "wxpoco/wxDecompress.h"

#include "wxpoco/wxPocoInputStream.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <vector>
#include <wx/buffer.h>
#include <wx/file.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/strconv.h>
#include <wx/zstream.h>

namespace
{

constexpr size_t ReadBlockSize = 8196;
constexpr size_t InflateBlockSize = 64 * 1024;
constexpr size_t ExpectedRatio = 30;

std::atomic<size_t> g_maxInflatedSize{wxDecompress::DefaultMaxInflatedSize};

/// Collects the whole compressed body; false when it is larger than the limit.
bool ReadSource(std::istream& source, wxMemoryBuffer& collected)
{
    const size_t limit = wxDecompress::GetMaxInflatedSize();
    wxPocoInputStream input(source);
    for (;;)
    {
        void* block = collected.GetAppendBuf(ReadBlockSize);
        input.Read(block, ReadBlockSize);
        collected.UngetAppendBuf(input.LastRead());
        if (collected.GetDataLen() > limit)
        {
            wxLogError("Compressed body exceeds the limit of %zu bytes", limit);
            return false;
        }
        if (input.LastRead() < ReadBlockSize)
            return true;
    }
}

/// Inflates `size` bytes at `data` (a zlib or gzip header is detected; raw deflate does
/// not inflate) and hands each block to `sink`. False when the inflated bytes pass the
/// limit, the sink refuses a block, or the compressed stream stops before its end mark
/// (a body cut off by a connection that closed cleanly).
bool InflateInto(const void* data, size_t size, const std::function<bool(const char*, size_t)>& sink)
{
    const size_t limit = wxDecompress::GetMaxInflatedSize();
    wxMemoryInputStream memory(data, size);
    wxZlibInputStream zlib(memory, wxZLIB_AUTO);
    std::vector<char> block(InflateBlockSize);
    size_t total = 0;
    for (;;)
    {
        zlib.Read(block.data(), block.size());
        const size_t count = zlib.LastRead();
        if (count == 0)
        {
            // wx marks the end of the stream as EOF and a stream that ran out of input
            // before it as a read error.
            if (zlib.GetLastError() == wxSTREAM_EOF)
                return true;
            wxLogError("The compressed body is damaged or cut off after %zu bytes", total);
            return false;
        }
        total += count;
        if (total > limit)
        {
            wxLogError("Decompressed body exceeds the limit of %zu bytes", limit);
            return false;
        }
        if (!sink(block.data(), count))
            return false;
    }
}

wxString ToText(const std::string& bytes, const wxString& contentType)
{
    wxString text;
    if (wxDecompress::DecodeCharset(bytes, contentType, text))
        return text;
    wxLogMessage("Use default convert('utf-8') for %s", contentType);
    return wxString(bytes.data(), wxConvUTF8, bytes.size());
}

} // namespace

wxString wxDecompress::Decompress(std::istream& source, const wxString& contentType)
{
    wxMemoryBuffer compressed(1024);
    if (!ReadSource(source, compressed))
        return wxString();
    std::string inflated;
    if (!Inflate(compressed.GetData(), compressed.GetDataLen(), inflated) || inflated.empty())
        return wxString();
    return ToText(inflated, contentType);
}

int wxDecompress::DecompressFile(std::istream& source, const wxString& path)
{
    wxMemoryBuffer compressed(1024);
    const bool read = ReadSource(source, compressed);
    wxFile file;
    if (!file.Create(path, true))
        return 0;
    size_t written = 0;
    const bool complete = read && InflateInto(compressed.GetData(), compressed.GetDataLen(),
                                              [&file, &written](const char* data, size_t count)
                                              {
                                                  written += count;
                                                  return file.Write(data, count) == count;
                                              });
    if (!file.Close() || !complete)
    {
        // Leave nothing half-written behind: the caller treats 0 as a failed download.
        wxFile().Create(path, true);
        return 0;
    }
    return static_cast<int>(written);
}

bool wxDecompress::Inflate(const void* data, size_t size, std::string& inflated)
{
    inflated.reserve(std::min(size * ExpectedRatio, GetMaxInflatedSize()));
    return InflateInto(data, size,
                       [&inflated](const char* block, size_t count)
                       {
                           inflated.append(block, count);
                           return true;
                       });
}

bool wxDecompress::DecodeCharset(const std::string& bytes, const wxString& contentType, wxString& text)
{
    // Strict conversions: bytes that are not valid in the charset give an empty text.
    if (contentType.Contains("utf-8"))
        text = wxString(bytes.data(), wxConvUTF8, bytes.size());
    else if (contentType.Contains("windows-1251"))
        text = wxString(bytes.data(), wxCSConv(wxFONTENCODING_CP1251), bytes.size());
    else if (contentType.Contains("iso-8859-1"))
        text = wxString(bytes.data(), wxConvISO8859_1, bytes.size());
    else
        return false;
    return true;
}

void wxDecompress::SetMaxInflatedSize(size_t bytes) { g_maxInflatedSize = bytes; }

size_t wxDecompress::GetMaxInflatedSize() { return g_maxInflatedSize; }
