#pragma once

#include <cstddef>
#include <istream>
#include <wx/string.h>

/// Inflates a whole gzip or zlib HTTP body, into text by the charset of the response's
/// content type or into a file. Stateless; callable from any thread.
class wxDecompress
{
public:
    static constexpr size_t DefaultMaxInflatedSize = 64 * 1024 * 1024;

    wxDecompress() = default;
    ~wxDecompress() = default;

    /// The inflated body as text; an empty text when nothing could be inflated or the
    /// body grows beyond the inflated-size limit.
    static wxString Decompress(std::istream& source, const wxString& contentType);
    /// Writes the inflated body to `path` (created or truncated) and returns the number of
    /// bytes written; 0, with an empty file left at `path`, when nothing could be inflated
    /// or the body grows beyond the limit.
    static int DecompressFile(std::istream& source, const wxString& path);

    /// Limit in bytes of one inflated body (and of the compressed body read), so that a
    /// decompression bomb fails the page instead of exhausting memory. Process-wide.
    static void SetMaxInflatedSize(size_t bytes);
    static size_t GetMaxInflatedSize();
};
