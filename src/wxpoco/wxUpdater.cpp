/*
 * Fetches an update package over HTTPS, checks its SHA-256 digest, unpacks it into a folder of its
 * own and starts the update program found there. `DoIt` runs `Download`, `UnZip` and
 * `StartUpdater` in that order, each only after the one before succeeded, and cleans up after a
 * failure. The steps share the package path and update folder that the constructor places in the
 * user's data folder. `UnZip` refuses an update folder that already exists, so one left by an
 * earlier update has to be removed with `RemoveFolder` first.
 */
#include "wxpoco/wxUpdater.h"

#include "core/ILoading.h"
#include "data/StandardPaths.h"
#include "wxpoco/ClientTlsContext.h"

#include <Poco/DigestEngine.h>
#include <Poco/Exception.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/Net/HTTPSClientSession.h>
#include <Poco/SHA2Engine.h>
#include <Poco/URI.h>
#include <algorithm>
#include <cerrno>
#include <exception>
#include <fcntl.h>
#include <istream>
#include <memory>
#include <sys/file.h>
#include <unistd.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

namespace
{

// The bytes read at a time, and also the unit in which `BlocksPerTick` measures a download.
constexpr std::streamsize BlockSize = 8192;
// Assumed when the answer gives no length: 5000 blocks of 8192 bytes, about 41 MB.
constexpr long UnknownLengthBlocks = 5000;
/// Progress units kept free for the steps after the download.
constexpr int ReservedTicks = 10;
// Compared with whole entry names, so only a file of this name at the top of the package counts as
// the update program.
const char* const UpdaterName = "Updater";

wxString Separator() { return wxString(wxFileName::GetPathSeparator()); }

/// An entry may only name a place inside the update folder.
bool IsSafeEntryName(const wxString& name)
{
    if (name.empty() || name.StartsWith("/"))
        return false;
    // Whole parts are compared: "a/../b" is refused, while "a..b" is an ordinary name.
    wxStringTokenizer parts(name, "/");
    while (parts.HasMoreTokens())
        if (parts.GetNextToken() == "..")
            return false;
    return true;
}

/// Whether another process holds the update program's lock on `path`.
bool IsLockedByAnother(const wxString& path)
{
    // Close-on-exec keeps a child process started meanwhile from inheriting the descriptor, and
    // with it a lock taken below.
    const int fd = ::open(path.fn_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Tries without waiting. Only EWOULDBLOCK means that someone else holds the lock; other errors
    // count as unlocked. If the attempt succeeds, closing the descriptor gives the lock up again.
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return locked;
}

void LogDownloadProblem(const wxString& reason) { wxLogError("Problem with download updates: %s", reason); }

} // namespace

wxUpdater::wxUpdater()
{
    const wxString dataDir = Dravnel::Core::StandardPaths::GetInstance()->GetUserDataDir();
    m_updateFolder = dataDir + Separator() + "temp4update";
    m_packagePath = dataDir + Separator() + "mac_update.zip";
}

// Not a mere query: an update program file that nobody has locked is deleted, though its folder
// stays.
bool wxUpdater::IsRunning()
{
    const wxString updater = m_updateFolder + Separator() + UpdaterName;
    if (!wxFileName::DirExists(m_updateFolder) || !wxFileName::FileExists(updater))
        return false;
    // A running program's file can be deleted here, so the update program announces itself
    // with a lock on its file instead; an unlocked file is what an earlier update left.
    if (IsLockedByAnother(updater))
        return true;
    wxRemoveFile(updater);
    return false;
}

// False also when there was no folder to remove, so it does not by itself mean an error.
bool wxUpdater::RemoveFolder()
{
    if (!wxFileName::DirExists(m_updateFolder))
        return false;
    return wxFileName::Rmdir(m_updateFolder, wxPATH_RMDIR_RECURSIVE);
}

bool wxUpdater::DoIt(const wxString& url, const wxString& sha256, Dravnel::Core::ILoading* progress,
                     const std::map<wxString, wxString>& environment)
{
    const bool downloaded = Download(url, sha256, progress);
    const bool unpacked = downloaded && UnZip(m_packagePath);
    // The package goes whatever happened, including the partial or rejected file that a failed
    // `Download` leaves behind.
    if (wxFileName::FileExists(m_packagePath))
        wxRemoveFile(m_packagePath);
    if (!unpacked)
        return false;
    if (StartUpdater(environment))
        return true;
    // Without this the unpacked folder would make `UnZip` refuse the next attempt.
    RemoveFolder();
    return false;
}

bool wxUpdater::UnZip(const wxString& archivePath)
{
    wxFileInputStream file(archivePath);
    if (!file.IsOk() || file.GetLength() == 0)
        return false;
    wxZipInputStream zip(file, wxConvLocal);
    // The first entry is read before the folder is made, so a file that is no archive, or one
    // without entries, leaves no folder behind.
    std::unique_ptr<wxZipEntry> entry(zip.GetNextEntry());
    if (!zip.IsOk() || !entry)
    {
        wxLogError("The update package \"%s\" is no zip archive", archivePath);
        return false;
    }
    // Requiring a new folder keeps files of an earlier update from mixing with this one. Up to
    // here a failure returns without `RemoveFolder`, because a folder found here was not made by
    // this call.
    if (wxFileName::Exists(m_updateFolder) || !wxFileName::Mkdir(m_updateFolder, 0777))
    {
        wxLogError("Cannot create the update folder \"%s\"", m_updateFolder);
        return false;
    }

    bool unpacked = true;
    for (; entry && unpacked; entry.reset(zip.GetNextEntry()))
    {
        const wxString name = entry->GetName(wxPATH_UNIX);
        if (!IsSafeEntryName(name))
        {
            wxLogError("The update package \"%s\" has an entry outside its folder: \"%s\"", archivePath, name);
            unpacked = false;
            break;
        }
        const wxString path = m_updateFolder + Separator() + entry->GetName();
        // The folder may exist already, made for a file that came earlier. It is created without
        // missing parents, unlike a file's folder below.
        if (entry->IsDir())
            unpacked = wxFileName::DirExists(path) || wxFileName::Mkdir(path, 0777);
        else
        {
            // Packages need not list their folders: a file's folder is made when the
            // file comes, inside the update folder (the name was checked above).
            const wxString folder = wxFileName(path).GetPath();
            if (!wxFileName::DirExists(folder) && !wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL))
            {
                wxLogError("Cannot create the folder \"%s\" of the update package \"%s\"", folder, archivePath);
                unpacked = false;
                break;
            }
            wxFileOutputStream out(path);
            // `Write` copies up to the end of the entry. `Eof` tells that end from a read that
            // broke off in damaged data, and `Close` catches data that could not be written out.
            unpacked = out.IsOk() && out.Write(zip).IsOk() && zip.Eof() && out.Close();
            // The archive's permissions are not applied to any file; the update program alone is
            // made executable, which `StartUpdater` checks.
            if (unpacked && name == UpdaterName)
                unpacked = wxFileName(path).SetPermissions(0755);
        }
        if (!unpacked)
            wxLogError("Cannot unpack \"%s\" of the update package \"%s\"", name, archivePath);
    }
    // The loop ends at the archive's end or at a broken entry; only the end is success.
    if (unpacked && zip.GetLastError() != wxSTREAM_EOF)
    {
        wxLogError("The update package \"%s\" is damaged", archivePath);
        unpacked = false;
    }
    zip.CloseEntry();
    // All or nothing: a partly filled folder never remains for `StartUpdater`.
    if (!unpacked)
        RemoveFolder();
    return unpacked;
}

// Returns how many blocks make up one progress tick when `room` ticks are free. For 81,920,000
// bytes that is 10000 blocks, and with room for 90 ticks one tick every 111 blocks. An unknown
// length (zero or negative) gives 5000 / 90 = 55.
long wxUpdater::BlocksPerTick(long long contentLength, int room)
{
    const long long blocks = contentLength > 0 ? contentLength / BlockSize : UnknownLengthBlocks;
    // No room left: the whole download is worth a single tick.
    if (room <= 0)
        return static_cast<long>(std::max(blocks, 1LL));
    // At least 1, because the result is a divisor in `Download`: two blocks over 90 ticks would
    // give 0.
    return static_cast<long>(std::max(blocks / room, 1LL));
}

bool wxUpdater::Download(const wxString& url, const wxString& sha256, Dravnel::Core::ILoading* progress)
{
    // Trimmed and put in lower case to match the hex text compared at the end. Only the length is
    // checked here, 64 digits for 32 bytes; a wrong character makes that comparison fail.
    const wxString expected = sha256.Strip(wxString::both).Lower();
    if (expected.length() != 64)
    {
        LogDownloadProblem(wxString::Format("no valid SHA-256 digest for '%s': '%s'", url, sha256));
        return false;
    }
    try
    {
        const Poco::URI uri(std::string(url.utf8_str()));
        if (uri.getScheme() != "https")
        {
            LogDownloadProblem(wxString::Format("'%s' is no HTTPS address", url));
            return false;
        }
        // A TLS context of its own, which verifies the server's certificate and name.
        Poco::Net::HTTPSClientSession session(uri.getHost(), uri.getPort(), ClientTlsContext::ForHost(uri.getHost()));
        session.setKeepAlive(false);
        Poco::Net::HTTPRequest request(Poco::Net::HTTPRequest::HTTP_GET, uri.getPathAndQuery());
        session.sendRequest(request);
        Poco::Net::HTTPResponse response;
        std::istream& body = session.receiveResponse(response);
        // Redirects are not followed, so a 302 ends the update here.
        if (response.getStatus() != Poco::Net::HTTPResponse::HTTP_OK)
        {
            LogDownloadProblem(wxString::Format("status %d %s from '%s'", static_cast<int>(response.getStatus()),
                                                wxString::FromUTF8(response.getReason()), url));
            return false;
        }

        long perTick = 1;
        // Without a progress display `perTick` stays unused. With a weight of 100 and 5 steps
        // done, 85 ticks remain for the download.
        if (progress)
            perTick = BlocksPerTick(response.getContentLength64(),
                                    progress->GetProgressWeight() - progress->GetStep() - ReservedTicks);
        wxFile file;
        // Overwrites a package left from before; only the user may read or write the new one.
        if (!file.Create(m_packagePath, true, wxS_IRUSR | wxS_IWUSR))
        {
            LogDownloadProblem(wxString::Format("cannot create '%s'", m_packagePath));
            return false;
        }
        Poco::SHA2Engine digest(Poco::SHA2Engine::SHA_256);
        char block[BlockSize];
        long blocks = 0;
        long long received = 0;
        for (;;)
        {
            // The last read is usually short and fails the stream although it delivered data, so
            // the count is handled before the state is tested. 20000 bytes come as 8192, 8192 and
            // 3616; after exactly 16384 bytes a third read brings nothing and ends the loop.
            body.read(block, sizeof block);
            const std::streamsize count = body.gcount();
            if (count <= 0)
                break;
            if (file.Write(block, static_cast<size_t>(count)) != static_cast<size_t>(count))
            {
                LogDownloadProblem(wxString::Format("cannot write '%s'", m_packagePath));
                return false;
            }
            // The digest covers the same bytes as they are written, so the file need not be read
            // again.
            digest.update(block, static_cast<unsigned>(count));
            received += count;
            if (progress && ++blocks % perTick == 0)
                progress->DoProgress(1);
            if (!body)
                break;
        }
        if (!file.Close())
        {
            LogDownloadProblem(wxString::Format("cannot write '%s'", m_packagePath));
            return false;
        }
        // The loop ends alike at the end of the body and at a broken connection, so the length is
        // compared. An answer without a length is left to the digest check below.
        if (body.bad() || (response.hasContentLength() && received != response.getContentLength64()))
        {
            LogDownloadProblem(wxString::Format("the answer of '%s' broke off after %lld bytes", url, received));
            return false;
        }
        const wxString actual = wxString::FromAscii(Poco::DigestEngine::digestToHex(digest.digest()).c_str());
        // Nothing is unpacked before this comparison has succeeded, as `DoIt` calls `UnZip` only
        // when `Download` returns true.
        if (actual != expected)
        {
            LogDownloadProblem(
                wxString::Format("the package of '%s' has the SHA-256 digest %s, not %s", url, actual, expected));
            return false;
        }
    }
    catch (const Poco::Exception& e)
    {
        LogDownloadProblem(wxString::FromUTF8(e.displayText()));
        return false;
    }
    catch (const std::exception& e)
    {
        LogDownloadProblem(wxString::FromUTF8(e.what()));
        return false;
    }
    if (progress)
    {
        // Uses one of the ticks that `ReservedTicks` kept free.
        progress->SetStatusText(_("Extracting updates"));
        progress->DoProgress(1);
    }
    return true;
}

bool wxUpdater::StartUpdater(const std::map<wxString, wxString>& environment)
{
    const wxString updater = m_updateFolder + Separator() + UpdaterName;
    // An asynchronous start does not tell when the program cannot be run, so look first.
    if (!wxFileName::IsFileExecutable(updater))
    {
        wxLogError("Cannot start the update program \"%s\"", updater);
        return false;
    }
    // An argument vector rather than a quoted command line, so no path can split it.
    const wxString pid = wxString::Format("-pid=%lu", wxGetProcessId());
    const wxString exe = "-exe=" + Dravnel::Core::StandardPaths::GetInstance()->GetExecutablePath();
    // The pointers refer to the three strings above, which must stay alive and unchanged until
    // `wxExecute` returns; the null ends the list.
    const wchar_t* const argv[] = {updater.wc_str(), pid.wc_str(), exe.wc_str(), nullptr};
    // The toolkit starts the child with exactly the variables given, so the program's own go
    // first.
    wxExecuteEnv env;
    wxGetEnvMap(&env.env);
    // Set after the program's own variables, so the caller's value wins where a name occurs in
    // both.
    for (const auto& [name, value] : environment)
        env.env[name] = value;
    // An asynchronous start returns the process ID at once, so success means that the program was
    // launched, not that the update was installed.
    if (wxExecute(argv, wxEXEC_ASYNC | wxEXEC_HIDE_CONSOLE, nullptr, &env) <= 0)
    {
        wxLogError("Cannot start the update program \"%s\"", updater);
        return false;
    }
    return true;
}
