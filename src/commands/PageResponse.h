#pragma once

#include <istream>
#include <string>
#include <wx/string.h>

namespace Poco::Net
{
class HTTPClientSession;
class HTTPRequest;
class HTTPResponse;
class NameValueCollection;
} // namespace Poco::Net

namespace Dravnel::Core
{

class ParserScript;

/// Sends the prepared request with its parameters (unless `parametersPlaced`: the query of
/// a GET request, the URL-encoded body of a POST request, after the address's own query
/// parameters) and cookies, and returns the stream of the answer's body as the session
/// gives it. Cookie values holding ";", ",", CR or LF go out percent-encoded. Errors of the
/// network library reach the caller as exceptions.
std::istream& ReceiveResponse(Poco::Net::HTTPClientSession& session, Poco::Net::HTTPRequest& request,
                              Poco::Net::HTTPResponse& response, const Poco::Net::NameValueCollection& parameters,
                              const Poco::Net::NameValueCollection& cookies, bool parametersPlaced);

/// Checks a downloaded page with the script's content procedure and its four checks and
/// returns a `CommandEnums::UserMessageType`. The content becomes the content procedure's
/// results joined, unless the page was empty or a procedure is missing. The page is
/// searched in place, not copied. When the thread's `SearchBudget` runs out, the page reads
/// as empty content, without a log line: the budget's owner refuses the page.
int CheckContentValid(wxString& content, const wxString& contentProcedure, const wxString& page404Procedure,
                      const wxString& expiredProcedure, const wxString& fuzzyProcedure,
                      const wxString& notFoundProcedure, const ParserScript* script);

/// A plain (not compressed) page body as text. A declared charset that the decompressor
/// knows is read in that charset (UTF-8, as the sites declare for their pages, leniently: a
/// stray invalid byte costs one character, not the page); anything else is logged and taken
/// as UTF-8 with '?' for each invalid sequence.
wxString DecodePageBody(const std::string& bytes, const wxString& contentType);

/// `CheckContentValid` with the procedure names every page check uses.
int CheckPageContent(wxString& content, const ParserScript* script);

} // namespace Dravnel::Core
