/*
 * Tests the three templates of UrlFormatter: address, GET/POST parameters and cookies. The first
 * tests compare formatted text, remaining parameters and logged errors with fixed tables. The last
 * one formats a request, sends it with Send to a local Poco server and compares the pairs that
 * RecordingHandler stored in Received. The address must be formatted before the parameters,
 * because FormatUrl takes the values it uses out of the collection and the rest is sent as form
 * data.
 */
#include "data/UrlFormatter.h"

#include "support/LogCapture.h"

#include <Poco/Net/HTMLForm.h>
#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPRequestHandler.h>
#include <Poco/Net/HTTPRequestHandlerFactory.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/Net/HTTPServer.h>
#include <Poco/Net/HTTPServerRequest.h>
#include <Poco/Net/HTTPServerResponse.h>
#include <Poco/Net/NameValueCollection.h>
#include <Poco/Net/ServerSocket.h>
#include <Poco/StreamCopier.h>
#include <Poco/URI.h>
#include <gtest/gtest.h>
#include <mutex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace Dravnel::Core;
using Pairs = std::vector<std::pair<std::string, std::string>>;

namespace
{

Poco::Net::NameValueCollection Collection(const Pairs& pairs)
{
    // A Poco collection keeps pairs with the same name next to each other, so a repeated name
    // joins its earlier entries instead of going to the end.
    Poco::Net::NameValueCollection values;
    for (const auto& [name, value] : pairs)
        values.add(name, value);
    return values;
}

Pairs PairsOf(const Poco::Net::NameValueCollection& values) { return Pairs(values.begin(), values.end()); }

} // namespace

TEST(UrlFormatter, AddressTemplates)
{
    const struct
    {
        // In a template, [v:"x"] is replaced by the value of x and ["x"] by the name itself, while
        // [( )] encloses a group that is repeated for each value. With A and B, the group
        // [([v:"model"],)] yields "A," and "B,", and the last separator is cut to leave "A,B".
        const char* templateText;
        Pairs values;
        const char* address;
        // What the collection still holds afterwards. Names used by the template are removed with
        // all their values, even when only the last value reached the address; other names stay.
        Pairs remaining;
    } cases[] = {
        {"[(&year=[v:\"year\"])]", {{"year", "2004"}}, "&year=2004", {}},
        {"[(&year=[v:\"year\"])]", {{"make", "X"}}, "", {{"make", "X"}}},
        {"[([v:\"model\"],)]", {{"model", "A"}, {"model", "B"}}, "A,B", {}},
        {"[([\"make\"]=[v:\"make\"]&)]", {{"make", "X"}}, "make=X", {}},
        {"[v:\"page\"]", {{"page", "3"}}, "3", {}},
        {"[\"sorted\"]", {{"sorted", "1"}}, "sorted", {}},
        {"[static]", {{"any", "thing"}}, "[static]", {{"any", "thing"}}},
        // Text around a lone placeholder does not survive; only a group keeps it.
        {"[&p=[v:\"page\"]]", {{"page", "3"}}, "3", {}},
        // The last value of a plain value part wins.
        {"[v:\"page\"]", {{"page", "3"}, {"page", "4"}}, "4", {}},
        // Every placeholder of a group is filled.
        {"[([v:\"a\"]-[v:\"a\"];)]", {{"a", "1"}, {"a", "2"}}, "1-1;2-2", {}},
        {"http://h/list[(&year=[v:\"year\"])][([\"sorted\"])]?x=1", {}, "http://h/list?x=1", {}},
        {"http://h/list?x=1[(&year=[v:\"year\"])]",
         {{"year", "2001"}, {"other", "1"}},
         "http://h/list?x=1&year=2001",
         {{"other", "1"}}},
        // Values and names are escaped where they enter the address.
        {"?s=1[(&q=[v:\"q\"])]", {{"q", "a&b=c#d+e%f g/\xc3\xbc"}}, "?s=1&q=a%26b%3Dc%23d%2Be%25f%20g%2F%C3%BC", {}},
        {"[([\"ma ke\"]=[v:\"ma ke\"]&)]", {{"ma ke", "X&Y"}}, "ma%20ke=X%26Y", {}},
        {"/cars/[v:\"path\"]", {{"path", "../[v:\"x\"]?"}}, "/cars/..%2F%5Bv%3A%22x%22%5D%3F", {}},
    };
    for (const auto& c : cases)
    {
        const UrlFormatter formatter(c.templateText, "", "");
        Poco::Net::NameValueCollection values = Collection(c.values);
        EXPECT_EQ(std::string(c.address), std::string(formatter.FormatUrl(values).utf8_str())) << c.templateText;
        EXPECT_EQ(c.remaining, PairsOf(values)) << c.templateText;
    }
}

TEST(UrlFormatter, GetPostAndCookieGroupsJoinTheirValues)
{
    // The address template is empty here; the second argument formats GET/POST parameters and the
    // third formats cookies.
    const UrlFormatter formatter("", "[([v:\"model\"],)]", "[([v:\"id\"]-[v:\"id\"];)]");
    Poco::Net::NameValueCollection values = Collection({{"model", "A"}, {"model", "B"}, {"other", "1"}});
    formatter.FormatGetPost(values);
    // Both "model" pairs are replaced by one joined pair, which is added at the end, behind
    // "other".
    EXPECT_EQ((Pairs{{"other", "1"}, {"model", "A,B"}}), PairsOf(values));

    values = Collection({{"other", "1"}});
    formatter.FormatGetPost(values);
    // Without a value the parameter is still sent, with an empty text.
    EXPECT_EQ((Pairs{{"other", "1"}, {"model", ""}}), PairsOf(values));

    // Only the first placeholder of a parameter group is filled; values stay unescaped,
    // the request form encodes them.
    Poco::Net::NameValueCollection cookies = Collection({{"id", "1&2"}, {"id", "3"}});
    formatter.FormatCookies(cookies);
    // Two values give two copies of the group, each ending in ";", and the last ";" is cut. The
    // second placeholder stays in both copies as plain text.
    EXPECT_EQ((Pairs{{"id", "1&2-[v:\"id\"];3-[v:\"id\"]"}}), PairsOf(cookies));
}

TEST(UrlFormatter, TemplateErrorsKeepThePartsBeforeThem)
{
    const struct
    {
        const char* templateText;
        const char* message;
        // Names registered before parsing stopped. In the third case "a" is missing although its
        // part is well formed, because it comes after the faulty one.
        std::vector<const char*> names;
    } cases[] = {
        {"[(&a=[v:\"a\"])]x[(&b=[v:\"b\"]",
         "Template: '[(&a=[v:\"a\"])]x[(&b=[v:\"b\"]' contains error, count of '[' not correspond count of ']'",
         {"a"}},
        {"[v:\"a\"][\"b]", "Template: '[v:\"a\"][\"b]' contains error, part '[\"b]' must contain name.", {"a"}},
        {"[\"\"][v:\"a\"]", "Template: '[\"\"][v:\"a\"]' contains empty name for error part '[\"\"]'.", {}},
        {"[[\"n\"][v:\"n\"]]",
         "Template: '[[\"n\"][v:\"n\"]]' contains error, part '[[\"n\"][v:\"n\"]]' must contain group.",
         {}},
        {"[v:\"a]", "Template: '[v:\"a]' contains error, part '[v:\"a]' must contain name.", {}},
    };
    for (const auto& c : cases)
    {
        // The capture has to exist before the formatter, since the constructor parses the
        // templates and logs the errors.
        Dravnel::Test::LogCapture log;
        const UrlFormatter formatter(c.templateText, "", "");
        // Exactly one message is expected, so parsing ends at the first error instead of reporting
        // later ones too.
        EXPECT_EQ(std::vector<wxString>{c.message}, log.Texts()) << c.templateText;
        std::vector<wxString> names;
        for (const auto& entry : formatter.GetUrlItems())
            names.push_back(entry.first);
        EXPECT_EQ(std::vector<wxString>(c.names.begin(), c.names.end()), names) << c.templateText;
    }

    Dravnel::Test::LogCapture log;
    // Neither template yields a usable part: the address comes back unchanged, and the parameters
    // keep both pairs, including the "a" that the broken group names.
    const UrlFormatter broken("http://h/[\"x]", "[(&a=[v:\"a\"]", "");
    Poco::Net::NameValueCollection values = Collection({{"x", "1"}, {"a", "2"}});
    EXPECT_EQ("http://h/[\"x]", broken.FormatUrl(values));
    broken.FormatGetPost(values);
    EXPECT_EQ((Pairs{{"x", "1"}, {"a", "2"}}), PairsOf(values));
}

TEST(UrlFormatter, FirstDefinitionOfAGroupWinsAndCutCountsTheSeparator)
{
    UrlTemplateItems items;
    // Four groups give three entries because "m" appears twice. Its cut of 0 shows that the first
    // group was kept, as the second ends in a comma and would count 1. For "k" the two characters
    // "-;" follow the placeholder, giving 2, while the "x" in front of "z" is not counted.
    UrlFormatter::FillTemplateItems("[(&m=[v:\"m\"])][([v:\"m\"],)][([v:\"k\"]-;)][(x[v:\"z\"])]", items);
    ASSERT_EQ(3u, items.size());
    EXPECT_EQ("[(&m=[v:\"m\"])]", items.at("m")->GetPart());
    EXPECT_EQ(0u, items.at("m")->GetCut());
    EXPECT_EQ(2u, items.at("k")->GetCut());
    EXPECT_EQ(0u, items.at("z")->GetCut());
    EXPECT_TRUE(items.at("k")->IsValueGroup());
}

namespace
{

/// What the test server received: method, URI and the form's pairs in order.
struct Received
{
    // Guards the fields below: the handler writes them on a server thread and the test reads them
    // on its own.
    std::mutex lock;
    std::string method;
    std::string uri;
    Pairs form;
};

class RecordingHandler : public Poco::Net::HTTPRequestHandler
{
public:
    explicit RecordingHandler(Received& received) : m_received(received) {}

    void handleRequest(Poco::Net::HTTPServerRequest& request, Poco::Net::HTTPServerResponse& response) override
    {
        // Poco decodes the query of a GET or the URL-encoded body of a POST into the same kind of
        // pairs, so one expectation serves both methods. The form is read before the lock is
        // taken, which keeps network input out of the locked block.
        Poco::Net::HTMLForm form(request, request.stream());
        {
            std::lock_guard<std::mutex> guard(m_received.lock);
            m_received.method = request.getMethod();
            m_received.uri = request.getURI();
            m_received.form.assign(form.begin(), form.end());
        }
        // The length must match the two bytes of "ok" written next.
        response.setContentLength(2);
        response.send() << "ok";
    }

private:
    Received& m_received;
};

class RecordingFactory : public Poco::Net::HTTPRequestHandlerFactory
{
public:
    explicit RecordingFactory(Received& received) : m_received(received) {}
    Poco::Net::HTTPRequestHandler* createRequestHandler(const Poco::Net::HTTPServerRequest&) override
    {
        // The server deletes the handler once the request is done. The handler only borrows
        // Received, which therefore has to outlive the server.
        return new RecordingHandler(m_received);
    }

private:
    Received& m_received;
};

// Sends the formatted request the way the site commands do: the address's own query and the
// collected parameters go through one URL-encoded form, as the query of a GET request or the
// body of a POST request.
void Send(const wxString& address, const Poco::Net::NameValueCollection& parameters, const std::string& method)
{
    Poco::URI uri(std::string(address.utf8_str()));
    Poco::Net::HTMLForm form;
    // getQueryParameters returns decoded names and values, and the form encodes them again. Adding
    // the still escaped text would encode it twice, turning %26 into %2526.
    for (const auto& [name, value] : uri.getQueryParameters())
        form.add(name, value);
    for (const auto& [name, value] : parameters)
        form.add(name, value);
    // The query now lives in the form. Left in place, a POST would carry these pairs in both the
    // address and the body.
    uri.setRawQuery("");

    Poco::Net::HTTPClientSession session(uri.getHost(), uri.getPort());
    Poco::Net::HTTPRequest request(method, uri.getPathAndQuery(), Poco::Net::HTTPMessage::HTTP_1_1);
    // For a GET this writes the form into the request's address; for a POST it sets the content
    // type, and the body is written separately below.
    form.prepareSubmit(request);
    std::ostringstream body;
    if (method == Poco::Net::HTTPRequest::HTTP_POST)
    {
        form.write(body);
        request.setContentLength(static_cast<std::streamsize>(body.str().size()));
    }
    // For a GET the body is empty, so only the headers go out.
    session.sendRequest(request) << body.str();
    Poco::Net::HTTPResponse response;
    std::string answer;
    Poco::StreamCopier::copyToString(session.receiveResponse(response), answer);
    EXPECT_EQ(Poco::Net::HTTPResponse::HTTP_OK, response.getStatus());
}

} // namespace

// The parameter is the HTTP method, so the test body runs once for each method listed at the end.
class UrlFormatterServer : public ::testing::TestWithParam<std::string>
{
};

TEST_P(UrlFormatterServer, ReservedCharactersArriveIntact)
{
    Received received;
    // Port 0 lets the system pick a free port, which the address template below reads back from
    // the socket.
    Poco::Net::ServerSocket socket(Poco::Net::SocketAddress("127.0.0.1", 0));
    // The server takes over the factory and the parameters object, so neither is deleted here.
    // Received is declared earlier and is thus destroyed after the server.
    Poco::Net::HTTPServer server(new RecordingFactory(received), socket, new Poco::Net::HTTPServerParams());
    server.start();

    // Mixes characters that have a meaning in a URL or a form, a percent sign followed by text, a
    // two-byte UTF-8 letter and the brackets that templates use.
    const std::string awkward = "a&b=c#d+e%f g/\xc3\xbc;?[x]";
    const UrlFormatter formatter(wxString::Format("http://127.0.0.1:%d/search?fixed=1[(&q=[v:\"q\"])]"
                                                  "[(&tag=[v:\"tag\"])]",
                                                  static_cast<int>(socket.address().port())),
                                 "[([v:\"model\"],)]", "");
    Poco::Net::NameValueCollection values = Collection(
        {{"q", awkward}, {"tag", "x"}, {"model", "A&B"}, {"tag", "y&z=%41"}, {"model", "C=D%"}, {"other", "#+%20"}});
    const wxString address = formatter.FormatUrl(values);
    // FormatUrl has already removed "q" and "tag", so Send does not add them a second time from
    // the collection.
    formatter.FormatGetPost(values);
    Send(address, values, GetParam());
    server.stop();

    std::lock_guard<std::mutex> guard(received.lock);
    EXPECT_EQ(GetParam(), received.method);
    EXPECT_EQ(0u, received.uri.find("/search"));
    // "fixed" comes first from the address, followed by one pair for each "tag" value. "model" was
    // joined into a single pair and added last, after the untouched "other". The "%41" and "%20"
    // inside values must arrive as typed, not decoded to other characters.
    const Pairs expected = {{"fixed", "1"},     {"q", awkward},     {"tag", "x"},
                            {"tag", "y&z=%41"}, {"other", "#+%20"}, {"model", "A&B,C=D%"}};
    EXPECT_EQ(expected, received.form);
}

INSTANTIATE_TEST_SUITE_P(Methods, UrlFormatterServer,
                         ::testing::Values(Poco::Net::HTTPRequest::HTTP_GET, Poco::Net::HTTPRequest::HTTP_POST));
