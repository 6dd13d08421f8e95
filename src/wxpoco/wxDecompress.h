#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <wx/string.h>

/// Inflates a whole gzip or zlib HTTP body, into text by the charset of the response's
/// content type or into a file. Stateless; callable from any thread.
class wxDecompress
{
public:
    static constexpr size_t DefaultMaxInflatedSize = 64 * 1024 * 1024;

    wxDecompress() = default;
    ~wxDecompress() = default;

    /// The inflated body as text; an empty text when nothing could be inflated, the stream
    /// was cut off or the body grows beyond the size limit.
    static wxString Decompress(std::istream& source, const wxString& contentType);
    /// Inflates the whole compressed body of `source` into `inflated`, holding at most `limit`
    /// bytes (and never more than the size limit of every body) of it compressed or inflated.
    /// False for a body that does not inflate, is cut off (both logged) or passes the limit:
    /// then `over` is set, logged unless `quiet` (the caller says why the body was too large).
    static bool InflateBody(std::istream& source, size_t limit, std::string& inflated, bool& over, bool quiet);
    /// A body's bytes as text by the charset its lower-case content type names
    /// (`DecodeCharset`); a charset it does not know is logged and read as UTF-8.
    static wxString ToText(const std::string& bytes, const wxString& contentType);
    /// Writes the inflated body to `path` (created or truncated) and returns the number of
    /// bytes written; 0, with an empty file left at `path`, when nothing could be inflated
    /// or the body grows beyond the limit.
    static int DecompressFile(std::istream& source, const wxString& path);

    /// Inflates a whole zlib or gzip body held in memory into `inflated` (sized once so that
    /// ordinary pages need no regrowth). False, logged, for data that does not inflate, a
    /// stream cut off before its end, or more than the limit.
    static bool Inflate(const void* data, size_t size, std::string& inflated);

    /// `bytes` as text by the charset that the content type's "charset" parameter names (a
    /// content type without "/" is a label itself), or else a "<meta>" charset in the first
    /// kilobyte of the page: UTF-8, windows-1251, windows-1252 (also for "iso-8859-1",
    /// "latin1", "us-ascii" and their other aliases, as browsers read them) or ISO-8859-15,
    /// a label matched whole. Leniently in each: UTF-8 as `DecodeUtf8Page` reads it, a NUL
    /// byte or a byte undefined in a single-byte charset (0x98 in windows-1251) as U+FFFD
    /// (logged), so that no byte costs the page. False, `text` untouched, when neither names
    /// a charset known here.
    static bool DecodeCharset(const std::string& bytes, const wxString& contentType, wxString& text);

    /// A page's UTF-8 bytes as text: a stray invalid byte or NUL must not cost the whole page,
    /// so each becomes U+FFFD (logged). A body with more than three invalid sequences and
    /// more of them than valid characters of more than one byte is in a single-byte charset:
    /// it is read
    /// (logged) as windows-1251 when its letters form Cyrillic words, else as windows-1252,
    /// which keeps a Latin-1 text whole. Never empty for a body that is not.
    static wxString DecodeUtf8Page(const std::string& bytes, const wxString& contentType);

    /// UTF-8 bytes as text, each NUL byte and each invalid sequence (the longest start of a
    /// valid sequence, or one byte) replaced by U+FFFD. Returns the number replaced; `valid`
    /// gets the number of valid characters of more than one byte.
    static size_t DecodeUtf8(const std::string& bytes, wxString& text, size_t& valid);

    /// The one size limit in bytes of every body: each body the HTTP client and the
    /// content-service client read, each compressed body collected here and each inflated
    /// body, so that a huge answer or a decompression bomb fails the page instead of
    /// exhausting memory. Process-wide.
    static void SetMaxInflatedSize(size_t bytes);
    static size_t GetMaxInflatedSize();
};
