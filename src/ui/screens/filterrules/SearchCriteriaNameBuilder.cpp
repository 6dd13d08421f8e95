#include "ui/screens/filterrules/SearchCriteriaNameBuilder.h"

#include "data/Parameter.h"
#include "data/SearchCriteriaParameter.h"

namespace Dravnel::UI
{

int SearchCriteriaNameBuilder::SlotOf(int modelType)
{
    switch (modelType)
    {
    case Core::Parameter::CMT_MARK:
        return 0;
    case Core::Parameter::CMT_MODEL:
        return 1;
    case Core::Parameter::CMT_VARIANT:
        return 2;
    case Core::Parameter::CMT_CATEGORY:
        return 3;
    case Core::Parameter::CMT_COLOR:
        return 4;
    case Core::Parameter::CMT_METALLIC:
        return 5;
    case Core::Parameter::CMT_FUEL_TYPE:
        return 6;
    case Core::Parameter::CMT_GEARBOX:
        return 7;
    default:
        return -1;
    }
}

void SearchCriteriaNameBuilder::SetPart(const Core::SearchCriteriaParameter* parameter, const wxString& text)
{
    const Core::Parameter* definition = parameter ? parameter->GetParameter() : nullptr;
    const int slot = definition ? SlotOf(definition->GetModelType()) : -1;
    if (slot >= 0)
        m_parts[static_cast<size_t>(slot)] = text;
}

wxString SearchCriteriaNameBuilder::GetName() const
{
    // Mark, model and variant make one group, colour and metallic another, fuel type and
    // gearbox one each; an empty slot leaves its blank inside a group, and the commas of
    // empty groups are folded away afterwards.
    wxString name = wxString::Format("%s %s %s, %s, %s %s, %s, %s %s", m_parts[0], m_parts[1], m_parts[2], m_parts[3],
                                     m_parts[4], m_parts[5], m_parts[6], m_parts[7], m_parts[8]);
    name.Trim(true);
    name.Trim(false);
    while (name.Replace(" ,", ",") > 0)
        ;
    while (name.Replace(",,", ",") > 0)
        ;
    if (name.EndsWith(","))
        name.RemoveLast();
    if (name.StartsWith(", "))
        name.Remove(0, 2);
    return name;
}

} // namespace Dravnel::UI
