#include "commands/SearchRequest.h"

#include "commands/InputThreadPartParametes.h"
#include "data/ClassValue.h"
#include "data/Parameter.h"
#include "data/ParameterValue.h"
#include "data/Range.h"
#include "data/SearchCriteria.h"
#include "data/SearchCriteriaParameter.h"
#include "data/Session.h"
#include "data/WebPage.h"
#include "data/WebSite.h"
#include "data/text/TypedFigure.h"

#include <Poco/Exception.h>
#include <Poco/Net/HTMLForm.h>
#include <Poco/URI.h>
#include <wx/log.h>

namespace Dravnel::Core
{

namespace
{

std::string Utf8(const wxString& text) { return std::string(text.utf8_str()); }

/// The request's own text for the parameter (what the user typed), empty when none.
wxString OwnText(const SearchCriteriaParameter& parameter)
{
    return parameter.IsNull() ? wxString() : parameter.GetString();
}

/// The text sent for a typed bound of a range pair: the figure as the program reads it
/// ("30.000" and "30 000" go as "30000"), so that the site filters by the same number as the
/// list does. A month and year, and any entry that is no range bound, go as typed; a bound
/// that is no number goes empty, an open end as in the list.
wxString SentText(const SearchCriteriaParameter& parameter, const wxString& text)
{
    const Parameter* site = parameter.GetParameter();
    if (!site->GetRange())
        return text;
    const ParameterValue* typedBy = parameter.GetDefaultValue();
    if (!typedBy && !site->GetValues().IsEmpty())
        typedBy = site->GetValues()[0];
    if (typedBy && typedBy->GetValue() && typedBy->GetValue()->GetType() == ClassValue::TYPE_SHORTDATE)
        return text;
    return TypedFigure::Read(text).GetDigits();
}

/// Sets the pairs into the parameters, each replacing the first entry of its name.
void SetPairs(Poco::Net::NameValueCollection& parameters, const Poco::Net::NameValueCollection& pairs)
{
    for (const auto& [name, value] : pairs)
        parameters.set(name, value);
}

/// One entry per chosen value with a send value, unless the only choice is the any-value
/// without one.
void AddChosenValues(Poco::Net::NameValueCollection& target, const SearchCriteriaParameter& parameter)
{
    const ParameterValue* main = parameter.GetValue();
    if (!main || (main->IsAnyValue() && main->GetSendValue().empty()))
        return;
    const std::string name = Utf8(parameter.GetParameter()->GetName());
    for (const ParameterValue* value : parameter.GetValues())
        if (value)
            target.add(name, Utf8(value->GetSendValue()));
}

/// The lower end of a range pair whose two bound parameters share one name.
bool IsSameNameRange(const SearchCriteriaParameter& parameter, const SearchCriteria& criteria)
{
    const Range* range = parameter.GetParameter()->GetRange();
    const WebPage* page = criteria.GetPage();
    const WebSite* site = page ? page->GetWebSite() : nullptr;
    if (!range || !site)
        return false;
    const Parameters& all = site->GetParameters();
    if (range->GetIndexFrom() >= all.GetCount() || range->GetIndexTo() >= all.GetCount())
        return false;
    return all[range->GetIndexFrom()]->GetName() == all[range->GetIndexTo()]->GetName();
}

/// Position of the first supported value whose send value equals `send` (or, with
/// `anyNonEmpty`, that has a send value); the list's size when none.
size_t FindSupported(const SearchCriteriaValues& supported, const wxString& send, bool anyNonEmpty)
{
    for (size_t i = 0; i < supported.GetCount(); ++i)
        if (anyNonEmpty ? !supported[i]->GetSendValue().empty() : supported[i]->GetSendValue() == send)
            return i;
    return supported.GetCount();
}

/// A range pair sent as the run of supported values from the lower to the upper choice.
void AddRange(Poco::Net::NameValueCollection& target, const SearchCriteriaParameter& lower,
              const SearchCriteriaParameter& upper, const SearchCriteria& criteria)
{
    const ParameterValue* from = lower.GetValue();
    const ParameterValue* to = upper.GetValue();
    const bool fromAny = !from || from->IsAnyValue();
    const bool toAny = !to || to->IsAnyValue();
    if (fromAny && toAny)
        return;
    SearchCriteriaValues supported;
    lower.GetAllSupportedValues(&criteria, &supported);
    size_t start =
        fromAny ? FindSupported(supported, wxString(), true) : FindSupported(supported, from->GetSendValue(), false);
    size_t end = toAny ? (supported.IsEmpty() ? 0 : supported.GetCount() - 1)
                       : FindSupported(supported, to->GetSendValue(), false);
    if (end < start)
        std::swap(start, end);
    const std::string name = Utf8(lower.GetParameter()->GetName());
    for (size_t i = start; i <= end && i < supported.GetCount(); ++i)
        target.add(name, Utf8(supported[i]->GetSendValue()));
}

void AddSearchParameters(InputThreadPartParametes& record, const SearchCriteria& criteria)
{
    const SearchCriteriaParameters& parameters = criteria.GetParameters();
    for (size_t i = 0; i < parameters.GetCount(); ++i)
    {
        const SearchCriteriaParameter& parameter = *parameters[i];
        const Parameter* site = parameter.GetParameter();
        if (!site)
            continue;
        const Parameter::SendMethodType send = site->GetSendType();
        const bool asParameter = send == Parameter::SEND_PARAMETER || send == Parameter::SEND_PARAMETER1 ||
                                 send == Parameter::SEND_PARAMETER3;
        if (!asParameter && send != Parameter::SEND_COOKIE)
            continue;
        const wxString own = OwnText(parameter);
        if (parameter.GetValue() && !own.empty())
        {
            const wxString text = SentText(parameter, own);
            if (text.empty())
                continue;
            // A cookie of that name is replaced; request parameters may repeat.
            if (asParameter)
            {
                wxLogMessage("Add %s=%s to search request.", site->GetName(), text);
                record.parameters.add(Utf8(site->GetName()), Utf8(text));
            }
            else
                record.cookies.set(Utf8(site->GetName()), Utf8(text));
            continue;
        }
        if (asParameter && IsSameNameRange(parameter, criteria))
        {
            const Range* range = site->GetRange();
            const WebSite* webSite = criteria.GetPage()->GetWebSite();
            const Parameter* upperSite = webSite->GetParameters()[range->GetIndexTo()];
            if (i + 1 >= parameters.GetCount() || parameters[i + 1]->GetParameter() != upperSite)
            {
                wxLogError("Invalid order for range parameters!");
                continue;
            }
            AddRange(record.parameters, parameter, *parameters[i + 1], criteria);
            ++i;
            continue;
        }
        AddChosenValues(record.parameters, parameter);
    }
}

} // namespace

void InitCookies(InputThreadPartParametes* record, const Session* session)
{
    for (const auto& [name, value] : session->GetCookies())
        if (!value.empty())
            record->cookies.set(name, value);
}

bool InitThreadInputParameters(InputThreadPartParametes* record, const SearchCriteria* criteria, Session* session,
                               const wxString& address, const wxString& extraParameters, bool withSearchParameters)
{
    record->address = address;
    // Both readers throw on outside text they cannot take (a bad %-escape, more fields than
    // a form may hold, an address that is no URI): the page then fails instead of the
    // thread that builds it.
    Poco::Net::HTMLForm extra;
    try
    {
        extra.read(Utf8(extraParameters));
    }
    catch (const Poco::Exception& e)
    {
        wxLogError("Can't read the request parameters '%s': %s", extraParameters, wxString::FromUTF8(e.displayText()));
        return false;
    }
    if (criteria && withSearchParameters)
    {
        AddSearchParameters(*record, *criteria);
        try
        {
            for (const auto& [name, value] : Poco::URI(Utf8(address)).getQueryParameters())
                record->parameters.set(name, value);
        }
        catch (const Poco::Exception& e)
        {
            wxLogError("Can't read the address '%s': %s", address, wxString::FromUTF8(e.displayText()));
            return false;
        }
    }
    if (session)
    {
        wxCriticalSectionLocker locker(session->GetLock());
        if (criteria || withSearchParameters)
            InitCookies(record, session);
        // URL values filled from redirects go out like the header values: as parameters.
        SetPairs(record->parameters, session->GetHeaders());
        SetPairs(record->parameters, session->GetUrlParameters());
    }
    for (const auto& [name, value] : extra)
        record->parameters.add(name, value);
    return true;
}

} // namespace Dravnel::Core
