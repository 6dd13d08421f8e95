#pragma once

#include <string>
#include <wx/string.h>

namespace Dravnel::Core
{

/// Text handed to the network library (header names and values, request bodies, host
/// names, file paths) goes out in the C library's multibyte encoding of the current locale.
/// When that encoding cannot hold the text (the "C" locale and a non-ASCII text), UTF-8
/// bytes go out instead of nothing.
std::string ToLocaleBytes(const wxString& text);

/// Bytes read back from the network library, in the current locale's encoding; bytes that
/// the locale cannot decode are taken as UTF-8, and failing that as ISO-8859-1, so that no
/// body is lost.
wxString FromLocaleBytes(const char* bytes, size_t length);

} // namespace Dravnel::Core
