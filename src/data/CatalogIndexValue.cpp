/*
 * Turns one extracted parameter value into the index rows that represent it, and formats real
 * numbers for them. FromEntry first drops parameters that get no row here, then emits value id
 * rows for choices, and finally falls through to a single typed row for entered values. Both the
 * stored rows and the in-memory key depend on this order of tests.
 */
#include "data/CatalogIndexValue.h"

#include "data/ClassValue.h"
#include "data/Parameter.h"
#include "data/ParameterUI.h"
#include "data/ParameterValue.h"
#include "data/SearchCriteriaParameter.h"
#include "data/ShortIndexStruct.h"
#include "stringencoders/modp_numtoa.h"

#include <cmath>

namespace Dravnel::Core
{

wxString CatalogIndexValue::RealText(double value)
{
    // "nan" or "inf" would be read as a column name in a statement.
    if (!std::isfinite(value))
        value = 0.0;
    char buffer[64];
    modp_dtoa2(value, buffer, 2);
    return wxString::FromAscii(buffer);
}

std::vector<CatalogIndexValue> CatalogIndexValue::FromEntry(const SearchCriteriaParameter& entry)
{
    std::vector<CatalogIndexValue> rows;
    const Parameter* parameter = entry.GetParameter();
    const ParameterUI* ui = parameter ? parameter->GetParameterUI() : nullptr;
    if (!ui || ShortIndexStruct::IsShortIndexType(parameter->GetModelType()))
        return rows;
    // The range test relies on the map names from MAP_PHONE1 to MAP_ICQ staying contiguous in the
    // enumeration.
    const int map = ui->GetMapName();
    if ((map >= ParameterUI::MAP_PHONE1 && map <= ParameterUI::MAP_ICQ) || ui->GetElementUI() == ParameterUI::UI_NONE)
        return rows;

    const auto valueRow = [&rows](const ParameterValue* value)
    {
        CatalogIndexValue row;
        row.kind = VALUE_ID;
        row.valueId = value->GetId();
        rows.push_back(row);
    };
    switch (ui->GetElementUI())
    {
    case ParameterUI::UI_CHECKLISTBOX:
    case ParameterUI::UI_VALUE_LIST:
        for (const ParameterValue* value : entry.GetValues())
            if (value)
                valueRow(value);
        return rows;
    case ParameterUI::UI_RADIOBOX:
    case ParameterUI::UI_COMBOBOX:
        // A choice with a range leaves the switch and is stored as a typed number or text; one
        // without a range and with nothing chosen gives no row.
        if (!parameter->GetRange())
        {
            if (entry.GetValue())
                valueRow(entry.GetValue());
            return rows;
        }
        break;
    default:
        break;
    }

    // The column type comes from the default value, not from what was entered; without a typed
    // default the row is text.
    const ParameterValue* defaultValue = entry.GetDefaultValue();
    const ClassValue* typed = defaultValue ? defaultValue->GetValue() : nullptr;
    CatalogIndexValue row;
    switch (typed ? typed->GetType() : ClassValue::TYPE_STRING)
    {
    case ClassValue::TYPE_INT:
    case ClassValue::TYPE_LONG:
    case ClassValue::TYPE_BOOL:
    case ClassValue::TYPE_SHORTDATE:
        row.kind = WHOLE;
        // An empty or unconvertible entry still yields a row, holding 0.
        if (entry.IsNull() || !entry.Convert(&row.whole))
            row.whole = 0;
        break;
    case ClassValue::TYPE_DOUBLE:
        row.kind = REAL;
        // Convert can succeed with "nan" or "inf", so the result is checked as well.
        if (entry.IsNull() || !entry.Convert(&row.real) || !std::isfinite(row.real))
            row.real = 0.0;
        break;
    default:
        row.kind = TEXT;
        row.text = entry.IsNull() ? wxString() : entry.GetString();
        break;
    }
    rows.push_back(row);
    return rows;
}

} // namespace Dravnel::Core
