// Drives the inflation of compressed bodies with arbitrary bytes: web pages and files
// sent gzip- or zlib-compressed, and the content service's zlib answers.
#include "FuzzSupport.h"
#include "core/authentication/DravnelAuthentication.h"
#include "wxpoco/wxDecompress.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <wx/buffer.h>

namespace
{

const char* const kContentTypes[] = {"text/html; charset=utf-8", "text/html; charset=windows-1251",
                                     "text/plain; charset=ISO-8859-1", "application/octet-stream"};

/// Pages are limited as the program limits them, only lower, so that a run stays fast.
constexpr size_t kMaxInflatedSize = 4 * 1024 * 1024;

std::string g_bodyFile;

void SetUp()
{
    Dravnel::Test::UseTemporaryHome();
    wxDecompress::SetMaxInflatedSize(kMaxInflatedSize);
    g_bodyFile = (std::filesystem::path(std::getenv("DRAVNEL_HOME")) / "body").string();
}

/// The selector's bits above the lowest two choose the content type.
void InflatePage(const Dravnel::Test::FuzzInput& input)
{
    std::istringstream body(input.text);
    wxDecompress::Decompress(body, kContentTypes[(input.selector >> 2) % 4]);
}

void InflateFile(const Dravnel::Test::FuzzInput& input)
{
    std::istringstream body(input.text);
    wxDecompress::DecompressFile(body, wxString::FromUTF8(g_bodyFile));
}

void InflateServiceAnswer(const Dravnel::Test::FuzzInput& input)
{
    Dravnel::Core::DravnelAuthentication client("first", "second", "https://127.0.0.1:9/api.aspx", "");
    wxMemoryBuffer answer;
    answer.AppendData(input.text.data(), input.text.size());
    char* text = nullptr;
    size_t length = 0;
    if (client.UncompressPage(answer, &text, length))
        std::free(text);
}

} // namespace

const Dravnel::Test::FuzzTarget& Dravnel::Test::GetFuzzTarget()
{
    static const FuzzTarget target{SetUp, {InflatePage, InflateFile, InflateServiceAnswer}};
    return target;
}
