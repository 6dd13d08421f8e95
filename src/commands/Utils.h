#pragma once

#include "commands/CommandEnums.h"
#include "data/MeasureNS.h"

#include <functional>
#include <wx/datetime.h>
#include <wx/dynarray.h>
#include <wx/string.h>

namespace Dravnel::Core
{

class CatalogItem;
class Procedure;
class SearchCriteria;
class SearchCriteriaParameter;

/// The publication time of a page text in local time: "<n> <unit>..." (second, minute,
/// hour, day or week, case-sensitive) counts back from now; a day or week followed by a time
/// of day ("1 day 23:49" for yesterday at 23:49, "0 days 09:05" for today) is that time of
/// the day n days (weeks) back in the site's zone; otherwise the first word is a date in the
/// format of the rest, taken as a time of the site's zone. An unreadable or future date is
/// logged and gives now; a text without a blank gives now.
wxDateTime GetLocalTime(wxDateTime::TZ timeZone, const wxString& text);

/// The text of the number `text` (read in the C locale, 0 when unreadable) given in the
/// site's unit of the group, converted to the group's base unit: two fraction digits at
/// most when the text has a ".", else none. Group 0 and currencies: the text unchanged.
/// `units` holds one site unit per group: position 0 for group 1, else group / 100.
wxString GetMeasureValue(const wxString& text, MeasureNS::MeasureGroup group, const wxArrayInt& units);

/// The offer's value of one request parameter for the text a page gave, or null when the
/// text gives none. New, owned by the caller. `text` is rewritten in place (entities
/// decoded, matched value's text or converted measure); `secondText` is not read.
SearchCriteriaParameter* CreateIndex(wxString& text, const wxString& secondText, SearchCriteriaParameter* parameter,
                                     SearchCriteria* criteria, const wxArrayInt& units);

/// The request's own choice as the offer's value of a parameter that the page does not
/// show, when the site or the parameter allows optimistic search and the choice is a
/// listed value; null otherwise. New, owned by the caller.
SearchCriteriaParameter* OptimisticCreateIndex(SearchCriteriaParameter* parameter, SearchCriteria* criteria);

/// The statement that stores the progress of an offer whose detail page was refused
/// (`RefusedFiles::RefusePage`), with its starts, alone: its row keeps everything else it
/// holds.
wxString RefusedPageStatement(const CatalogItem& offer);

/// Records a downloaded image address: the list picture (type 0) or a photo (1, 2).
void FillCatalogImage(CatalogItem* item, CommandEnums::CmdDownloadFileType type, const wxString& address);

/// The text with its HTML entities decoded, as a page text keeps it (`PageCharacters::Clean`):
/// an entity naming no character (above U+10FFFF, a surrogate) gives U+FFFD, and control
/// characters but tab and line breaks go. Needs wx core (the HTML library's entity parser),
/// so it is defined in the commands' picture library, which links it; no display.
wxString DecodeHtmlEntities(const wxString& text);

/// The error of a procedure that the site's render script lacks.
wxString MissingProcedure(const wxString& name);

/// A leading decimal integer in the C locale (blanks and a sign allowed), 0 without one.
long LeadingInteger(const wxString& text);

/// The first result of a procedure on the text, or false when it gives none.
bool FirstResult(const Procedure* procedure, const wxString& text, wxString& out);

/// The site's unit per measure group from the unit constants ("Size", "Distance", "Weight",
/// "Capacity", "Power", "Speed", "FuelRate", "Torque"), each read by `constant`: position 0
/// for group 1, position k for group k * 100.
void ExtractUnits(const std::function<int(const wxString&)>& constant, wxArrayInt& units);

} // namespace Dravnel::Core
