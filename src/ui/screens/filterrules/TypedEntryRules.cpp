/*
 * Judges the entries of the request editor and words what is wrong with them. Check is the main
 * path: it first gives each box a place on a number line, from a chosen list value, a month and
 * year or a typed figure, and notes a sentence where the text cannot be read or is refused. A
 * second pass then compares the places of the two ends of a range pair. TakesFigure decides which
 * typed boxes are read as figures, and SavedText uses the same decision, so the text that is
 * stored matches the text that was judged.
 */
#include "ui/screens/filterrules/TypedEntryRules.h"

#include "data/ClassValue.h"
#include "data/Parameter.h"
#include "data/ParameterUI.h"
#include "data/ParameterValue.h"
#include "data/Range.h"
#include "data/ValidateExpression.h"
#include "data/text/TypedFigure.h"
#include "data/text/TypedMonthYear.h"

#include <optional>
#include <wx/translation.h>

namespace Dravnel::UI
{

namespace
{

bool IsNumberType(int type)
{
    return type == Core::ClassValue::TYPE_INT || type == Core::ClassValue::TYPE_LONG ||
           type == Core::ClassValue::TYPE_DOUBLE;
}

/// The range columns of the offers' short index: a box of one of them is a bound.
bool IsRangeColumn(Core::Parameter::CarsModelType type)
{
    switch (type)
    {
    case Core::Parameter::CMT_MILEAGE:
    case Core::Parameter::CMT_POWER:
    case Core::Parameter::CMT_PRICE:
    case Core::Parameter::CMT_LIFTING_CAPACITY:
    case Core::Parameter::CMT_LIFTING_HEIGHT:
    case Core::Parameter::CMT_INSTALLATION_HEIGHT:
    case Core::Parameter::CMT_CUBIC_CAPACITY:
    case Core::Parameter::CMT_DOOR_COUNT:
    case Core::Parameter::CMT_SEAT_COUNT:
        return true;
    default:
        return false;
    }
}

const Core::ValidateExpression* CheckOf(const Core::Parameter& parameter)
{
    const Core::ParameterUI* ui = parameter.GetParameterUI();
    return ui ? ui->GetValidateExpression() : nullptr;
}

/// The figure of a check's bound as a user would type it.
wxString BoundText(const Core::ClassValue* bound)
{
    if (!bound)
        return wxString();
    // An absent bound gives an empty text, and so may a bound without digits. Check then falls
    // back to the sentence that names no limits.
    return Core::TypedFigure::Read(bound->GetString(), '.', 0).GetDigits();
}

/// Where a value chosen in a drop-down list stands among the others of its list, when it has
/// a place: a figure, a month and year, or a text that reads as a figure. The "any" value is
/// an open end.
std::optional<double> OrderOf(const Core::ParameterValue* chosen)
{
    // Nothing chosen, the "any" value and a value without content have no place. The pair
    // comparison in Check skips such an end, so "any" to 5000 is accepted.
    const Core::ClassValue* value = chosen && !chosen->IsAnyValue() ? chosen->GetValue() : nullptr;
    if (!value)
        return std::nullopt;
    switch (value->GetType())
    {
    case Core::ClassValue::TYPE_INT:
    case Core::ClassValue::TYPE_SHORTDATE:
        return value->GetInt();
    case Core::ClassValue::TYPE_LONG:
        return static_cast<double>(value->GetLong());
    case Core::ClassValue::TYPE_DOUBLE:
        return value->GetDouble();
    case Core::ClassValue::TYPE_STRING:
    {
        const Core::TypedFigure figure = Core::TypedFigure::Read(value->GetText(), '.', 0);
        if (figure.IsFigure())
            return figure.GetValue();
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

/// The value that tells what a typed box holds: the request's default value, else the
/// parameter's first value; null when there is none.
const Core::ClassValue* TypedBy(const Core::Parameter& parameter, const Core::ParameterValue* defaultValue)
{
    const Core::ParameterValue* typedBy = defaultValue;
    if (!typedBy && !parameter.GetValues().IsEmpty())
        typedBy = parameter.GetValues()[0];
    return typedBy ? typedBy->GetValue() : nullptr;
}

/// A typed box that holds a month and year ("6/2015") rather than a figure.
bool TakesMonthAndYear(const Core::Parameter& parameter, const Core::ParameterValue* defaultValue)
{
    const Core::ParameterUI* ui = parameter.GetParameterUI();
    const Core::ClassValue* typed = TypedBy(parameter, defaultValue);
    return ui && ui->GetElementUI() == Core::ParameterUI::UI_TEXT && typed &&
           typed->GetType() == Core::ClassValue::TYPE_SHORTDATE;
}

} // namespace

bool TypedEntryRules::TakesFigure(const Core::Parameter& parameter, const Core::ParameterValue* defaultValue)
{
    const Core::ParameterUI* ui = parameter.GetParameterUI();
    if (!ui || ui->GetElementUI() != Core::ParameterUI::UI_TEXT)
        return false;
    const Core::ClassValue* typed = TypedBy(parameter, defaultValue);
    if (typed && typed->GetType() == Core::ClassValue::TYPE_SHORTDATE)
        return false;
    // The tests go from the most specific to the least. A check with a lower bound settles the
    // matter by that bound's type, even for a range column; without one, a range, a range column
    // or a numeric sample value is enough.
    const Core::ValidateExpression* check = CheckOf(parameter);
    if (check && check->GetLower())
        return IsNumberType(check->GetLower()->GetType());
    return parameter.GetRange() || IsRangeColumn(parameter.GetModelType()) || (typed && IsNumberType(typed->GetType()));
}

wxString TypedEntryRules::SavedText(const Box& box)
{
    if (!box.parameter || !TakesFigure(*box.parameter, box.defaultValue))
        return box.text;
    const Core::TypedFigure figure = Core::TypedFigure::Read(box.text);
    return figure.IsFigure() ? figure.GetDigits() : box.text;
}

wxString TypedEntryRules::BoxName(const Core::Parameter& parameter)
{
    wxString caption = Core::Parameter::GetText(parameter.GetModelType());
    // Emptiness is tested before the translation, so a parameter whose model type has no caption
    // appears under its own name, untranslated.
    caption = caption.empty() ? parameter.GetName() : wxGetTranslation(caption);
    const Core::Range* range = parameter.GetRange();
    if (!range)
        return caption;
    return wxString::Format(
        range->GetFrom() == parameter.GetId() ? wxGetTranslation("lower %s") : wxGetTranslation("upper %s"), caption);
}

std::vector<wxString> TypedEntryRules::Check(const std::vector<Box>& boxes)
{
    // The three lists run parallel to the boxes. A box that is skipped keeps an empty sentence and
    // no place, which takes it out of the second pass as well.
    std::vector<wxString> sentences(boxes.size());
    // Where each box stands for the comparison of a range pair, and how it is quoted.
    std::vector<std::optional<double>> places(boxes.size());
    std::vector<wxString> quoted(boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i)
    {
        const Box& box = boxes[i];
        if (box.chosen)
        {
            places[i] = OrderOf(box.chosen);
            quoted[i] = box.chosen->GetText();
            continue;
        }
        if (box.parameter && TakesMonthAndYear(*box.parameter, box.defaultValue))
        {
            const wxString typed = wxString(box.text).Trim(true).Trim(false);
            if (typed.empty())
                continue;
            const Core::Range* range = box.parameter->GetRange();
            // The second argument tells the reader whether the box is the TO end of its pair; a
            // box without a range is read like a FROM end.
            places[i] = Core::TypedMonthYear::Read(typed, range && range->GetTo() == box.parameter->GetId());
            quoted[i] = typed;
            if (!places[i])
                sentences[i] =
                    wxString::Format(wxGetTranslation("\"%s\" is no month and year: type the %s as 6/2015 or 2015."),
                                     typed, BoxName(*box.parameter));
            continue;
        }
        if (!box.parameter || !TakesFigure(*box.parameter, box.defaultValue))
            continue;
        const Core::TypedFigure figure = Core::TypedFigure::Read(box.text);
        const wxString typed = wxString(box.text).Trim(true).Trim(false);
        wxString name = BoxName(*box.parameter);
        // An empty box ends here without a place, so a pair with one end left open is not
        // compared.
        if (figure.IsEmpty())
            continue;
        if (!figure.IsFigure())
        {
            sentences[i] = wxString::Format(
                wxGetTranslation("\"%s\" is no number: type the %s in digits, such as 30000 or 30 000."), typed, name);
            continue;
        }
        places[i] = figure.GetValue();
        quoted[i] = typed;
        const Core::ValidateExpression* check = CheckOf(*box.parameter);
        // The check receives the plain digits and not the typed text, so "30 000" is tested as
        // "30000". The sentence quotes what the user typed.
        if (check && check->GetLower() && !check->IsValid(figure.GetDigits()))
        {
            const wxString lower = BoundText(check->GetLower());
            const wxString upper = BoundText(check->GetUpper());
            sentences[i] = lower.empty() || upper.empty()
                               ? wxString::Format(wxGetTranslation("The %s does not take %s."), name, typed)
                               : wxString::Format(wxGetTranslation("The %s takes figures from %s to %s, not %s."), name,
                                                  lower, upper, typed);
        }
    }

    // An upper bound below the lower one finds nothing: it is named at the upper box.
    for (size_t i = 0; i < boxes.size(); ++i)
    {
        const Core::Parameter* parameter = boxes[i].parameter;
        const Core::Range* range = parameter ? parameter->GetRange() : nullptr;
        // The outer loop picks the FROM ends. An end that already has a sentence is passed over,
        // so a box is not blamed twice and a figure outside its limits does not cause a second
        // complaint at its partner.
        if (!range || range->GetFrom() != parameter->GetId() || !places[i] || !sentences[i].empty())
            continue;
        for (size_t j = 0; j < boxes.size(); ++j)
        {
            if (!boxes[j].parameter || boxes[j].parameter->GetId() != range->GetTo() || j == i || !places[j] ||
                !sentences[j].empty())
                continue;
            // Equal ends pass. With 5000 in the lower box and 3000 in the upper one, the sentence
            // goes to the upper box and quotes both texts.
            if (*places[j] < *places[i])
                sentences[j] = wxString::Format(wxGetTranslation("The %s (%s) is below the lower one (%s)."),
                                                BoxName(*boxes[j].parameter), quoted[j], quoted[i]);
        }
    }
    return sentences;
}

} // namespace Dravnel::UI
