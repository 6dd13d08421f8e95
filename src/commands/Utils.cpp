/*
 * Turns texts read from a site's pages into the values stored with an offer: local times, numbers
 * in base units and search parameter values. CreateIndex decodes a text and, depending on the
 * parameter's control, has ChooseListed match it against the known values or ChooseFree keep it,
 * converted by GetMeasureValue where a measure applies. OptimisticCreateIndex builds a value from
 * the request's own choice instead of a text. ExtractUnits fills the unit array that
 * GetMeasureValue reads by position, so the two have to agree on its order.
 */
#include "commands/Utils.h"

#include "commands/LogExcerpt.h"
#include "commands/OfferProgress.h"
#include "data/CatalogItem.h"
#include "data/CatalogItemImages.h"
#include "data/ClassValue.h"
#include "data/Measure.h"
#include "data/Parameter.h"
#include "data/ParameterParseInfo.h"
#include "data/ParameterUI.h"
#include "data/ParameterValue.h"
#include "data/Range.h"
#include "data/SearchCriteria.h"
#include "data/SearchCriteriaParameter.h"
#include "data/SearchCriteriaValues.h"
#include "data/WebPage.h"
#include "data/WebSite.h"
#include "data/parserscript/Procedure.h"
#include "stringencoders/modp_numtoa.h"

#include <cstdlib>
#include <memory>
#include <wx/log.h>

namespace Dravnel::Core
{

namespace
{

/// Relative publication dates: the unit word and its length in seconds, tested in order.
struct RelativeUnit
{
    const char* word;
    long seconds;
};
// The words are compared as prefixes, so "hour" also covers "hours ago". A text with another word
// there is read as a date and its format.
constexpr RelativeUnit RelativeUnits[] = {
    {"second", 1}, {"minute", 60}, {"hour", 3600}, {"day", 86400}, {"week", 604800}};

// The shared way out for unusable dates: the caller still gets a valid time.
wxDateTime InvalidPostDate(const wxString& text)
{
    wxLogError("Invalid post date for GetLocalTime, got:%s", TextExcerpt(text));
    return wxDateTime::Now();
}

bool HasRange(const Parameter* parameter)
{
    if (parameter->GetRange())
        return true;
    // Of the listed values only the first is examined, so it speaks for the whole list.
    const ParameterValues& values = parameter->GetValues();
    return !values.IsEmpty() && values[0]->GetRange();
}

/// The listed value that matches the text becomes the copy's chosen value; the text
/// becomes the (rewritten) text of the match.
bool ChooseListed(wxString& text, SearchCriteriaParameter& copy, const SearchCriteriaParameter* parameter,
                  SearchCriteria* criteria)
{
    const ParameterValue* found = parameter->FindParameterValue(text, criteria, parameter);
    if (!found)
        return false;
    copy.GetValues().Add(found);
    // The cast picks wxVariant's own assignment, which sets the variant part and leaves the value
    // list alone. It comes after the search, because that may rewrite `text`.
    static_cast<wxVariant&>(copy) = text;
    return true;
}

/// A value the page gives as text rather than as a listed value.
void ChooseFree(wxString& text, SearchCriteriaParameter& copy, const SearchCriteriaParameter* parameter,
                SearchCriteria* criteria, bool shortDate, const wxArrayInt& units)
{
    // An empty text stands for the first supported value marked as default. If there is none, the
    // copy's list stays empty and CreateIndex returns null.
    if (text.empty())
    {
        SearchCriteriaValues supported;
        parameter->GetAllSupportedValues(criteria, &supported);
        for (const ParameterValue* value : supported)
            if (value && value->IsDefaultValue())
            {
                copy.GetValues().Add(value);
                break;
            }
        return;
    }
    // The null entry marks a value without a listed counterpart. It also makes the list non-empty,
    // which CreateIndex requires before it returns the copy.
    copy.GetValues().Add(nullptr);
    if (shortDate)
    {
        static_cast<wxVariant&>(copy) = static_cast<long>(ClassValue::GetShortDateByString(text));
        return;
    }
    // `text` is the caller's string, so the caller sees the converted number too.
    text = GetMeasureValue(text, static_cast<MeasureNS::MeasureGroup>(parameter->GetParameter()->GetMeasureGroup()),
                           units);
    static_cast<wxVariant&>(copy) = text;
}

/// A time of day, "HH:MM" or "HH:MM:SS", and nothing else.
bool ReadTimeOfDay(const wxString& text, wxDateTime& time)
{
    wxString::const_iterator end;
    // A match must use up the whole text, so "23:49 h" is refused. Today only supplies the date
    // part that the formats lack; DayAtTime reads just the hour, minute and second.
    for (const char* format : {"%H:%M:%S", "%H:%M"})
        if (time.ParseFormat(text, format, wxDateTime::Today(), &end) && end == text.end())
            return true;
    return false;
}

/// The day `days` back from today in the site's zone at the given time of day there, in
/// local time.
wxDateTime DayAtTime(wxDateTime::TZ timeZone, long days, const wxDateTime& time)
{
    const wxDateTime::TimeZone zone(timeZone);
    // The day is taken in the site's zone because it can differ from the local one: at 23:30 UTC a
    // site at UTC+2 already has the next day.
    const wxDateTime::Tm today = wxDateTime::Now().GetTm(zone);
    wxDateTime date(today.mday, today.mon, today.year, time.GetHour(), time.GetMinute(), time.GetSecond());
    // Calendar days are subtracted, not blocks of 86400 seconds, so the time of day stays the same
    // across a clock change.
    date -= wxDateSpan::Days(static_cast<int>(days));
    return date.FromTimezone(zone);
}

} // namespace

wxDateTime GetLocalTime(wxDateTime::TZ timeZone, const wxString& text)
{
    const size_t blank = text.find(' ');
    if (blank == wxString::npos)
        return wxDateTime::Now();
    const wxString first = text.substr(0, blank);
    // Split at the first blank: "3 hours ago" gives "3" and "hours ago", while "12.05.2024
    // %d.%m.%Y" gives a date and its format.
    const wxString rest = text.substr(blank + 1);
    for (const RelativeUnit& unit : RelativeUnits)
        if (rest.StartsWith(unit.word))
        {
            const long count = LeadingInteger(first);
            // A site that writes "yesterday 23:49" gives the time of the day: counting back a
            // whole day from now would land up to a day off.
            wxDateTime time;
            // The remainder is zero just for day and week. "2 weeks 10:00" leaves "10:00" and goes
            // back 2 * 7 = 14 days; "3 days ago" leaves "ago", which is no time of day, and is
            // counted back from now below.
            if (unit.seconds % 86400 == 0 && count >= 0 && ReadTimeOfDay(rest.AfterFirst(' '), time))
            {
                const wxDateTime date = DayAtTime(timeZone, count * (unit.seconds / 86400), time);
                if (!date.IsValid() || date > wxDateTime::Now())
                    return InvalidPostDate(text);
                return date;
            }
            const long seconds = count * unit.seconds;
            // A count that is not positive leaves the loop, and the text is then tried as a date.
            if (seconds > 0)
                return wxDateTime::Now() - wxTimeSpan::Seconds(seconds);
            break;
        }
    wxDateTime date;
    if (!date.ParseFormat(first, rest))
        return InvalidPostDate(text);
    // The parsed fields are the site's clock time, so they are converted before the comparison
    // with the local now.
    date = date.FromTimezone(wxDateTime::TimeZone(timeZone));
    if (!date.IsValid() || date > wxDateTime::Now())
        return InvalidPostDate(text);
    return date;
}

wxString GetMeasureValue(const wxString& text, MeasureNS::MeasureGroup group, const wxArrayInt& units)
{
    if (group == MeasureNS::GROUP_NONE || group == MeasureNS::GROUP_CURRENCY)
        return text;
    double number = 0.0;
    if (!text.ToCDouble(&number))
        number = 0.0;
    // GROUP_SIZE has position 0 and the others their hundreds, so group 300 reads units[3]. If the
    // array is too short, the number counts as given in the base unit.
    const size_t position = group == MeasureNS::GROUP_SIZE ? 0 : group / 100;
    const MeasureNS::MeasureType unit =
        position < units.size() ? static_cast<MeasureNS::MeasureType>(units[position]) : Measure::GetBaseType(group);
    Measure measure(group, unit, number);
    measure.ToBaseValue();
    char buffer[32];
    // The precision follows the text as read: "1.5" keeps up to two fraction digits, while "15"
    // gives a whole number even if the conversion produces a fraction.
    modp_dtoa2(measure.GetValue(), buffer, text.Contains(".") ? 2 : 0);
    return wxString::FromAscii(buffer);
}

SearchCriteriaParameter* CreateIndex(wxString& text, const wxString& /*secondText*/, SearchCriteriaParameter* parameter,
                                     SearchCriteria* criteria, const wxArrayInt& units)
{
    text = DecodeHtmlEntities(text);
    const Parameter* site = parameter ? parameter->GetParameter() : nullptr;
    if (!site)
        return nullptr;
    std::unique_ptr<SearchCriteriaParameter> copy(parameter->Clone(false));
    // The values chosen in the request must not pass for values found on the page.
    copy->GetValues().Clear();
    // Set before the short-date test below, which looks at the type of the default value.
    if (!copy->GetDefaultValue() && !site->GetValues().IsEmpty())
        copy->SetDefaultValue(site->GetValues()[0]);
    const ParameterValue* defaultValue = copy->GetDefaultValue();
    const bool shortDate =
        defaultValue && defaultValue->GetValue() && defaultValue->GetValue()->GetType() == ClassValue::TYPE_SHORTDATE;

    const ParameterUI* ui = site->GetParameterUI();
    switch (ui ? ui->GetElementUI() : ParameterUI::UI_NONE)
    {
    case ParameterUI::UI_NONE:
        // With fewer than two listed values there is nothing to choose between, so the text itself
        // is the value.
        if (HasRange(site) || site->GetValues().GetCount() < 2)
            ChooseFree(text, *copy, parameter, criteria, shortDate, units);
        else if (!ChooseListed(text, *copy, parameter, criteria))
            return nullptr;
        break;
    case ParameterUI::UI_TEXT:
    case ParameterUI::UI_LAYOUT_ONLY:
        ChooseFree(text, *copy, parameter, criteria, shortDate, units);
        break;
    case ParameterUI::UI_VALUE_LIST:
    case ParameterUI::UI_CHECKLISTBOX:
        if (!ChooseListed(text, *copy, parameter, criteria))
        {
            wxLogError("Strange situation, we did not find value, seems need to change render.");
            return nullptr;
        }
        break;
    case ParameterUI::UI_CHECKBOX:
    case ParameterUI::UI_COMBOBOX:
    case ParameterUI::UI_RADIOBOX:
        // The result of ChooseListed is not needed: without a match the list stays empty and the
        // check after the switch returns null, with no log line, unlike the list controls above.
        if (HasRange(site))
            ChooseFree(text, *copy, parameter, criteria, shortDate, units);
        else
            ChooseListed(text, *copy, parameter, criteria);
        break;
    default:
        break;
    }
    // Controls the switch does not handle also end here with an empty list.
    if (copy->GetValues().IsEmpty())
        return nullptr;
    return copy.release();
}

SearchCriteriaParameter* OptimisticCreateIndex(SearchCriteriaParameter* parameter, SearchCriteria* criteria)
{
    const Parameter* site = parameter ? parameter->GetParameter() : nullptr;
    if (!site || !criteria)
        return nullptr;
    const WebPage* page = criteria->GetPage();
    const WebSite* webSite = page ? page->GetWebSite() : nullptr;
    const ParameterParseInfo* parseInfo = site->GetParseInfo();
    const bool optimistic =
        (webSite && webSite->IsOptimisticSearch()) || (parseInfo && parseInfo->IsOptimisticSearch());
    const ParameterValue* chosen = parameter->GetValue();
    // A choice of "any" says nothing about a particular offer, so it cannot serve as its value.
    if (!optimistic || !chosen || chosen->IsAnyValue())
        return nullptr;
    const ParameterUI* ui = site->GetParameterUI();
    const int element = ui ? ui->GetElementUI() : ParameterUI::UI_NONE;
    // These are the controls for which CreateIndex gives null without logging when a text matches
    // no listed value.
    if ((element != ParameterUI::UI_CHECKBOX && element != ParameterUI::UI_COMBOBOX &&
         element != ParameterUI::UI_RADIOBOX) ||
        HasRange(site))
        return nullptr;
    SearchCriteriaParameter* copy = parameter->Clone(false);
    if (!copy->GetDefaultValue() && !site->GetValues().IsEmpty())
        copy->SetDefaultValue(site->GetValues()[0]);
    return copy;
}

void FillCatalogImage(CatalogItem* item, CommandEnums::CmdDownloadFileType type, const wxString& address)
{
    if (!item || !item->GetImageList())
        return;
    switch (type)
    {
    case CommandEnums::DOWNLOAD_FILE_CATALOG_IMAGE:
        // The list picture is stored twice, in the image list and on the item itself; photos go to
        // the image list only.
        item->GetImageList()->SetCatalogImage(address);
        item->SetImage(address);
        break;
    case CommandEnums::DOWNLOAD_FILE_IMAGE:
    case CommandEnums::DOWNLOAD_FILE_BIG_IMAGE:
        item->GetImageList()->AddImage(address);
        break;
    default:
        break;
    }
}

wxString MissingProcedure(const wxString& name) { return "Can't find procedure " + name + " in RenderScript"; }

long LeadingInteger(const wxString& text)
{
    // The named string keeps the bytes alive while strtol reads them. Reading stops at the first
    // character that does not fit, so "12abc" gives 12.
    const std::string bytes = text.utf8_string();
    return std::strtol(bytes.c_str(), nullptr, 10);
}

bool FirstResult(const Procedure* procedure, const wxString& text, wxString& out)
{
    // `procedure` must not be null. `out` keeps its old value when there is no result.
    const wxArrayString results = procedure->Execute(text);
    if (results.empty())
        return false;
    out = results[0];
    return true;
}

void ExtractUnits(const std::function<int(const wxString&)>& constant, wxArrayInt& units)
{
    // The order is fixed by GetMeasureValue: "Size" is position 0, "Distance" 1 for group 100, and
    // so on to "Torque" at 7 for group 700. Moving a name would convert measures with another
    // group's unit.
    static const char* const names[] = {"Size",  "Distance", "Weight",   "Capacity",
                                        "Power", "Speed",    "FuelRate", "Torque"};
    units.Clear();
    for (const char* name : names)
        units.Add(constant(name));
}

wxString RefusedPageStatement(const CatalogItem& offer)
{
    // The closing semicolon and line break let several statements be joined into one text.
    return wxString::Format("UPDATE CatalogItem SET progressStateId=%d WHERE catalogId=%zu;\n",
                            offer.GetStoredProgress(), offer.GetId());
}

} // namespace Dravnel::Core
