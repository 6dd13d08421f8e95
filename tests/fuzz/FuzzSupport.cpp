/*
 * Prepares the process once, then splits each input into a selector byte and text for one reader.
 * LLVMFuzzerInitialize must run first, since readers rely on what it and the target's setUp put in
 * place. GetFuzzTarget supplies both setUp and the readers.
 */
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdlib.h>
#include <string>
#include <utility>
#include <wx/debug.h>
#include <wx/init.h>
#include <wx/log.h>

namespace Dravnel::Test
{

namespace
{

class SilentLog : public wxLog
{
protected:
    void DoLogRecord(wxLogLevel, const wxString& message, const wxLogRecordInfo&) override
    {
        m_length = message.length();
    }

private:
    size_t m_length = 0;
};

void AbortOnAssertion(const wxString& file, int line, const wxString& function, const wxString& condition,
                      const wxString& message)
{
    std::fprintf(stderr, "wx assertion \"%s\" failed in %s (%s:%d): %s\n", condition.utf8_str().data(),
                 function.utf8_str().data(), file.utf8_str().data(), line, message.utf8_str().data());
    std::abort();
}

/// Removes the temporary user data folder at exit.
class TemporaryHome
{
public:
    explicit TemporaryHome(std::string path) : m_path(std::move(path)) {}
    ~TemporaryHome()
    {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

private:
    std::string m_path;
};

} // namespace

void UseTemporaryHome()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "dravnel-fuzz-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern then holds the real path.
    if (!::mkdtemp(pattern.data()))
    {
        std::perror("mkdtemp");
        std::abort();
    }
    static const TemporaryHome home(pattern);
    ::setenv("DRAVNEL_HOME", pattern.c_str(), 1);
}

} // namespace Dravnel::Test

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    wxInitialize();
    // Installed before setUp, so that a target can put its own handler in front and pass on to
    // this one.
    wxSetAssertHandler(Dravnel::Test::AbortOnAssertion);
    delete wxLog::SetActiveTarget(new Dravnel::Test::SilentLog());
    if (Dravnel::Test::GetFuzzTarget().setUp)
        Dravnel::Test::GetFuzzTarget().setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<Dravnel::Test::FuzzReader>& readers = Dravnel::Test::GetFuzzTarget().readers;
    // An empty input has no selector byte; the limit counts that byte, so text holds at most
    // 65535.
    if (size == 0 || size > 1 << 16 || readers.empty())
        return 0;
    Dravnel::Test::FuzzInput input;
    input.selector = data[0];
    input.text.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
    // With three readers, byte 7 gives 7 % 3 = 1, the second; it still sees the whole 7.
    readers[input.selector % readers.size()](input);
    return 0;
}
