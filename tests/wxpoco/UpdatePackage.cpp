/*
 * Builds a zip archive in memory from name and content pairs and gives the SHA-256 digest of a
 * byte string, so a test can make a package and its checksum without a file.
 */
#include "UpdatePackage.h"

#include <Poco/DigestEngine.h>
#include <Poco/SHA2Engine.h>
#include <wx/mstream.h>
#include <wx/zipstrm.h>

namespace Dravnel::Test
{

std::string MakeZip(const std::vector<std::pair<std::string, std::string>>& entries)
{
    wxMemoryOutputStream memory;
    {
        // This scope ends before the memory is read, because the zip stream writes the central
        // directory when it is destroyed.
        wxZipOutputStream zip(memory);
        for (const auto& [name, bytes] : entries)
        {
            if (!name.empty() && name.back() == '/')
                zip.PutNextDirEntry(wxString::FromUTF8(name));
            else
            {
                zip.PutNextEntry(wxString::FromUTF8(name));
                zip.Write(bytes.data(), bytes.size());
            }
        }
    }
    std::string archive(memory.GetLength(), '\0');
    memory.CopyTo(archive.data(), archive.size());
    return archive;
}

wxString Sha256(const std::string& bytes)
{
    Poco::SHA2Engine engine(Poco::SHA2Engine::SHA_256);
    engine.update(bytes);
    return wxString::FromAscii(Poco::DigestEngine::digestToHex(engine.digest()).c_str());
}

} // namespace Dravnel::Test
