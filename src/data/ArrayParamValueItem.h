#pragma once

#include "data/ParamValueItem.h"
#include "data/ParameterParseInfo.h"

#include <memory>
#include <vector>
#include <wx/datetime.h>
#include <wx/string.h>

namespace Dravnel::Core
{

class ParameterValue;

/// The sorted key table of one parameter's allowed values: matches text extracted from a
/// page to one of the values. Filled once, then read by any thread without locks.
class ArrayParamValueItem
{
public:
    ArrayParamValueItem() = default;
    ArrayParamValueItem(const ArrayParamValueItem&) = delete;
    ArrayParamValueItem& operator=(const ArrayParamValueItem&) = delete;

    /// Adds a key typed like the value's typed value, at its sorted place; a type without
    /// a key form is logged and gets the key 0. The value is not owned.
    void AddItem(const ParameterValue* value);
    size_t GetCount() const { return m_keys.size(); }
    const ParamValueItem& GetKey(size_t position) const { return *m_keys[position]; }

    /// Typed lookups by bisection; the value of a key that compares equal, or null.
    const ParameterValue* FindParameterValue(bool value) const;
    const ParameterValue* FindParameterValue(long value) const;
    const ParameterValue* FindParameterValue(int value) const;
    const ParameterValue* FindParameterValue(double value) const;
    /// The text is compared as it is: callers pass it upper-cased.
    const ParameterValue* FindParameterValue(const wxString& text) const;
    /// Not supported: logs and gives null.
    const ParameterValue* FindParameterValue(const wxDateTime* dateTime) const;

    /// Matches text extracted from a page by the find method. `chosen` is the value the
    /// search request asked for (its first chosen value; an "any" value or null means none)
    /// and is preferred. The contained-text method may cut `text` down to the matched part.
    const ParameterValue* FindParameterValue(wxString& text, ParameterParseInfo::FindMethodType method,
                                             const ParameterValue* chosen) const;

private:
    /// Bisection that stops at the first key comparing equal; `found` tells whether one did.
    size_t Bisect(const ParamValueItem& probe, bool& found) const;
    const ParameterValue* Find(const ParamValueItem& probe) const;
    const ParameterValue* FindText(wxString& text, ParameterParseInfo::FindMethodType method,
                                   const ParameterValue* chosen) const;

    std::vector<std::unique_ptr<ParamValueItem>> m_keys;
};

} // namespace Dravnel::Core
