/*
 * Gives tests a folder of their own and byte-exact file access. The constructor creates the folder
 * and can point DRAVNEL_HOME at it; the destructor first restores the variable, then deletes the
 * tree.
 */
#include "support/TempDir.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <fstream>
#include <sstream>
#include <stdlib.h>

namespace Dravnel::Test
{

TempDir::TempDir(bool asHome) : m_asHome(asHome)
{
    wxString pattern = wxFileName::GetTempDir() + "/dravnel-test-XXXXXX";
    // mkdtemp overwrites the X's in place, so it needs a writable, null-terminated copy of the
    // pattern.
    std::string buffer = pattern.utf8_string();
    char* made = mkdtemp(buffer.data());
    m_path = made ? wxString::FromUTF8(made) : wxString();
    if (m_asHome)
    {
        // Remembers whether the variable existed at all, so that an unset one is removed again
        // rather than left empty.
        m_hadHome = wxGetEnv("DRAVNEL_HOME", &m_previousHome);
        wxSetEnv("DRAVNEL_HOME", m_path);
    }
}

TempDir::~TempDir()
{
    if (m_asHome)
    {
        if (m_hadHome)
            wxSetEnv("DRAVNEL_HOME", m_previousHome);
        else
            wxUnsetEnv("DRAVNEL_HOME");
    }
    if (!m_path.empty())
        wxFileName::Rmdir(m_path, wxPATH_RMDIR_RECURSIVE);
}

wxString TempDir::File(const wxString& relative) const
{
    return m_path + wxFileName::GetPathSeparator() + relative;
}

std::string ReadBytes(const wxString& path)
{
    std::ifstream in(path.utf8_string(), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool WriteBytes(const wxString& path, const std::string& bytes)
{
    std::ofstream out(path.utf8_string(), std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out);
}

} // namespace Dravnel::Test
