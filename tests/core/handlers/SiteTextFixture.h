#pragma once

#include <string>
#include <vector>
#include <wx/string.h>

namespace Dravnel::Test
{

/// Fixtures of the site-definition texts live under tests/data/sitedef/<reader>/ as pairs
/// <case>.txt (the text) and <case>.log (the error lines it must produce, one a line).
/// Both are written readably: line breaks of the file are not part of the text, and the
/// escapes \v (the field end byte), \a, \r, \n, \t, \\ and \xHH stand for their bytes.
class SiteTextFixture
{
public:
    /// The case names of a reader's folder, sorted; usable before wx is initialised.
    static std::vector<std::string> Cases(const char* reader);
    /// The decoded bytes of <reader>/<name>.txt.
    static std::string Text(const std::string& reader, const std::string& name);
    /// The expected error lines of <reader>/<name>.log.
    static std::vector<wxString> ExpectedLog(const std::string& reader, const std::string& name);
    /// Decodes the escapes and drops the file's own line breaks.
    static std::string Decode(const std::string& written);
};

} // namespace Dravnel::Test
