#include "core/handlers/DependentChangesHandler.h"

#include "core/handlers/Handlers.h"
#include "data/DependentChanges.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <wx/log.h>

namespace Dravnel::Core
{

namespace
{

/// The service writes CR LF where the text has a line break; the reader steps over the
/// two bytes without looking at them.
constexpr size_t kLineBreak = 2;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool StartsWith(const char* at, const char* bytes) { return std::strncmp(at, bytes, std::strlen(bytes)) == 0; }

/// Reads the decimal id at *at and moves past its digits. False (nothing moved) when no
/// digit stands there, the id is 0 or it does not fit an id.
bool ReadId(const char** at, size_t& id)
{
    const char* end = *at;
    size_t value = 0;
    bool fits = true;
    for (; IsDigit(*end); ++end)
    {
        const auto digit = static_cast<size_t>(*end - '0');
        fits = fits && value <= (SIZE_MAX - digit) / 10;
        value = value * 10 + digit;
    }
    if (end == *at || value == 0 || !fits)
        return false;
    *at = end;
    id = value;
    return true;
}

/// Reads ids separated by "," until a byte that is not ","; false at a missing or bad id.
bool ReadIdList(const char** at, ArraySizeT& ids)
{
    for (;;)
    {
        size_t id = 0;
        if (!ReadId(at, id))
            return false;
        ids.Add(id);
        if (**at != ',')
            return true;
        ++*at;
    }
}

/// The groups of a values line: "parameter:value,value" with one separator byte before
/// the next group, up to the CR of the line break (or the end of the text).
bool ReadGroups(const char** at, ArrayParameterValueIds& groups)
{
    ParameterId* group = nullptr; // owned by groups
    for (;;)
    {
        size_t id = 0;
        if (!ReadId(at, id))
            return false;
        if (**at == ':')
        {
            group = new ParameterId(id);
            groups.Add(group);
            ++*at;
            continue;
        }
        // A value id needs the parameter it belongs to.
        if (!group)
            return false;
        group->GetValuesIds().Add(id);
        if (**at == '\r' || **at == '\0')
            return true;
        ++*at;
    }
}

/// The items of page pageId go to the list the page already has, or a new one.
DependentChangesItems& ItemsOfPage(DependentChanges& changes, size_t pageId)
{
    DependentChangesItems* items = changes.GetItems(pageId);
    if (!items)
    {
        items = new DependentChangesItems();
        changes.SetItems(pageId, items);
    }
    return *items;
}

} // namespace

DependentChanges* DependentChangesHandler::GetDependentChanges(const char* text, int length)
{
    if (!text || length <= 0)
        return nullptr;
    // The text is a field of the site definition, not ended by a zero byte: a terminated
    // copy keeps every reader inside it.
    const std::string copy(text, static_cast<size_t>(length));
    const char* const end = copy.c_str() + copy.size();
    const char* at = copy.c_str();
    auto changes = std::make_unique<DependentChanges>();
    for (;;)
    {
        if (*at != '<')
        {
            wxLogError("Invalid start tag for DependentChanges, expect '<'!");
            return nullptr;
        }
        const char* digits = ++at;
        size_t pageId = 0;
        if (!ReadId(&at, pageId))
        {
            wxLogError("Invalid WebPageId!");
            return nullptr;
        }
        const std::string closing = "</" + std::string(digits, at) + ">";
        if (*at != '>')
        {
            wxLogError("Invalid start tag for DependentChanges, expect '>'!");
            return nullptr;
        }
        at = Handlers::StepOver(at + 1, kLineBreak);
        DependentChangesItems& items = ItemsOfPage(*changes, pageId);
        do
        {
            DependentChangesItem* item = GetItem(&at);
            if (!item)
                return nullptr;
            items.Add(item);
        } while (!StartsWith(at, "</"));
        if (!StartsWith(at, closing.c_str()))
        {
            wxLogError("Invalid end tag for DependentChanges!");
            return nullptr;
        }
        at += closing.size();
        if (at >= end)
            break;
        at = Handlers::StepOver(at, kLineBreak);
        if (at >= end)
            break;
    }
    return changes.release();
}

DependentChangesItem* DependentChangesHandler::GetItem(const char** position)
{
    const char* at = *position;
    if (!at || !StartsWith(at, "<values="))
    {
        wxLogError("Invalid tag for HookValues, must be '<values>'!");
        return nullptr;
    }
    at += 8;
    auto hook = std::make_unique<HookValues>();
    if (*at == '*')
        ++at;
    else if (!ReadIdList(&at, hook->GetValuesIds()))
    {
        wxLogError("Invalid id of HookValues!");
        return nullptr;
    }
    if (*at != '>')
    {
        wxLogError("Invalid tag for HookValues, tag 'values' must have '>'!");
        return nullptr;
    }
    at = Handlers::StepOver(at + 1, kLineBreak);
    std::unique_ptr<DependentChangesParameters> parameters(GetParameters(&at));
    if (!parameters)
        return nullptr;
    std::unique_ptr<DependentChangesValues> values(GetValues(&at));
    if (!values)
        return nullptr;
    if (!StartsWith(at, "</values>"))
    {
        wxLogError("Invalid close tag for HookValues, must be '</values>'!");
        return nullptr;
    }
    *position = Handlers::StepOver(at + 9, kLineBreak);
    return new DependentChangesItem(hook.release(), parameters.release(), values.release());
}

DependentChangesParameters* DependentChangesHandler::GetParameters(const char** position)
{
    const char* at = *position;
    const bool show = at && StartsWith(at, "vp:");
    if (!at || (!show && !StartsWith(at, "hp:")))
    {
        wxLogError("Invalid prefix for DependentChangesParameters, must be 'vp' or 'hp'!");
        return nullptr;
    }
    at += 3;
    std::unique_ptr<DependentChangesParameters> parameters;
    if (*at == '*')
    {
        parameters = std::make_unique<DependentChangesParameters>(DependentChangesParameters::SCOPE_ALL, show);
        ++at;
    }
    else
    {
        parameters = std::make_unique<DependentChangesParameters>(DependentChangesParameters::SCOPE_LISTED, show);
        if (!ReadIdList(&at, parameters->GetParametersIds()))
        {
            wxLogError("Invalid id of DependentChangesParameters!");
            return nullptr;
        }
    }
    *position = Handlers::StepOver(at, kLineBreak);
    return parameters.release();
}

DependentChangesValues* DependentChangesHandler::GetValues(const char** position)
{
    const char* at = *position;
    const bool show = at && StartsWith(at, "vv:");
    if (!at || (!show && !StartsWith(at, "hv:")))
    {
        wxLogError("Invalid prefix for DependentChangesValues, must be 'vv' or 'hv'!");
        return nullptr;
    }
    at += 3;
    std::unique_ptr<DependentChangesValues> values;
    if (*at == '*')
    {
        values = std::make_unique<DependentChangesValues>(DependentChangesValues::SCOPE_ALL, show);
        ++at;
    }
    else
    {
        values = std::make_unique<DependentChangesValues>(DependentChangesValues::SCOPE_LISTED, show);
        if (!ReadGroups(&at, values->GetValuesIds()))
        {
            wxLogError("Invalid id of DependentChangesValues!");
            return nullptr;
        }
    }
    *position = Handlers::StepOver(at, kLineBreak);
    return values.release();
}

} // namespace Dravnel::Core
