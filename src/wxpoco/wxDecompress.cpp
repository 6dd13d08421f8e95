#include "wxpoco/wxDecompress.h"

#include "wxpoco/wxPocoInputStream.h"

#include <Poco/Latin9Encoding.h>
#include <Poco/String.h>
#include <Poco/TextEncoding.h>
#include <Poco/Windows1251Encoding.h>
#include <Poco/Windows1252Encoding.h>
#include <algorithm>
#include <atomic>
#include <functional>
#include <iterator>
#include <memory>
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

/// Whether a body in a single-byte charset is Cyrillic text in windows-1251 rather than
/// Latin-1 text. Cyrillic words are written wholly in bytes from 0xC0 up, while Latin-1
/// text has its few accented letters inside words of ASCII letters ("Caf\xe9", "Gr\xf6\xdfe"):
/// most such bytes standing in runs of three or more name windows-1251.
bool LooksLikeWindows1251(const std::string& bytes)
{
    size_t letters = 0;
    size_t inWords = 0;
    size_t run = 0;
    for (const unsigned char byte : bytes)
    {
        if (byte >= 0xC0)
        {
            ++letters;
            ++run;
            continue;
        }
        if (run >= 3)
            inWords += run;
        run = 0;
    }
    if (run >= 3)
        inWords += run;
    return inWords * 2 > letters;
}

/// Collects the whole compressed body; false when it is larger than `limit` (`over` set,
/// logged unless `quiet`).
bool ReadSource(std::istream& source, wxMemoryBuffer& collected, size_t limit, bool& over, bool quiet)
{
    over = false;
    wxPocoInputStream input(source);
    for (;;)
    {
        void* block = collected.GetAppendBuf(ReadBlockSize);
        input.Read(block, ReadBlockSize);
        collected.UngetAppendBuf(input.LastRead());
        if (collected.GetDataLen() > limit)
        {
            over = true;
            if (!quiet)
                wxLogError("Compressed body exceeds the limit of %zu bytes", limit);
            return false;
        }
        if (input.LastRead() < ReadBlockSize)
            return true;
    }
}

/// Inflates `size` bytes at `data` (a zlib or gzip header is detected; raw deflate does
/// not inflate) and hands each block to `sink`. False when the inflated bytes pass `limit`
/// (`over` set, logged unless `quiet`), the sink refuses a block, or the compressed stream
/// stops before its end mark (a body cut off by a connection that closed cleanly).
bool InflateInto(const void* data, size_t size, size_t limit, bool& over, bool quiet,
                 const std::function<bool(const char*, size_t)>& sink)
{
    over = false;
    wxMemoryInputStream memory(data, size);
    wxZlibInputStream zlib(memory, wxZLIB_AUTO);
    // Left unset: zeroing 64 KiB for every page cost more than inflating a small one.
    const std::unique_ptr<char[]> block(new char[InflateBlockSize]);
    size_t total = 0;
    for (;;)
    {
        zlib.Read(block.get(), InflateBlockSize);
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
            over = true;
            if (!quiet)
                wxLogError("Decompressed body exceeds the limit of %zu bytes", limit);
            return false;
        }
        if (!sink(block.get(), count))
            return false;
    }
}

/// `wxDecompress::Inflate` into `inflated` up to `limit` bytes.
bool InflateUpTo(const void* data, size_t size, size_t limit, bool& over, bool quiet, std::string& inflated)
{
    inflated.reserve(std::min(size * ExpectedRatio, limit));
    return InflateInto(data, size, limit, over, quiet,
                       [&inflated](const char* block, size_t count)
                       {
                           inflated.append(block, count);
                           return true;
                       });
}

/// The length of the valid UTF-8 sequence at `at` (at most `left` bytes), or 0 when the
/// bytes there begin no valid sequence; `invalid` then gets the length of the longest start
/// of one (at least 1), which is replaced as one.
size_t Utf8Sequence(const unsigned char* at, size_t left, size_t& invalid)
{
    const unsigned char lead = at[0];
    size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    }
    invalid = 1;
    if (length == 0)
        return 0;
    for (size_t k = 1; k < length; ++k)
    {
        if (k >= left || at[k] < (k == 1 ? low : 0x80) || at[k] > (k == 1 ? high : 0xBF))
            return 0;
        invalid = k + 1;
    }
    return length;
}

/// The code point of a valid sequence of `length` bytes.
wxUniChar::value_type Utf8CodePoint(const unsigned char* at, size_t length)
{
    static const unsigned char leadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    wxUniChar::value_type code = at[0] & leadMask[length];
    for (size_t k = 1; k < length; ++k)
        code = (code << 6) | (at[k] & 0x3F);
    return code;
}

/// Replacements in a body that still count as stray bytes of a UTF-8 page, whatever else it holds.
constexpr size_t StrayReplacements = 3;

/// Bytes in a single-byte charset as text: each byte by the charset's table, each NUL and
/// each byte the charset leaves undefined (0x98 in windows-1251) as U+FFFD, as browsers read
/// them, so that one such byte costs a character and not the page. Returns the number
/// replaced.
size_t DecodeSingleByte(const std::string& bytes, const Poco::TextEncoding& charset, wxString& text)
{
    const Poco::TextEncoding::CharacterMap& table = charset.characterMap();
    text.clear();
    text.reserve(bytes.size());
    size_t replaced = 0;
    for (const char byte : bytes)
    {
        // The tables mark an undefined byte as -1 or as the non-character U+FFFE.
        const int code = table[static_cast<unsigned char>(byte)];
        if (code <= 0 || code == 0xFFFE)
        {
            ++replaced;
            text += wxUniChar(0xFFFD);
        }
        else
            text += wxUniChar(static_cast<wxUniChar::value_type>(code));
    }
    return replaced;
}

/// `DecodeSingleByte`, with a warning when bytes were replaced.
wxString DecodeSingleBytePage(const std::string& bytes, const Poco::TextEncoding& charset, const wxString& contentType)
{
    wxString text;
    const size_t replaced = DecodeSingleByte(bytes, charset, text);
    if (replaced > 0)
        wxLogWarning("%zu NUL bytes or bytes undefined in %s of a body declared as '%s' were replaced by U+FFFD",
                     replaced, charset.canonicalName(), contentType);
    return text;
}

/// The charsets a page is read in.
enum class Charset
{
    Unknown,
    Utf8,
    Windows1251,
    Windows1252,
    Latin9
};

/// The labels of each charset, as browsers read them. ISO-8859-1, "latin1" and US-ASCII are
/// read as windows-1252, as every browser reads them: pages so labelled are written in it,
/// and read as Latin-1 their bytes 0x80-0x9F ("€", "…", curly quotes, dashes) would be
/// control characters, which the page checks drop.
struct CharsetLabel
{
    const char* label;
    Charset charset;
};
const CharsetLabel CharsetLabels[] = {
    {"utf-8", Charset::Utf8},
    {"utf8", Charset::Utf8},
    {"unicode-1-1-utf-8", Charset::Utf8},
    {"unicode11utf8", Charset::Utf8},
    {"unicode20utf8", Charset::Utf8},
    {"x-unicode20utf8", Charset::Utf8},
    {"windows-1251", Charset::Windows1251},
    {"cp1251", Charset::Windows1251},
    {"x-cp1251", Charset::Windows1251},
    {"windows-1252", Charset::Windows1252},
    {"ansi_x3.4-1968", Charset::Windows1252},
    {"ascii", Charset::Windows1252},
    {"cp1252", Charset::Windows1252},
    {"cp819", Charset::Windows1252},
    {"csisolatin1", Charset::Windows1252},
    {"ibm819", Charset::Windows1252},
    {"iso-8859-1", Charset::Windows1252},
    {"iso-ir-100", Charset::Windows1252},
    {"iso8859-1", Charset::Windows1252},
    {"iso88591", Charset::Windows1252},
    {"iso_8859-1", Charset::Windows1252},
    {"iso_8859-1:1987", Charset::Windows1252},
    {"l1", Charset::Windows1252},
    {"latin1", Charset::Windows1252},
    {"us-ascii", Charset::Windows1252},
    {"x-cp1252", Charset::Windows1252},
    {"iso-8859-15", Charset::Latin9},
    {"csisolatin9", Charset::Latin9},
    {"iso8859-15", Charset::Latin9},
    {"iso885915", Charset::Latin9},
    {"iso_8859-15", Charset::Latin9},
    {"l9", Charset::Latin9},
};

/// The charset a label names, the label matched whole ("iso-8859-15" is not "iso-8859-1"),
/// case and surrounding blanks and quotes ignored.
Charset CharsetOf(std::string label)
{
    Poco::trimInPlace(label);
    if (label.size() >= 2 && (label.front() == '"' || label.front() == '\'') && label.back() == label.front())
        label = Poco::trim(label.substr(1, label.size() - 2));
    Poco::toLowerInPlace(label);
    for (const CharsetLabel& known : CharsetLabels)
        if (label == known.label)
            return known.charset;
    return Charset::Unknown;
}

/// The value of the "charset" parameter of a content type; a content type that is no media
/// type (no "/") is taken as a label itself. Empty when it names no charset.
std::string HeaderCharsetLabel(const std::string& contentType)
{
    if (contentType.find('/') == std::string::npos)
        return contentType;
    const std::string lower = Poco::toLower(contentType);
    for (size_t at = lower.find(';'); at != std::string::npos; at = lower.find(';', at + 1))
    {
        const size_t name = lower.find_first_not_of(" \t", at + 1);
        if (name == std::string::npos || lower.compare(name, 7, "charset") != 0)
            continue;
        const size_t equals = lower.find_first_not_of(" \t", name + 7);
        if (equals == std::string::npos || lower[equals] != '=')
            continue;
        const size_t end = lower.find(';', equals);
        return contentType.substr(equals + 1, end == std::string::npos ? std::string::npos : end - equals - 1);
    }
    return std::string();
}

/// Bytes at the start of a page in which a browser looks for the page's own charset.
constexpr size_t MetaPrescanBytes = 1024;

/// The charset that a page without one in its header names in a "<meta charset=...>" or
/// "<meta http-equiv=\"Content-Type\" content=\"...; charset=...\">" near its start, as a
/// browser reads it; empty when it names none.
std::string MetaCharsetLabel(const std::string& bytes)
{
    const std::string head = Poco::toLower(bytes.substr(0, MetaPrescanBytes));
    for (size_t at = head.find("<meta"); at != std::string::npos; at = head.find("<meta", at + 5))
    {
        const size_t end = head.find('>', at);
        const std::string tag = head.substr(at, end == std::string::npos ? std::string::npos : end - at);
        const size_t charset = tag.find("charset");
        if (charset == std::string::npos)
            continue;
        size_t value = tag.find_first_not_of(" \t\r\n", charset + 7);
        if (value == std::string::npos || tag[value] != '=')
            continue;
        value = tag.find_first_not_of(" \t\r\n\"'", value + 1);
        if (value == std::string::npos)
            continue;
        const size_t stop = tag.find_first_of(" \t\r\n\"';/", value);
        return tag.substr(value, stop == std::string::npos ? std::string::npos : stop - value);
    }
    return std::string();
}

} // namespace

wxString wxDecompress::Decompress(std::istream& source, const wxString& contentType)
{
    std::string inflated;
    bool over = false;
    if (!InflateBody(source, GetMaxInflatedSize(), inflated, over, false) || inflated.empty())
        return wxString();
    return ToText(inflated, contentType);
}

bool wxDecompress::InflateBody(std::istream& source, size_t limit, std::string& inflated, bool& over, bool quiet)
{
    inflated.clear();
    limit = std::min(limit, GetMaxInflatedSize());
    wxMemoryBuffer compressed(1024);
    if (!ReadSource(source, compressed, limit, over, quiet))
        return false;
    return InflateUpTo(compressed.GetData(), compressed.GetDataLen(), limit, over, quiet, inflated);
}

wxString wxDecompress::ToText(const std::string& bytes, const wxString& contentType)
{
    wxString text;
    if (DecodeCharset(bytes, contentType, text))
        return text;
    wxLogMessage("Use default convert('utf-8') for %s", contentType);
    return DecodeUtf8Page(bytes, contentType);
}

int wxDecompress::DecompressFile(std::istream& source, const wxString& path)
{
    const size_t limit = GetMaxInflatedSize();
    wxMemoryBuffer compressed(1024);
    bool over = false;
    const bool read = ReadSource(source, compressed, limit, over, false);
    wxFile file;
    if (!file.Create(path, true))
        return 0;
    size_t written = 0;
    const bool complete = read && InflateInto(compressed.GetData(), compressed.GetDataLen(), limit, over, false,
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
    bool over = false;
    return InflateUpTo(data, size, GetMaxInflatedSize(), over, false, inflated);
}

size_t wxDecompress::DecodeUtf8(const std::string& bytes, wxString& text, size_t& valid)
{
    valid = 0;
    text.clear();
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    // The text is made once at its length and filled a block at a time: the toolkit's
    // conversion first made a wide copy of the whole page besides the text, eight bytes a
    // character in all. A valid text has a character for every byte but continuation
    // bytes; an invalid sequence may add a few.
    size_t characters = 0;
    for (size_t at = 0; at < size; ++at)
        characters += (data[at] & 0xC0) != 0x80;
    text.reserve(characters);
    wchar_t block[4096];
    size_t used = 0;
    size_t replaced = 0;
    for (size_t at = 0; at < size;)
    {
        if (used == std::size(block))
        {
            text.append(block, used);
            used = 0;
        }
        if (data[at] != 0 && data[at] < 0x80)
        {
            block[used++] = static_cast<wchar_t>(data[at]);
            ++at;
            continue;
        }
        size_t invalid = 1;
        const size_t length = data[at] == 0 ? 0 : Utf8Sequence(data + at, size - at, invalid);
        if (length == 0)
        {
            block[used++] = static_cast<wchar_t>(0xFFFD);
            ++replaced;
            at += invalid;
            continue;
        }
        block[used++] = static_cast<wchar_t>(Utf8CodePoint(data + at, length));
        ++valid;
        at += length;
    }
    text.append(block, used);
    return replaced;
}

wxString wxDecompress::DecodeUtf8Page(const std::string& bytes, const wxString& contentType)
{
    wxString text;
    size_t valid = 0;
    const size_t replaced = DecodeUtf8(bytes, text, valid);
    if (replaced == 0)
        return text;
    if (replaced > StrayReplacements && replaced > valid)
    {
        // More than stray bytes, and more of them than characters of more than a byte: the
        // body is in a single-byte charset (an English page with a seller's text in Latin-1,
        // or a Russian page whose server names the wrong charset, where a capital letter
        // before a continuation-range byte such as "»" reads as a UTF-8 character by chance).
        // Replacing every such byte would lose those letters; as browsers fall back to the
        // charset of the text's language, it is read in windows-1251 when its letters are
        // Cyrillic words, else in windows-1252, which reads Latin-1 text right.
        const bool cyrillic = LooksLikeWindows1251(bytes);
        wxString().swap(text); // the reading as UTF-8 is not kept while the other is made
        wxLogWarning("The body declared as '%s' holds %zu invalid sequences and only %zu UTF-8 characters: it is "
                     "read as %s",
                     contentType, replaced, valid, cyrillic ? "windows-1251" : "windows-1252");
        if (cyrillic)
            return DecodeSingleBytePage(bytes, Poco::Windows1251Encoding(), contentType);
        return DecodeSingleBytePage(bytes, Poco::Windows1252Encoding(), contentType);
    }
    wxLogWarning("%zu invalid or NUL byte sequences of a body declared as '%s' were replaced by U+FFFD", replaced,
                 contentType);
    return text;
}

bool wxDecompress::DecodeCharset(const std::string& bytes, const wxString& contentType, wxString& text)
{
    // The header's charset holds; a page whose header names none (or one not known) may name
    // its own, as browsers read it.
    Charset charset = CharsetOf(HeaderCharsetLabel(std::string(contentType.utf8_str())));
    if (charset == Charset::Unknown)
        charset = CharsetOf(MetaCharsetLabel(bytes));
    switch (charset)
    {
    case Charset::Utf8:
        text = DecodeUtf8Page(bytes, contentType);
        return true;
    case Charset::Windows1251:
        text = DecodeSingleBytePage(bytes, Poco::Windows1251Encoding(), contentType);
        return true;
    case Charset::Windows1252:
        text = DecodeSingleBytePage(bytes, Poco::Windows1252Encoding(), contentType);
        return true;
    case Charset::Latin9:
        text = DecodeSingleBytePage(bytes, Poco::Latin9Encoding(), contentType);
        return true;
    case Charset::Unknown:
        break;
    }
    return false;
}

void wxDecompress::SetMaxInflatedSize(size_t bytes) { g_maxInflatedSize = bytes; }

size_t wxDecompress::GetMaxInflatedSize() { return g_maxInflatedSize; }
