#pragma once

#include <chrono>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>
#include <wx/log.h>

namespace Dravnel::Core
{

/// The program's log target: every line goes into the log file, and the lines up to the
/// terminal level (by default warnings and errors) to the standard error stream as well, so
/// that a terminal shows what needs the user and the file tells everything. Until the file is
/// open the lines are kept; opening it writes them into it first, so the file tells the whole
/// start.
///
/// Lines are collected and written in blocks, not one write and flush per line: at the
/// toolkit's flush (every idle time of the event loop), at once for warnings and errors, and
/// whenever a second has passed or the block grew large. The time stamp of a line is
/// formatted once per second. Lines and their order are those of a line-by-line target.
class AppLog : public wxLog
{
public:
    /// The longest time a line waits before it is written.
    static constexpr std::chrono::milliseconds MaxDelay{1000};
    /// The block size that is written at once.
    static constexpr size_t MaxBlock = 64 * 1024;

    /// The environment variable that chooses the terminal level: "all" sends every line to
    /// the terminal too, as the file gets them.
    static constexpr const char* TerminalVariable = "DRAVNEL_LOG";

    /// `standardError` is the stream the lines up to `terminalLevel` go to; by default the
    /// process's own.
    explicit AppLog(std::ostream* standardError = nullptr, wxLogLevel terminalLevel = wxLOG_Warning);
    /// Writes what waits.
    ~AppLog() override;
    AppLog(const AppLog&) = delete;
    AppLog& operator=(const AppLog&) = delete;

    /// From now on lines go into `file` (not owned, must outlive the target or the next
    /// AttachFile) too; the lines kept so far are written into it first.
    void AttachFile(std::ostream* file);
    /// Writes what waits; the toolkit calls it whenever its event loop falls idle.
    void Flush() override;

    /// The terminal level that the value of `TerminalVariable` asks for: every level for
    /// "all" (also the toolkit's debug lines), otherwise warnings and errors.
    static wxLogLevel TerminalLevel(const wxString& value);

protected:
    void DoLogTextAtLevel(wxLogLevel level, const wxString& line) override;

private:
    /// Writes the block (the lock held).
    void WriteBlock();

    std::mutex m_lock;
    std::ostream* m_standardError; // not owned; null: the process's standard error
    const wxLogLevel m_terminalLevel;
    std::ostream* m_file = nullptr; // not owned
    std::vector<std::string> m_kept;
    /// What waits for the file, and what waits for the terminal.
    std::string m_block;
    std::string m_terminalBlock;
    std::chrono::steady_clock::time_point m_written = std::chrono::steady_clock::now();
};

} // namespace Dravnel::Core
