/*
 * Tests how a request is put together and how the content of a received page is judged. The
 * request tests let a real client session talk to a local PageServer and then compare what the
 * server recorded, so they check the bytes that went over the wire and not the request object. The
 * content tests need no server: each hands a page text and a small parser script to
 * CheckPageContent and compares both the returned message type and the text left in the same
 * string.
 */
#include "commands/PageResponse.h"

#include "CommandFixture.h"
#include "PageServer.h"
#include "commands/CommandEnums.h"
#include "support/LogCapture.h"

#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/StreamCopier.h>
#include <gtest/gtest.h>

namespace
{

using namespace Dravnel::Test;
using namespace Dravnel::Core::CommandEnums;

/// Answers every request with a short page.
struct OkServer : PageServer
{
    OkServer()
    {
        // Routes match by prefix and every path used here starts with "/", so this one route
        // answers them all with 200.
        Route("/", [](Poco::Net::HTTPServerRequest&, Poco::Net::HTTPServerResponse& response, int)
              { Send(response, 200, "text/html; charset=utf-8", "ok"); });
    }
};

/// Sends one request to the server through `ReceiveResponse` and returns what arrived.
SeenRequest Send(PageServer& server, const std::string& method, const std::string& uri,
                 const Poco::Net::NameValueCollection& parameters, const Poco::Net::NameValueCollection& cookies,
                 bool placed)
{
    Poco::Net::HTTPClientSession session("127.0.0.1", server.Port());
    Poco::Net::HTTPRequest request(method, uri, Poco::Net::HTTPMessage::HTTP_1_1);
    Poco::Net::HTTPResponse response;
    std::istream& body = ReceiveResponse(session, request, response, parameters, cookies, placed);
    std::string text;
    // The body is read to its end while the session is still alive, because the stream reads from
    // that session's connection.
    Poco::StreamCopier::copyToString(body, text);
    // The server records a request before it answers it, so once the answer has arrived the last
    // entry is this request, provided nothing else is using the server.
    return server.Requests().back();
}

TEST(ReceiveResponse, GetCarriesTheQueryFirstAndPostTheBodyWithoutQuery)
{
    OkServer server;
    Poco::Net::NameValueCollection parameters;
    parameters.add("b", "2");
    // `add` keeps both values under the one name, where `set` would replace the first. The
    // expected texts below therefore carry b=2 and b=3 in this order.
    parameters.add("b", "3");
    const Poco::Net::NameValueCollection noCookies;

    SeenRequest get = Send(server, "GET", "/list?a=1", parameters, noCookies, false);
    EXPECT_EQ("/list?a=1&b=2&b=3", get.uri);
    // With POST the query leaves the address and leads the body: "/list?a=1" becomes "/list" with
    // the body "a=1&b=2&b=3".
    SeenRequest post = Send(server, "POST", "/list?a=1", parameters, noCookies, false);
    EXPECT_EQ("/list", post.uri);
    EXPECT_EQ("a=1&b=2&b=3", post.body);
    // With the last argument true the address goes out as given and the two b values are not
    // appended, since "/list?a=1" must arrive unchanged.
    SeenRequest placed = Send(server, "GET", "/list?a=1", parameters, noCookies, true);
    EXPECT_EQ("/list?a=1", placed.uri);
}

TEST(ReceiveResponse, CookieValuesThatWouldEndThePairGoOutEncoded)
{
    OkServer server;
    Poco::Net::NameValueCollection cookies;
    cookies.add("sid", "a b");
    cookies.add("evil", "x; admin=1");
    cookies.add("list", "1,2");
    cookies.add("split", "v\r\nX-Injected: 1");
    SeenRequest seen = Send(server, "GET", "/page", Poco::Net::NameValueCollection(), cookies, false);
    // A space alone leaves a value as it is, as in "a b". A value holding a semicolon, a comma or
    // a line break is encoded, its spaces included, while "=" and ":" stay: "x; admin=1" arrives
    // as "x%3B%20admin=1" and so remains one cookie.
    EXPECT_EQ("sid=a b; evil=x%3B%20admin=1; list=1%2C2; split=v%0D%0AX-Injected:%201", seen.cookie);
}

struct CheckCase
{
    // Becomes part of the test's name, so it must be unique and hold just letters, digits and
    // underscores.
    const char* name;
    // Procedure names with their commands. An empty list stands for having no script at all, not
    // for a script without procedures.
    std::vector<std::pair<std::string, std::vector<std::string>>> script;
    const char* page;
    int type;
    const char* content;
};

class CheckContent : public testing::TestWithParam<CheckCase>
{
};

TEST_P(CheckContent, GivesTheMessageTypeAndCutsTheContent)
{
    const CheckCase& c = GetParam();
    std::unique_ptr<ParserScript> script(c.script.empty() ? nullptr : MakeScript(c.script));
    wxString content = wxString::FromUTF8(c.page);
    LogCapture log;
    // The call rewrites `content` in place, so the type is compared first and the cut text after
    // it.
    EXPECT_EQ(c.type, CheckPageContent(content, script.get()));
    EXPECT_EQ(wxString::FromUTF8(c.content), content);
}

// The first procedure picks the pieces to keep, the others are checks. For "x<p>one</p>y<p>two
// none</p>" the pieces are joined without x and y, and the page is valid although "none" occurs,
// because the checks look at the first piece, "<p>one</p>". A check with no commands counts as
// present and finds nothing.
const std::vector<std::pair<std::string, std::vector<std::string>>> TwoPieces = {
    {"PS_GET_CONTENT", {"find=>\"<p>[^<]*</p>\""}},
    {"PS_IS_PAGE_404", {"find=>\"gone\""}},
    {"PS_IS_CONTENT_EXPIRED", {}},
    {"PS_IS_SEARCH_CRITERIA_FUZZY", {}},
    {"PS_IS_SEARCH_DATA_NOT_FOUND", {"find=>\"none\""}}};
// Lacks the last check. "<p>fine</p>" gets as far as that check and yields the missing-script
// type, while "<p>gone</p>" is settled by the 404 check before the gap matters.
const std::vector<std::pair<std::string, std::vector<std::string>>> NoNotFound = {
    {"PS_GET_CONTENT", {"find=>\"<p>[^<]*</p>\""}},
    {"PS_IS_PAGE_404", {"find=>\"gone\""}},
    {"PS_IS_CONTENT_EXPIRED", {}},
    {"PS_IS_SEARCH_CRITERIA_FUZZY", {}}};

INSTANTIATE_TEST_SUITE_P(Cases, CheckContent,
                         testing::Values(CheckCase{"two_pieces_joined", TwoPieces, "x<p>one</p>y<p>two none</p>",
                                                   USER_MESSAGE_VALID, "<p>one</p><p>two none</p>"},
                                         CheckCase{"check_sees_the_first_piece", TwoPieces, "<p>none</p><p>two</p>",
                                                   USER_MESSAGE_SEARCH_DATA_NOT_FOUND, "<p>none</p><p>two</p>"},
                                         CheckCase{"page_404_before_not_found", TwoPieces, "<p>gone none</p>",
                                                   USER_MESSAGE_PAGE_NOT_FOUND, "<p>gone none</p>"},
                                         CheckCase{"missing_procedure", NoNotFound, "<p>fine</p>",
                                                   USER_MESSAGE_SCRIPT_MISSING, "<p>fine</p>"},
                                         CheckCase{"missing_procedure_never_reached", NoNotFound, "<p>gone</p>",
                                                   USER_MESSAGE_PAGE_NOT_FOUND, "<p>gone</p>"},
                                         CheckCase{"no_content", TwoPieces, "nothing here", USER_MESSAGE_EMPTY_CONTENT,
                                                   "nothing here"},
                                         CheckCase{"empty_page_without_script", {}, "", USER_MESSAGE_EMPTY_CONTENT, ""},
                                         CheckCase{"no_script", {}, "<p>kept</p>", USER_MESSAGE_VALID, "<p>kept</p>"}),
                         [](const testing::TestParamInfo<CheckCase>& param) { return std::string(param.param.name); });

} // namespace
