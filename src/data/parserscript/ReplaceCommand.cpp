#include "data/parserscript/ReplaceCommand.h"

#include <wx/log.h>

namespace Dravnel::Core
{

namespace
{
/// Above this many characters of possible output, a zero-length match is first looked for
/// with an empty replacement, so that detecting it never builds a huge text.
constexpr size_t kDryRunOutputChars = size_t(1) << 20;
} // namespace

wxArrayString ReplaceCommand::Execute(const wxArrayString& items) const
{
    wxArrayString result;
    for (const wxString& item : items)
    {
        wxString text = item;
        if (!text.empty() && !ReplaceAll(&text))
        {
            wxLogError("We have potential crash when execute ReplaceAll('%s','%s') for ex %s", item, m_newValue,
                       GetPatern());
            text.clear();
        }
        result.Add(Trimmed(text));
    }
    return result;
}

// wxRegEx::Replace does not advance past a match of length zero: it would append the new
// value forever. Its replacement count is therefore capped above the most non-empty
// matches the text can hold; reaching the cap means such a match was met. The first search
// runs without wxRE_NOTBOL and is checked on its own, since only it can differ from the
// ones after it.
bool ReplaceCommand::ReplaceAll(wxString* text) const
{
    if (!HasRegex())
        return true;
    SharedRegEx::Lease regex = AcquireRegex();
    size_t start = 0;
    size_t length = 0;
    if (!regex->Matches(*text) || !regex->GetMatch(&start, &length))
        return true;
    if (length == 0)
        return false;
    const size_t cap = text->length() + 1;
    if (cap * m_newValue.length() > kDryRunOutputChars)
    {
        wxString probe = *text;
        const int count = regex->Replace(&probe, wxString(), cap);
        if (count < 0 || size_t(count) >= cap)
            return false;
    }
    const int count = regex->Replace(text, m_newValue, cap);
    return count >= 0 && size_t(count) < cap;
}

std::unique_ptr<ParserCommand> ReplaceCommand::Clone() const
{
    auto clone = std::make_unique<ReplaceCommand>();
    CopyPatternTo(*clone);
    clone->SetNewValue(m_newValue);
    return clone;
}

} // namespace Dravnel::Core
