#pragma once

#include "configuration/ReportInstallation.h"

#include <functional>
#include <wx/datetime.h>
#include <wx/string.h>

namespace Dravnel::Core
{

/// A crash report: one log of the program and the user's description packed into a zip
/// archive ("dravnel.log", "description.txt") and uploaded to the installation's report
/// server over FTP with explicit TLS, the server's certificate verified like every TLS peer
/// of the program. Credentials and data never travel in the clear: a server that does not
/// switch to TLS gets neither. The upload blocks its caller (the main thread, behind a modal
/// progress display that the progress callback keeps alive).
class CrashReport
{
public:
    /// The progress display's range: the upload ends there, and only there.
    static constexpr int ProgressMaximum = 251;
    /// Bytes sent per block; the progress moves once a block.
    static constexpr size_t BlockSize = 8192;
    /// Receives each new position of the progress display.
    using Progress = std::function<void(int value)>;

    /// `folder` holds the logs "dravnel.log" and "last_one_dravnel.log" and takes the
    /// temporary archive (the user data folder).
    CrashReport(const wxString& folder, const Configuration::ReportInstallation& server);

    /// Sends the previous run's log (previousLog) or the current one, with the report text.
    /// Without a server in the installation nothing is built or sent and one line is
    /// logged; a failed upload logs one error line with the network library's text. The
    /// archive is written under a unique name in the folder and always deleted. True when
    /// the server took the archive.
    bool Send(const wxString& description, const wxString& email, bool previousLog, const Progress& progress) const;

    /// The description, a line break, "From:" and the e-mail.
    static wxString ReportText(const wxString& description, const wxString& email);
    /// The name the archive gets on the server: the time in ISO 8601 ("T" between date and
    /// time), a space and the e-mail, with every ":" and "-" replaced by "_", then ".zip".
    /// Path separators and control characters are replaced by "_" too, so the name never
    /// names a folder on the server nor breaks the transfer command.
    static wxString ArchiveName(const wxDateTime& time, const wxString& email);

private:
    /// Writes the archive, moving the progress after each entry; false, with an error line,
    /// when it cannot be written whole.
    static bool WriteArchive(const wxString& path, const wxString& logFile, const wxString& text, int& step,
                             const Progress& progress);
    /// Uploads the archive under the name; throws the network library's exceptions.
    void Upload(const wxString& path, const wxString& name, int& step, const Progress& progress) const;

    wxString m_folder;
    Configuration::ReportInstallation m_server;
};

} // namespace Dravnel::Core
