/*
 * Sends a page request, decodes a plain body and sorts the page by what the script finds in it.
 * ReceiveResponse hands back the body stream, DecodePageBody makes text of the bytes, and
 * CheckPageContent passes that text to CheckContentValid, which replaces it by its content part.
 * The caller joins these steps; the checks also consult the search budget current at the time.
 */
#include "commands/PageResponse.h"

#include "commands/CommandEnums.h"
#include "data/parserscript/ParserScript.h"
#include "data/parserscript/Procedure.h"
#include "data/parserscript/SearchBudget.h"
#include "wxpoco/wxDecompress.h"

#include <Poco/Net/HTMLForm.h>
#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/TextConverter.h>
#include <Poco/URI.h>
#include <Poco/UTF8Encoding.h>
#include <wx/log.h>

namespace Dravnel::Core
{

namespace
{

/// A cookie value as it may stand in the "Cookie" header: a value holding the pair
/// separator, a comma or a line break would end the pair or the header, so it goes out
/// percent-encoded; any other value goes out as it is.
std::string CookieValue(const std::string& value)
{
    if (value.find_first_of(";,\r\n") == std::string::npos)
        return value;
    std::string encoded;
    // CR and LF need no listing, since the encoder escapes control characters itself: "a;b" goes
    // out as "a%3Bb".
    Poco::URI::encode(value, ";,", encoded);
    return encoded;
}

} // namespace

std::istream& ReceiveResponse(Poco::Net::HTTPClientSession& session, Poco::Net::HTTPRequest& request,
                              Poco::Net::HTTPResponse& response, const Poco::Net::NameValueCollection& parameters,
                              const Poco::Net::NameValueCollection& cookies, bool parametersPlaced)
{
    // Built from the request, the form already holds the pairs of the address's own query; the
    // parameters added below come after them.
    Poco::Net::HTMLForm form(request);
    form.setEncoding(Poco::Net::HTMLForm::ENCODING_URL);
    if (!cookies.empty())
    {
        Poco::Net::NameValueCollection safe;
        for (const auto& [name, value] : cookies)
            safe.add(name, CookieValue(value));
        request.setCookies(safe);
    }
    if (!parametersPlaced)
    {
        for (const auto& [name, value] : parameters)
            form.add(name, value);
        if (!form.empty())
        {
            Poco::URI uri(request.getURI());
            // The form now carries the old query, and submitting a GET request appends the whole
            // form to the address. Without this cut "/list?a=1" with b=2 would send a=1 twice;
            // with it the address becomes "/list?a=1&b=2".
            if (!uri.getRawQuery().empty())
            {
                uri.setRawQuery(std::string());
                request.setURI(uri.toString());
            }
            form.prepareSubmit(request);
        }
    }
    std::ostream& body = session.sendRequest(request);
    // The body has to be written before the answer is asked for.
    if (request.getMethod() == Poco::Net::HTTPRequest::HTTP_POST)
        form.write(body);
    // The stream belongs to the session, which must stay alive and take no other request until the
    // body is read.
    return session.receiveResponse(response);
}

int CheckContentValid(wxString& content, const wxString& contentProcedure, const wxString& page404Procedure,
                      const wxString& expiredProcedure, const wxString& fuzzyProcedure,
                      const wxString& notFoundProcedure, const ParserScript* script)
{
    if (content.empty())
        return CommandEnums::USER_MESSAGE_EMPTY_CONTENT;
    if (!script)
    {
        wxLogError("Cannot find script: %s", contentProcedure);
        return CommandEnums::USER_MESSAGE_VALID;
    }
    const Procedure* procedure = script->GetProcedure(contentProcedure);
    if (!procedure)
    {
        wxLogError("Cannot find procedure: %s", contentProcedure);
        return CommandEnums::USER_MESSAGE_SCRIPT_MISSING;
    }
    // The page is searched in place and its pieces taken over: each copy of a page costs
    // four bytes a character.
    wxArrayString pieces = procedure->ExecuteInPlace(content);
    // Searches that ran out of their budget found nothing; the budget's owner says why.
    const SearchBudget* budget = SearchBudget::Current();
    // Tested before the pieces are, so that a spent budget neither logs a missing content nor lets
    // pieces of an unfinished search replace the page.
    if (budget && budget->IsOver())
        return CommandEnums::USER_MESSAGE_EMPTY_CONTENT;
    if (pieces.IsEmpty())
    {
        wxLogError("No content for procedure: %s", procedure->GetString());
        return CommandEnums::USER_MESSAGE_EMPTY_CONTENT;
    }
    if (pieces.GetCount() == 1)
        content.swap(pieces[0]);
    else
    {
        // Summing first lets the joined text be allocated once: pieces of 300 and 200 characters
        // reserve 500.
        size_t length = 0;
        for (const wxString& piece : pieces)
            length += piece.length();
        content.clear();
        content.reserve(length);
        for (const wxString& piece : pieces)
            content += piece;
    }
    // The checks read the first piece: the whole content when there was one.
    wxString& first = pieces.GetCount() == 1 ? content : pieces[0];

    // The order decides the answer, as the first check that matches ends the loop: a page matching
    // both the first and the second is reported as not found, not as expired.
    const std::pair<const wxString*, int> checks[] = {
        {&page404Procedure, CommandEnums::USER_MESSAGE_PAGE_NOT_FOUND},
        {&expiredProcedure, CommandEnums::USER_MESSAGE_CONTENT_EXPIRED},
        {&fuzzyProcedure, CommandEnums::USER_MESSAGE_SEARCH_CRITERIA_FUZZY},
        {&notFoundProcedure, CommandEnums::USER_MESSAGE_SEARCH_DATA_NOT_FOUND}};
    for (const auto& [name, type] : checks)
    {
        // A missing procedure shows only when its turn comes, and by then the content has already
        // been replaced by the joined pieces.
        const Procedure* check = script->GetProcedure(*name);
        if (!check)
        {
            wxLogError("Cannot find procedure: %s", *name);
            return CommandEnums::USER_MESSAGE_SCRIPT_MISSING;
        }
        // An empty procedure turns its check off; otherwise a single piece found is enough for a
        // match.
        if (!check->IsEmpty() && !check->ExecuteInPlace(first).IsEmpty())
            return type;
    }
    return CommandEnums::USER_MESSAGE_VALID;
}

int CheckPageContent(wxString& content, const ParserScript* script)
{
    // The procedure names all have the same type, so two swapped here would still compile and give
    // the wrong message type.
    return CheckContentValid(content, "PS_GET_CONTENT", "PS_IS_PAGE_404", "PS_IS_CONTENT_EXPIRED",
                             "PS_IS_SEARCH_CRITERIA_FUZZY", "PS_IS_SEARCH_DATA_NOT_FOUND", script);
}

wxString DecodePageBody(const std::string& bytes, const wxString& contentType)
{
    wxString text;
    if (wxDecompress::DecodeCharset(bytes, contentType, text))
        return text;
    wxLogError("Not support ContentType: %s", contentType);
    Poco::UTF8Encoding utf8;
    // Converting UTF-8 to UTF-8 looks idle but replaces the invalid sequences; FromUTF8 gives an
    // empty string for bytes that are not valid, which would lose the whole page.
    Poco::TextConverter converter(utf8, utf8, '?');
    std::string cleaned;
    converter.convert(bytes, cleaned);
    return wxString::FromUTF8(cleaned.data(), cleaned.size());
}

} // namespace Dravnel::Core
