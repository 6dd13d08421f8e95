/*
 * Turns readable fixture files into the exact bytes a reader gets and the log lines it must
 * produce. Files are read whole in binary, and Decode then drops real line breaks and hands each
 * escape to Escaped.
 */
#include "SiteTextFixture.h"

#include "support/TestPaths.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Dravnel::Test
{

namespace
{

std::string Folder(const std::string& reader) { return std::string(DRAVNEL_TEST_DATA_DIR "/sitedef/") + reader; }

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Enters with i on the backslash and leaves it on the last character used, so the caller's loop
// steps past the escape. For \x41, i ends on the 1 and the result is the letter A.
char Escaped(const std::string& written, size_t& i)
{
    switch (const char c = written[++i])
    {
    case 'a':
        return '\a';
    case 'v':
        return '\x0B';
    case 'r':
        return '\r';
    case 'n':
        return '\n';
    case 't':
        return '\t';
    case 'x':
        i += 2;
        return static_cast<char>(std::stoi(written.substr(i - 1, 2), nullptr, 16));
    default:
        return c;
    }
}

} // namespace

std::vector<std::string> SiteTextFixture::Cases(const char* reader)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Folder(reader)))
        if (entry.path().extension() == ".txt")
            names.push_back(entry.path().stem().string());
    // Directory order is unspecified; sorting keeps the test order stable.
    std::sort(names.begin(), names.end());
    return names;
}

std::string SiteTextFixture::Text(const std::string& reader, const std::string& name)
{
    return Decode(ReadBytes(Folder(reader) + "/" + name + ".txt"));
}

std::vector<wxString> SiteTextFixture::ExpectedLog(const std::string& reader, const std::string& name)
{
    std::vector<wxString> lines;
    std::istringstream in(ReadBytes(Folder(reader) + "/" + name + ".log"));
    std::string line;
    // Lines are split before decoding, so an escaped \n stays inside its expected line.
    while (std::getline(in, line))
        lines.push_back(wxString::FromUTF8(Decode(line)));
    return lines;
}

std::string SiteTextFixture::Decode(const std::string& written)
{
    std::string bytes;
    for (size_t i = 0; i < written.size(); ++i)
    {
        if (written[i] == '\n' || written[i] == '\r')
            continue;
        // A lone backslash at the very end has nothing to escape and is kept as it is.
        if (written[i] == '\\' && i + 1 < written.size())
            bytes += Escaped(written, i);
        else
            bytes += written[i];
    }
    return bytes;
}

} // namespace Dravnel::Test
