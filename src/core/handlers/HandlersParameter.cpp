// Site parameters: the content of "p" with its range, user-interface and parse
// descriptions and its values.
#include "core/handlers/DependentChangesHandler.h"
#include "core/handlers/Handlers.h"
#include "core/handlers/ValidateExpressionHandler.h"
#include "data/Parameter.h"
#include "data/WebSite.h"
#include "data/ocr/OCRBlock.h"
#include "data/ocr/OCRScript.h"

#include <memory>
#include <wx/log.h>

namespace Dravnel::Core
{

namespace
{

/// Tests the plain opening tag of an optional element at *position. When it stands there,
/// calls read with its content and steps over the content and the closing tag (of
/// closingLength bytes) without looking at them.
template <typename Read> void ReadPlainElement(const char* tag, size_t closingLength, const char** position, Read read)
{
    // The tag is compared at *position itself; when another element or field stands there,
    // *position stays put and read is not called, so the next field is read from the same place.
    const char* content = Handlers::GetTextFromTAGStepByStep(tag, std::char_traits<char>::length(tag), *position);
    if (!content)
        return;
    int length = 0;
    // read has to report how many bytes it used, because the closing tag is found by that count
    // and not by a search.
    read(content, length);
    *position = Handlers::StepOver(content + length, closingLength);
}

/// Joins the script's first OCR block with the site's mask set of its name.
void JoinMasks(const ParameterParseInfo& parseInfo, WebSite* site)
{
    const OCRScript* script = parseInfo.GetScriptOCR();
    // A parameter without a script or without blocks needs no mask and returns silently; the error
    // below is for a block whose mask could not be joined, which includes having no site.
    if (!script || script->GetBlocks().empty())
        return;
    OCRBlock& block = *script->GetBlocks().front();
    if (site)
    {
        const auto found = site->GetMainMasksHash().find(block.GetMaskName());
        if (found != site->GetMainMasksHash().end() && found->second)
        {
            block.InitMask(*found->second);
            return;
        }
    }
    wxLogError("Cannot find mask:'%s', in main mask", block.GetMaskName());
}

/// Value ranges name values of the same parameter; they become positions in its list. An
/// id that names no value stays at position 0, which is always a value of the list.
void ResolveValueRanges(Parameter& parameter)
{
    // This runs after the whole list is read, since a range may name a value that stands later in
    // it.
    for (size_t i = 0; i < parameter.GetValues().GetCount(); ++i)
    {
        Range* range = parameter.GetValues()[i]->GetRange();
        if (!range)
            continue;
        bool found = false;
        // An id of 0 means that this end names nothing: the lookup is skipped and the index keeps
        // what the Range was built with.
        if (range->GetTo() != 0)
            range->SetIndexTo(parameter.GetValuesIndexs().GetIndexByID(range->GetTo(), found));
        if (range->GetFrom() != 0)
            range->SetIndexFrom(parameter.GetValuesIndexs().GetIndexByID(range->GetFrom(), found));
    }
}

} // namespace

// Reads one parameter from the content behind "<p>", field by field in the written order. On
// success length covers everything through "</pvs>", so GetWebSite still has to step over "</p>".
// Gives null, after logging, when the value list is absent or does not close; otherwise the caller
// owns the result.
Parameter* Handlers::GetParameter(const char* text, int& length, WebSite* site)
{
    // The site picks the masks, the form of the values and whether they are registered as global
    // ones, so the fallback has to come before the first use.
    if (!site)
        site = m_currentSite;
    const char* at = text;
    const size_t id = ReadUnsigned(&at);
    const int sendType = ReadNumber(&at);
    const int number = ReadNumber(&at);
    const wxString name = ReadText(&at);
    // The optional parts are held by unique_ptr until the Parameter is built, so the early return
    // below frees them.
    std::unique_ptr<Range> range;
    ReadPlainElement("<rg>", 5, &at, [&](const char* content, int& used) { range.reset(GetRange(content, used)); });
    const int rangeSign = ReadNumber(&at);
    // The model type is read before the "<ui>" element because GetParameterUI needs it for the
    // compare type and the default caption.
    const int modelType = ReadNumber(&at);
    const int measureGroup = ReadNumber(&at);
    std::unique_ptr<ParameterUI> ui;
    ReadPlainElement("<ui>", 5, &at,
                     [&](const char* content, int& used) { ui.reset(GetParameterUI(modelType, content, used)); });
    std::unique_ptr<ParameterParseInfo> parseInfo;
    ReadPlainElement("<psif>", 7, &at,
                     [&](const char* content, int& used) { parseInfo.reset(GetParameterParseInfo(content, used)); });
    // The site's masks have to be parsed by now; GetWebSite does that before it reads the first
    // parameter.
    if (parseInfo)
        JoinMasks(*parseInfo, site);

    const char* values = GetTextFromTAGStepByStep("<pvs>", 5, at);
    if (!values)
    {
        wxLogError("Cannot find ParameterValues array for Parameter!");
        return nullptr;
    }
    // release hands the three parts to the new Parameter; those that were not in the text arrive
    // as null.
    auto parameter =
        std::make_unique<Parameter>(static_cast<Parameter::SendMethodType>(sendType), number, name, range.release(),
                                    static_cast<Parameter::RangeSign>(rangeSign), ui.release(), parseInfo.release());
    parameter->SetId(id);
    parameter->SetModelType(static_cast<Parameter::CarsModelType>(modelType));
    parameter->SetMeasureGroup(measureGroup);

    // Mark and model values of a classifieds site are written in a shorter form without range,
    // number, flags and score, so they need the other reader. The wrong one would misread every
    // following field.
    const bool exceptions = site && site->GetType() == WebSite::WEB_SITE_CLASSIFIEDS &&
                            (modelType == Parameter::CMT_MARK || modelType == Parameter::CMT_MODEL);
    // GetWebSite sets m_globalSite before it reads parameters, so the global site's own values are
    // already recognised here.
    const bool global = site && site == m_globalSite;
    at = values;
    // Values have no tag of their own: they follow each other until the "<" of "</pvs>".
    while (*at != '<')
    {
        // The text ends inside the list: the values never close.
        if (*at == '\0')
        {
            wxLogError("Cannot find ParameterValues array for Parameter!");
            return nullptr;
        }
        int used = 0;
        ParameterValue* value = exceptions ? GetParameterValueException(at, used) : GetParameterValue(at, used);
        // Both readers report the bytes they used, which is the start of the next value.
        at += used;
        // The position is taken before the value is added: the first value gets 0, the second 1,
        // and the index by id matches the list.
        const size_t position = parameter->GetValues().GetCount();
        parameter->GetValuesIndexs().Add(value->GetId(), position);
        // Maps the global value's id to this parameter's own value id; 0 means that there is no
        // global counterpart.
        if (value->GetGlobalValueId() != 0)
            parameter->GetValuesIds().Add(value->GetGlobalValueId(), value->GetId());
        parameter->GetValues().Add(value);
        // The map shares the pointer with the parameter's list. Sites read later find their global
        // values through it by id.
        if (global)
            site->GetParameterValues()[value->GetId()] = value;
    }
    ResolveValueRanges(*parameter);
    // GetWebSite sums the maximum scores of just those parameters that have a model type, so the
    // others go without one.
    if (modelType != Parameter::CMT_NONE)
        parameter->ComputeMaxScore();
    at = StepOver(at, 6);
    length = static_cast<int>(at - text);
    return parameter.release();
}

// Reads two ids and a caption. The ids become list positions later: ResolveValueRanges does it for
// a value's range, ResolveParameterRanges for a parameter's.
Range* Handlers::GetRange(const char* text, int& length) const
{
    const char* at = text;
    const size_t from = ReadUnsigned(&at);
    const size_t to = ReadUnsigned(&at);
    const wxString caption = ReadText(&at);
    length = static_cast<int>(at - text);
    return new Range(from, to, caption);
}

// Reads the user-interface part. Two fields have fallbacks: an empty compare type can come from
// the global site, and an empty caption from the model type.
ParameterUI* Handlers::GetParameterUI(int modelType, const char* text, int& length) const
{
    const char* at = text;
    const int element = ReadNumber(&at);
    const int mapField = ReadNumber(&at);
    const int area = ReadNumber(&at);
    // The raw field is kept because an empty one differs from a written 0: the empty one may take
    // the global parameter's compare type, the 0 stands.
    const std::string_view compareField = ReadField(&at);
    int compareType = ToNumber(compareField);
    if (compareField.empty() && modelType != Parameter::CMT_NONE && m_currentSite &&
        m_currentSite->GetType() == WebSite::WEB_SITE_CLASSIFIEDS)
    {
        // The global parameter is the one with the same model type; without it, or without its
        // user-interface part, the compare type is 0.
        const Parameter* shared = FindGlobalParameter(modelType);
        compareType = shared && shared->GetParameterUI() ? shared->GetParameterUI()->GetCompareType() : 0;
    }
    wxString caption = ReadText(&at);
    std::unique_ptr<ValidateExpression> validate(ValidateExpressionHandler::GetValidateExpression(ReadText(&at)));
    const std::string_view changesField = ReadField(&at);
    // The field is a view into the larger text, so its size goes along to mark where it ends.
    std::unique_ptr<DependentChanges> changes(
        DependentChangesHandler::GetDependentChanges(changesField.data(), static_cast<int>(changesField.size())));
    // With a rule the caption gets its "*" and is no longer empty.
    if (caption.empty() && !validate)
        caption = Parameter::GetText(static_cast<Parameter::CarsModelType>(modelType));
    length = static_cast<int>(at - text);
    return new ParameterUI(
        static_cast<ParameterUI::HtmlUIType>(element), static_cast<ParameterUI::MapTableFieldType>(mapField),
        static_cast<ParameterUI::AreaUIType>(area), static_cast<ParameterUI::CompareType>(compareType), caption,
        validate.release(), changes.release());
}

// Reads the parse part. The last flag is optional, and the script is passed as pointer and size
// since it is not zero-terminated.
ParameterParseInfo* Handlers::GetParameterParseInfo(const char* text, int& length) const
{
    const char* at = text;
    const bool critical = ReadFlag(&at);
    const int findMethod = ReadNumber(&at);
    const std::string_view script = ReadField(&at);
    const wxString ocrText = ReadText(&at);
    bool optimistic = false;
    // A "<" here is already the closing tag, so the flag was not written and stays false.
    if (*at != '<' && *at != '\0')
        optimistic = ReadFlag(&at);
    auto parseInfo = std::make_unique<ParameterParseInfo>(
        critical, static_cast<ParameterParseInfo::FindMethodType>(findMethod), script.data(), script.size(), ocrText);
    parseInfo->SetOptimisticSearch(optimistic);
    length = static_cast<int>(at - text);
    return parseInfo.release();
}

// Reads a value in its full form; length receives the bytes used. The result is not null, though
// its typed value can be when a parser script cannot be read.
ParameterValue* Handlers::GetParameterValue(const char* text, int& length) const
{
    const char* at = text;
    auto value = std::make_unique<ParameterValue>();
    value->SetId(ReadUnsigned(&at));
    value->SetGlobalValueId(ReadUnsigned(&at));
    value->SetNumber(static_cast<int>(ReadUnsigned(&at)));
    ReadPlainElement("<rg>", 5, &at, [&](const char* content, int& used) { value->SetRange(GetRange(content, used)); });
    value->SetText(ReadText(&at));
    value->SetSendValue(ReadNarrowText(&at));
    // Presence counts here, not content: even a written "0" sets the flag, just an empty field
    // leaves it off. The same holds for the next field.
    value->SetDefaultValue(!ReadField(&at).empty());
    value->SetAnyValue(!ReadField(&at).empty());
    value->SetCompareScore(ReadDecimal(&at, 1.0));
    int used = 0;
    // Strings are stored in upper case here, unlike the named values of commands and workflows.
    value->SetValue(GetValue(at, used, true));
    at += used;

    // A linked value takes text and score from the global site, which therefore has to be read
    // first. The global site's own values are left as written.
    if (m_globalSite && m_currentSite != m_globalSite && value->GetGlobalValueId() != 0)
    {
        const auto found = m_globalSite->GetParameterValues().find(value->GetGlobalValueId());
        if (found != m_globalSite->GetParameterValues().end() && found->second)
        {
            value->SetText(found->second->GetText());
            value->SetCompareScore(found->second->GetCompareScore());
        }
    }
    length = static_cast<int>(at - text);
    return value.release();
}

// Reads the short form: id, global id, send value and value text. Everything else is copied from
// the linked global value.
ParameterValue* Handlers::GetParameterValueException(const char* text, int& length) const
{
    const char* at = text;
    auto value = std::make_unique<ParameterValue>();
    value->SetId(ReadUnsigned(&at));
    value->SetGlobalValueId(ReadUnsigned(&at));
    value->SetSendValue(ReadNarrowText(&at));
    const std::string_view valueText = ReadField(&at);
    // length is set before the branches, so both returns report it.
    length = static_cast<int>(at - text);

    const ParameterValue* shared = nullptr;
    if (value->GetGlobalValueId() != 0)
    {
        if (m_globalSite)
        {
            const auto found = m_globalSite->GetParameterValues().find(value->GetGlobalValueId());
            if (found != m_globalSite->GetParameterValues().end())
                shared = found->second;
        }
        // A global id of 0 is a normal unlinked value and is not logged; an id that finds nothing
        // is, and the value is then built as an unlinked one.
        if (!shared)
            wxLogError("Cannot find global variable.");
    }
    if (!shared)
    {
        value->SetText(ToText(valueText));
        value->SetCompareScore(1.0);
        // Without a global value there is no type to follow, so the text becomes an upper-case
        // string.
        value->SetValue(
            CreateClassValue(valueText.data(), ClassValue::TYPE_STRING, static_cast<int>(valueText.size()), true));
        return value.release();
    }
    value->SetText(shared->GetText());
    value->SetCompareScore(shared->GetCompareScore());
    value->SetDefaultValue(shared->IsDefaultValue());
    value->SetAnyValue(shared->IsAnyValue());
    value->SetNumber(shared->GetNumber());
    const ClassValue* typed = shared->GetValue();
    // An empty text takes a clone, so that the two values do not share one object. A written text
    // is read in the global value's type: "12" under TYPE_INT gives the number 12.
    if (valueText.empty())
        value->SetValue(typed ? typed->Clone() : nullptr);
    else
        value->SetValue(CreateClassValue(valueText.data(), typed ? typed->GetType() : ClassValue::TYPE_STRING,
                                         static_cast<int>(valueText.size()), false));
    return value.release();
}

// Finds the global site's parameter of a model type in two steps, through the indexes that
// GetWebSite fills: type 4 may lead to id 120, and id 120 to position 2. Null when a step fails.
const Parameter* Handlers::FindGlobalParameter(int modelType) const
{
    // Besides "no model type", this keeps a negative number from turning into a huge size_t.
    if (!m_globalSite || modelType <= 0)
        return nullptr;
    bool found = false;
    const size_t id = m_globalSite->GetModelTypeIndexs().GetIndexByID(static_cast<size_t>(modelType), found);
    if (!found)
        return nullptr;
    const size_t position = m_globalSite->GetParametersIndexs().GetIndexByID(id, found);
    if (!found || position >= m_globalSite->GetParameters().GetCount())
        return nullptr;
    return m_globalSite->GetParameters()[position];
}

} // namespace Dravnel::Core
