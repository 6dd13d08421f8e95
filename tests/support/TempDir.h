#pragma once

#include <wx/string.h>

namespace Dravnel::Test
{

/// A fresh folder under the system's temporary folder, removed with everything in it
/// on destruction. With `asHome` it also becomes DRAVNEL_HOME while it lives.
class TempDir
{
public:
    explicit TempDir(bool asHome = false);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const wxString& Path() const { return m_path; }
    /// The path of a file or folder inside, joined with the platform separator.
    wxString File(const wxString& relative) const;

private:
    wxString m_path;
    bool m_asHome;
    wxString m_previousHome;
    bool m_hadHome = false;
};

/// Reads a whole file as bytes into a string (Latin-1, one char per byte), for exact comparisons.
std::string ReadBytes(const wxString& path);
/// Writes bytes to a file, replacing it.
bool WriteBytes(const wxString& path, const std::string& bytes);

} // namespace Dravnel::Test
