#pragma once

// What the demo site's tests ask it over HTTP, and the pictures they read back.
#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPCookie.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/StreamCopier.h>
#include <png.h>
#include <string>
#include <vector>

namespace Dravnel::Test
{

/// One request to the site.
struct SiteRequest
{
    std::string target;
    std::string method = Poco::Net::HTTPRequest::HTTP_GET;
    /// A URL-encoded form body; none when empty.
    std::string body;
    /// The session cookie "dsid"; none when empty.
    std::string session;
    /// The "Via" header a proxy would add; none when empty.
    std::string via;
    bool acceptGzip = true;
};

/// One answer as the client saw it; the body as sent (not inflated).
struct SiteAnswer
{
    int status = 0;
    std::string body;
    std::string location;
    std::string contentType;
    std::string encoding;
    std::vector<Poco::Net::HTTPCookie> cookies;
};

/// Sends the request to 127.0.0.1:port and reads the whole answer; Poco's network
/// exceptions reach the caller.
inline SiteAnswer AskSite(unsigned short port, const SiteRequest& ask)
{
    Poco::Net::HTTPClientSession client("127.0.0.1", port);
    client.setTimeout(Poco::Timespan(10, 0));
    Poco::Net::HTTPRequest request(ask.method, ask.target, Poco::Net::HTTPRequest::HTTP_1_1);
    if (ask.acceptGzip)
        request.set("Accept-Encoding", "gzip,deflate");
    if (!ask.session.empty())
    {
        Poco::Net::NameValueCollection cookies;
        cookies.add("dsid", ask.session);
        request.setCookies(cookies);
    }
    if (!ask.via.empty())
        request.set("Via", ask.via);
    if (!ask.body.empty())
    {
        request.setContentType("application/x-www-form-urlencoded");
        request.setContentLength(static_cast<std::streamsize>(ask.body.size()));
    }
    client.sendRequest(request) << ask.body;
    Poco::Net::HTTPResponse response;
    std::istream& in = client.receiveResponse(response);
    SiteAnswer answer;
    answer.status = response.getStatus();
    Poco::StreamCopier::copyToString(in, answer.body);
    answer.location = response.get("Location", "");
    answer.contentType = response.getContentType();
    answer.encoding = response.get("Content-Encoding", "");
    response.getCookies(answer.cookies);
    return answer;
}

/// The pixels of a PNG as 8-bit grey, row by row; empty when it cannot be decoded.
inline std::vector<unsigned char> ReadGreyPng(const std::string& bytes, int& width, int& height)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return {};
    image.format = PNG_FORMAT_GRAY;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
        return {};
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return pixels;
}

} // namespace Dravnel::Test
