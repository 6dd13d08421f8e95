#include "wxpoco/wxDecompress.h"

#include "TestHttpServer.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sstream>
#include <wx/strconv.h>
#include <zlib.h>

namespace
{

using Dravnel::Test::LogCapture;
using Dravnel::Test::TempDir;
using Dravnel::Test::TestHttpServer;

/// zlib's own compressor: windowBits 15 zlib, 31 gzip, -15 raw deflate.
std::string Compress(const std::string& bytes, int windowBits, int level = Z_DEFAULT_COMPRESSION)
{
    z_stream zs{};
    deflateInit2(&zs, level, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&zs, bytes.size()) + 64, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    zs.avail_in = static_cast<uInt>(bytes.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

wxString Decompress(const std::string& body, const wxString& contentType)
{
    std::istringstream source(body);
    return wxDecompress::Decompress(source, contentType);
}

class LimitGuard
{
public:
    explicit LimitGuard(size_t bytes) { wxDecompress::SetMaxInflatedSize(bytes); }
    ~LimitGuard() { wxDecompress::SetMaxInflatedSize(wxDecompress::DefaultMaxInflatedSize); }
};

struct CharsetCase
{
    const char* charset;
    const char* contentType;
};

class DecompressCharset : public testing::TestWithParam<CharsetCase>
{
};

TEST_P(DecompressCharset, GzipAndZlibBodiesGiveThePageText)
{
    const CharsetCase& param = GetParam();
    const std::string bytes = TestHttpServer::PageBytes(param.charset, 30);
    const wxString expected = wxString::FromUTF8(TestHttpServer::PageText(param.charset, 30));
    LogCapture log;
    EXPECT_EQ(expected, Decompress(Compress(bytes, 31), param.contentType));
    EXPECT_EQ(expected, Decompress(Compress(bytes, 15), param.contentType));
    EXPECT_TRUE(log.Texts().empty());
}

INSTANTIATE_TEST_SUITE_P(Charsets, DecompressCharset,
                         testing::Values(CharsetCase{"utf-8", "text/html; charset=utf-8"},
                                         CharsetCase{"windows-1251", "text/html; charset=windows-1251"},
                                         CharsetCase{"iso-8859-1", "text/html; charset=iso-8859-1"},
                                         CharsetCase{"none", "text/html"}));

TEST(wxDecompress, ContentTypeWithoutCharsetIsUtf8WithAMessage)
{
    LogCapture log;
    EXPECT_EQ(wxString::FromUTF8("Привет"), Decompress(Compress("Привет", 31), "text/html"));
    EXPECT_TRUE(log.Contains("Use default convert('utf-8') for text/html", wxLOG_Message));
}

TEST(wxDecompress, StrayInvalidBytesAndNulsAreReplacedAndThePageKept)
{
    struct Case
    {
        std::string bytes;
        const char* text;
        size_t replaced;
    };
    const Case cases[] = {
        {"caf\xE9", "caf\xEF\xBF\xBD", 1},
        {std::string("<h1>Cars\0\xFF</h1>", 15), "<h1>Cars\xEF\xBF\xBD\xEF\xBF\xBD</h1>", 2},
        // A sequence cut short is replaced as one; the ASCII after it is kept.
        {"\xD0\x9C\xE2\x82<a>\xF0\x9F\x98", "\xD0\x9C\xEF\xBF\xBD<a>\xEF\xBF\xBD", 2},
        // Surrogates and overlong forms are invalid byte by byte.
        {"\xED\xA0\x80\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", 5},
    };
    for (const Case& c : cases)
    {
        wxString text;
        size_t valid = 0;
        EXPECT_EQ(c.replaced, wxDecompress::DecodeUtf8(c.bytes, text, valid)) << c.text;
        EXPECT_EQ(wxString::FromUTF8(c.text), text);
    }
    // A page with a stray NUL and an invalid byte among its Cyrillic text, gzipped as sites
    // send it: the page is kept, with a warning.
    const std::string page = TestHttpServer::PageBytes("utf-8", 30);
    std::string damaged = page;
    damaged.insert(damaged.find("<p>", damaged.size() / 2), std::string("\0\xFF", 2));
    LogCapture log;
    const wxString text = Decompress(Compress(damaged, 31), "text/html; charset=utf-8");
    EXPECT_EQ(wxString::FromUTF8(page).length() + 2, text.length());
    EXPECT_EQ(2, text.Freq(wxUniChar(0xFFFD)));
    EXPECT_TRUE(log.Contains("2 invalid or NUL byte sequences of a body declared as 'text/html; charset=utf-8' were "
                             "replaced by U+FFFD",
                             wxLOG_Warning));
}

TEST(wxDecompress, UninflatableBodiesGiveEmptyText)
{
    LogCapture log;
    EXPECT_TRUE(Decompress("plain text, not compressed", "text/html; charset=utf-8").empty());
    EXPECT_TRUE(Decompress(Compress("raw deflate has no header", -15), "text/html; charset=utf-8").empty());
    EXPECT_TRUE(Decompress("", "text/html; charset=utf-8").empty());
}

TEST(wxDecompress, ByteUndefinedInItsCharsetCostsOneCharacterNotThePage)
{
    // Each charset a page may be read in, with a byte it leaves undefined (or one invalid in
    // UTF-8) and a NUL: each becomes U+FFFD, the rest of the page is read, and the log says so.
    struct Case
    {
        const char* contentType;
        std::string bytes;
        const char* text;
        const char* logged;
    };
    const Case cases[] = {
        {"text/html; charset=utf-8", std::string("<td>\xd0\x9c") + '\0' + " \x98</td>",
         "<td>\xd0\x9c\xef\xbf\xbd \xef\xbf\xbd</td>", "2 invalid or NUL byte sequences"},
        {"text/html", std::string("<td>\xd0\x9c") + '\0' + " \x98</td>", "<td>\xd0\x9c\xef\xbf\xbd \xef\xbf\xbd</td>",
         "2 invalid or NUL byte sequences"},
        // 0x98 is the one byte windows-1251 leaves undefined.
        {"text/html; charset=windows-1251", std::string("<td>\xcc\xee\xf1\xea\xe2\xe0") + '\0' + " \x98</td>",
         "<td>\xd0\x9c\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb0\xef\xbf\xbd \xef\xbf\xbd</td>",
         "2 NUL bytes or bytes undefined in windows-1251"},
        // A page labelled ISO-8859-1 is read as windows-1252, as browsers read it: 0x98 is a
        // small tilde there, only the NUL goes.
        {"text/html; charset=iso-8859-1", std::string("<td>Gr\xfc\xdf") + '\0' + " \x98</td>",
         "<td>Gr\xc3\xbc\xc3\x9f\xef\xbf\xbd \xcb\x9c</td>", "1 NUL bytes or bytes undefined in windows-1252"},
        // Without a character of UTF-8, windows-1252 reads the body; it defines every byte
        // but the NUL.
        {"text/html; charset=utf-8",
         std::string("<td>Caf\xe9 M\xfcller Stra\xdf"
                     "e Gr\xf6\xdf"
                     "e") +
             '\0' + "</td>",
         "<td>Caf\xc3\xa9 M\xc3\xbcller Stra\xc3\x9f"
         "e Gr\xc3\xb6\xc3\x9f"
         "e\xef\xbf\xbd</td>",
         "1 NUL bytes or bytes undefined in windows-1252"},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        EXPECT_EQ(wxString::FromUTF8(c.text), Decompress(Compress(c.bytes, 31), c.contentType))
            << c.contentType << ": " << c.text;
        EXPECT_TRUE(log.Contains(c.logged, wxLOG_Warning)) << c.contentType << ": " << c.logged;
    }
}

TEST(wxDecompress, CharsetLabelsAreMatchedWholeAsBrowsersReadThem)
{
    // The euro, an ellipsis and a curly quote of windows-1252, then the euro of ISO-8859-15
    // (0xA4, the currency sign in windows-1252).
    const std::string bytes = "\x80\x85\x93 \xa4";
    const char* const windows1252 = "\xe2\x82\xac\xe2\x80\xa6\xe2\x80\x9c \xc2\xa4";
    const char* const latin9 = "\xc2\x80\xc2\x85\xc2\x93 \xe2\x82\xac";
    const std::pair<const char*, const char*> cases[] = {
        {"text/html; charset=iso-8859-1", windows1252},
        {"text/html; charset=\"latin1\"", windows1252},
        {"text/html;charset=us-ascii", windows1252},
        {"text/html; charset=windows-1252; format=flowed", windows1252},
        {"iso_8859-1", windows1252},
        {"text/html; charset=iso-8859-15", latin9},
        {"text/html; charset=l9", latin9},
    };
    for (const auto& [contentType, text] : cases)
    {
        wxString decoded;
        ASSERT_TRUE(wxDecompress::DecodeCharset(bytes, contentType, decoded)) << contentType;
        EXPECT_EQ(wxString::FromUTF8(text), decoded) << contentType;
    }
    // A label that only begins like a known one names no charset known here.
    wxString untouched = "kept";
    EXPECT_FALSE(wxDecompress::DecodeCharset(bytes, "text/html; charset=iso-8859-1x", untouched));
    EXPECT_FALSE(wxDecompress::DecodeCharset(bytes, "text/html; charset=koi8-r", untouched));
    EXPECT_EQ("kept", untouched);
}

TEST(wxDecompress, APageWithoutACharsetInItsHeaderIsReadByItsMetaCharset)
{
    const std::string signs = "<p>\x80 \x96</p>";
    const std::pair<std::string, const char*> cases[] = {
        {"<meta charset=iso-8859-1>", "\xe2\x82\xac \xe2\x80\x93"},
        {"<meta http-equiv=\"content-type\" content=\"text/html; charset=ISO-8859-1\">", "\xe2\x82\xac \xe2\x80\x93"},
        {"<META CHARSET='windows-1251'>", "\xd0\x82 \xe2\x80\x93"},
    };
    for (const auto& [meta, text] : cases)
    {
        const std::string page = "<html><head>" + meta + "</head>" + signs;
        wxString decoded;
        ASSERT_TRUE(wxDecompress::DecodeCharset(page, "text/html", decoded)) << meta;
        EXPECT_EQ(wxString::FromUTF8("<html><head>" + meta + "</head><p>" + text + "</p>"), decoded) << meta;
    }
    // A charset named only beyond the first kilobyte is not looked for.
    wxString untouched;
    EXPECT_FALSE(
        wxDecompress::DecodeCharset(std::string(2048, ' ') + "<meta charset=iso-8859-1>", "text/html", untouched));
}

TEST(wxDecompress, AnAsciiPageWithALatin1TextIsReadWhole)
{
    // An English page declared (or taken) as UTF-8 whose one seller wrote in Latin-1: five
    // invalid sequences and no character of UTF-8 at all. The page is in a single-byte
    // charset; read as windows-1252, the seller's text comes out as written.
    std::string page = "<html><body><h1>Cars for sale</h1>";
    for (int i = 0; i < 20; ++i)
        page += "<div class=\"offer\"><a href=\"/offer/" + std::to_string(i) + ".html\">BMW 320</a></div>";
    const std::string seller = "<p class=\"seller\">Caf\xe9 M\xfcller Stra\xdf"
                               "e Gr\xf6\xdf"
                               "e</p>";
    const std::string latin1 = page + seller + "</body></html>";
    const wxString expected = wxString::FromUTF8(page + "<p class=\"seller\">Caf\xc3\xa9 M\xc3\xbcller Stra\xc3\x9f"
                                                        "e Gr\xc3\xb6\xc3\x9f"
                                                        "e</p></body></html>");
    for (const char* contentType : {"text/html; charset=utf-8", "text/html"})
    {
        LogCapture log;
        EXPECT_EQ(expected, Decompress(Compress(latin1, 31), contentType)) << contentType;
        EXPECT_TRUE(log.Contains("holds 5 invalid sequences and only 0 UTF-8 characters: it is read as windows-1252",
                                 wxLOG_Warning))
            << contentType;
    }

    // The same text on a page that does hold UTF-8 (a Cyrillic city): the page stays UTF-8,
    // and the five bytes are replaced.
    const std::string mixed = page + "<td>\xd0\x9c\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb0</td>" + seller;
    const wxString text = Decompress(Compress(mixed, 31), "text/html; charset=utf-8");
    EXPECT_TRUE(text.Contains(wxString::FromUTF8("\xd0\x9c\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb0")));
    EXPECT_EQ(5, text.Freq(wxUniChar(0xFFFD)));

    // A whole page in windows-1251 declared as UTF-8 holds no UTF-8 either: its Cyrillic
    // words name windows-1251, and it is read in it, with a warning that says so, rather than
    // refused or read as Latin letters.
    LogCapture log;
    const wxString cyrillic =
        Decompress(Compress(TestHttpServer::PageBytes("windows-1251", 30), 31), "text/html; charset=utf-8");
    EXPECT_EQ(wxString::FromUTF8(TestHttpServer::PageText("windows-1251", 30)), cyrillic);
    EXPECT_TRUE(log.Contains("it is read as windows-1251", wxLOG_Warning));

    // The same page with a capital letter before a closing quote ("\xc7\xbb", which reads as
    // one UTF-8 character by chance) is still read in windows-1251, not replaced letter by
    // letter.
    const std::string quoted = TestHttpServer::PageBytes("windows-1251", 30) + "<p>\xc2\xc0\xc7\xbb</p>";
    EXPECT_EQ(
        wxString::FromUTF8(TestHttpServer::PageText("windows-1251", 30) + "<p>\xd0\x92\xd0\x90\xd0\x97\xc2\xbb</p>"),
        Decompress(Compress(quoted, 31), "text/html; charset=utf-8"));

    // One Russian seller's text on an English page is read as Cyrillic too, and a Latin-1
    // text whose accented letters stand in pairs ("Gr\xf6\xdfe") as Latin letters.
    const std::string russian = page + "<p class=\"seller\">\xd1\xe0\xec\xe0\xf0\xe0, \xcc\xe8\xf0\xe0 71</p>";
    EXPECT_EQ(wxString::FromUTF8(page + "<p class=\"seller\">\xd0\xa1\xd0\xb0\xd0\xbc\xd0\xb0\xd1\x80\xd0\xb0, "
                                        "\xd0\x9c\xd0\xb8\xd1\x80\xd0\xb0 71</p>"),
              Decompress(Compress(russian, 31), "text/html; charset=utf-8"));
}

TEST(wxDecompress, BodyFarAboveThirtyTimesItsCompressedSizeIsReturnedWhole)
{
    const std::string text(3 << 20, 'z');
    const std::string compressed = Compress(text, 31);
    ASSERT_GT(text.size(), compressed.size() * 30);
    EXPECT_EQ(text.size(), Decompress(compressed, "text/plain; charset=iso-8859-1").length());
}

TEST(wxDecompress, CompressedBodyOfExactlyOneReadBlockIsReadWhole)
{
    // Stored (level 0) blocks grow with the input one byte per byte: find the input whose
    // gzip form is exactly 8196 bytes long, the size of one read.
    std::string text;
    std::string compressed;
    for (size_t length = 8100; length < 8196 && compressed.size() != 8196; ++length)
    {
        text = TestHttpServer::PageText("iso-8859-1", 200).substr(0, length);
        compressed = Compress(text, 31, 0);
    }
    ASSERT_EQ(8196u, compressed.size());
    // A page labelled ISO-8859-1 is read as windows-1252.
    EXPECT_EQ(wxString(text.data(), wxCSConv(wxFONTENCODING_CP1252), text.size()),
              Decompress(compressed, "text/html; charset=iso-8859-1"));
}

TEST(wxDecompress, DecompressFileWritesTheInflatedBytes)
{
    TempDir dir;
    const std::string bytes = TestHttpServer::PageBytes("windows-1251", 50);
    std::istringstream source(Compress(bytes, 15));
    const wxString path = dir.File("page.bin");
    EXPECT_EQ(static_cast<int>(bytes.size()), wxDecompress::DecompressFile(source, path));
    EXPECT_EQ(bytes, Dravnel::Test::ReadBytes(path));
}

TEST(wxDecompress, DecompressFileOfABadBodyGivesZeroAndAnEmptyFile)
{
    TempDir dir;
    const wxString path = dir.File("bad.bin");
    ASSERT_TRUE(Dravnel::Test::WriteBytes(path, "old content"));
    std::istringstream source("not compressed at all");
    LogCapture log;
    EXPECT_EQ(0, wxDecompress::DecompressFile(source, path));
    ASSERT_TRUE(wxFileExists(path));
    EXPECT_EQ("", Dravnel::Test::ReadBytes(path));
}

TEST(wxDecompress, DecompressionBombFailsWithALogLine)
{
    EXPECT_EQ(64u << 20, wxDecompress::GetMaxInflatedSize());
    LimitGuard limit(1 << 20);
    const std::string bomb = Compress(std::string(8 << 20, '\0'), 31);
    LogCapture log;
    EXPECT_TRUE(Decompress(bomb, "text/html; charset=utf-8").empty());
    EXPECT_TRUE(log.Contains("exceeds the limit of 1048576 bytes"));

    TempDir dir;
    const wxString path = dir.File("bomb.bin");
    std::istringstream source(bomb);
    EXPECT_EQ(0, wxDecompress::DecompressFile(source, path));
    EXPECT_EQ("", Dravnel::Test::ReadBytes(path));

    // Just under the limit still inflates.
    EXPECT_EQ(size_t(1 << 20), Decompress(Compress(std::string(1 << 20, 'x'), 31), "iso-8859-1").length());
}

} // namespace
