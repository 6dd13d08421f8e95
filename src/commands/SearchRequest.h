#pragma once

#include <wx/string.h>

namespace Dravnel::Core
{

struct InputThreadPartParametes;
class SearchCriteria;
class Session;

/// Fills the request parts from the search request's chosen values (only with
/// `withSearchParameters`), the address's own query, the session's cookies (with a search
/// request or `withSearchParameters`), the session's header and URL values, and the
/// URL-encoded `extraParameters` (added last, repeats kept). False, with an error log line
/// quoting the text, when the extra parameters or the address cannot be read; the record
/// is then not to be sent. Takes the session's lock.
bool InitThreadInputParameters(InputThreadPartParametes* record, const SearchCriteria* criteria, Session* session,
                               const wxString& address, const wxString& extraParameters, bool withSearchParameters);

/// Sets every session cookie that has a value into the record's cookies. The caller holds
/// the session's lock.
void InitCookies(InputThreadPartParametes* record, const Session* session);

} // namespace Dravnel::Core
