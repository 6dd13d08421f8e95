#include "report/CrashReport.h"

#include "wxpoco/ClientTlsContext.h"
#include "wxpoco/LocaleText.h"

#include <Poco/Exception.h>
#include <Poco/Net/FTPSClientSession.h>
#include <Poco/Net/NetException.h>
#include <exception>
#include <openssl/ssl.h>
#include <vector>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/txtstrm.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

namespace Dravnel::Core
{

namespace
{

const char* const LogEntryName = "dravnel.log";
const char* const DescriptionEntryName = "description.txt";
const char* const CurrentLogName = "dravnel.log";
const char* const PreviousLogName = "last_one_dravnel.log";

/// Poco's session quietly goes on in plain FTP when the server refuses "AUTH TLS", and
/// over a clear data connection when it refuses "PROT P". Either would send the account or
/// the report unprotected, so this session stops instead: before the login when the
/// control connection is not encrypted, before any data when the data connection is not.
class TlsOnlySession : public Poco::Net::FTPSClientSession
{
public:
    explicit TlsOnlySession(Poco::Net::Context::Ptr context) : FTPSClientSession(context) {}

protected:
    void receiveServerReadyReply() override
    {
        FTPSClientSession::receiveServerReadyReply();
        if (!isSecure())
            throw Poco::Net::FTPException("The report server does not offer TLS");
    }

    Poco::Net::StreamSocket establishDataConnection(const std::string& command, const std::string& argument) override
    {
        Poco::Net::StreamSocket socket = FTPSClientSession::establishDataConnection(command, argument);
        if (!socket.secure())
            throw Poco::Net::FTPException("The report server does not protect the data connection");
        return socket;
    }
};

/// The next position of the progress display during the upload. The display hides itself
/// at its maximum, so an upload longer than the range goes back to the middle and climbs
/// again; the maximum is reached only when the upload is over.
int NextUploadStep(int step)
{
    ++step;
    return step >= CrashReport::ProgressMaximum ? CrashReport::ProgressMaximum / 2 : step;
}

/// Removes the temporary archive however the report ends.
class ArchiveRemover
{
public:
    explicit ArchiveRemover(const wxString& path) : m_path(path) {}
    ~ArchiveRemover()
    {
        if (!m_path.empty() && wxFileName::FileExists(m_path) && !wxRemoveFile(m_path))
            wxLogError("The crash report archive \"%s\" could not be deleted.", m_path);
    }
    ArchiveRemover(const ArchiveRemover&) = delete;
    ArchiveRemover& operator=(const ArchiveRemover&) = delete;

private:
    wxString m_path;
};

} // namespace

CrashReport::CrashReport(const wxString& folder, const Configuration::ReportInstallation& server)
    : m_folder(folder), m_server(server)
{
}

wxString CrashReport::ReportText(const wxString& description, const wxString& email)
{
    return description + "\nFrom:" + email;
}

wxString CrashReport::ArchiveName(const wxDateTime& time, const wxString& email)
{
    wxString name = time.FormatISOCombined('T') + " " + email;
    for (wxString::iterator it = name.begin(); it != name.end(); ++it)
    {
        const wxUniChar c = *it;
        // ":" and "-" by the name's format. A separator would make the name a path on the
        // server, and a line break or another control character would end the transfer
        // command early and start one of the e-mail's making.
        if (c == ':' || c == '-' || c == '/' || c == '\\' || c < 0x20 || c == 0x7f)
            *it = '_';
    }
    return name + ".zip";
}

bool CrashReport::Send(const wxString& description, const wxString& email, bool previousLog,
                       const Progress& progress) const
{
    if (!m_server.HasServer())
    {
        wxLogWarning("The crash report was not sent: the installation gives no report server.");
        return false;
    }

    const Progress show = progress ? progress : [](int) {};
    int step = 0;
    const wxString text = ReportText(description, email);
    show(++step);

    const wxString name = ArchiveName(wxDateTime::Now(), email);
    const wxString path = wxFileName::CreateTempFileName(wxFileName(m_folder, "crash-report-").GetFullPath());
    if (path.empty())
    {
        wxLogError("The crash report archive could not be created in \"%s\".", m_folder);
        return false;
    }
    const ArchiveRemover remover(path);
    const wxString log = wxFileName(m_folder, previousLog ? PreviousLogName : CurrentLogName).GetFullPath();
    if (!WriteArchive(path, log, text, step, show))
        return false;

    try
    {
        Upload(path, name, step, show);
        wxLogMessage("Crash report \"%s\" sent.", name);
        return true;
    }
    catch (const Poco::Exception& e)
    {
        wxLogError("%s", wxString::FromUTF8(e.displayText()));
    }
    catch (const std::exception& e)
    {
        wxLogError("%s", wxString::FromUTF8(e.what()));
    }
    return false;
}

bool CrashReport::WriteArchive(const wxString& path, const wxString& logFile, const wxString& text, int& step,
                               const Progress& progress)
{
    wxFileOutputStream file(path);
    if (!file.IsOk())
        return false;
    wxZipOutputStream zip(file);
    const wxDateTime now = wxDateTime::Now();

    zip.PutNextEntry(LogEntryName, now);
    if (wxFileName::FileExists(logFile))
    {
        wxFileInputStream log(logFile);
        if (log.IsOk())
            zip.Write(log);
    }
    else
    {
        // The report still goes: the description alone is worth having.
        wxLogWarning("The crash report carries no log: \"%s\" does not exist.", logFile);
    }
    progress(++step);

    zip.PutNextEntry(DescriptionEntryName, now);
    wxTextOutputStream description(zip, wxEOL_NATIVE, wxConvUTF8);
    description.WriteString(text);
    description.Flush();
    const bool written = zip.Close() && file.Close();
    if (!written)
        wxLogError("The crash report archive \"%s\" could not be written.", path);
    progress(++step);
    return written;
}

void CrashReport::Upload(const wxString& path, const wxString& name, int& step, const Progress& progress) const
{
    const std::string host = ToLocaleBytes(m_server.GetHost());
    Poco::Net::Context::Ptr context = ClientTlsContext::ForHost(host);
    // TLS 1.3 servers send session tickets after the handshake, which an upload never
    // reads; closing a socket with unread input makes the system reset the connection, and
    // the reset makes the server drop the tail of the archive it has not read yet (while it
    // still reports a complete transfer). TLS 1.2 has nothing after the handshake.
    SSL_CTX_set_max_proto_version(context->sslContext(), TLS1_2_VERSION);
    TlsOnlySession session(context);
    session.open(host, static_cast<Poco::UInt16>(m_server.GetPort()), ToLocaleBytes(m_server.GetLogin()),
                 ToLocaleBytes(m_server.GetPassword()));

    wxFileInputStream archive(path);
    if (!archive.IsOk())
        throw Poco::OpenFileException("The crash report archive cannot be read", ToLocaleBytes(path));
    std::ostream& upload = session.beginUpload(ToLocaleBytes(name));
    std::vector<char> block(BlockSize);
    archive.Read(block.data(), block.size());
    size_t count = archive.LastRead();
    while (count > 0)
    {
        upload.write(block.data(), static_cast<std::streamsize>(count));
        step = NextUploadStep(step);
        progress(step);
        if (!upload.good() || !archive.IsOk())
            break;
        archive.Read(block.data(), block.size());
        count = archive.LastRead();
    }
    const bool whole = upload.good() && archive.Eof();
    session.endUpload();
    if (!whole)
        throw Poco::WriteFileException("The crash report was not sent whole", ToLocaleBytes(name));
    step = ProgressMaximum;
    progress(step);
    session.close();
}

} // namespace Dravnel::Core
