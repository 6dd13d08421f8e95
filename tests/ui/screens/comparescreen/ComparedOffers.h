#pragma once

// Sites and offers for the comparison page: a classifieds site with one parameter for every
// model type the page has a place for, and offers whose detail lines name those
// parameters. Shared by the compare screen tests and the comparison benchmark.

#include "data/CatalogItem.h"
#include "data/ClassValue.h"
#include "data/DetailInfo.h"
#include "data/DetailInfoItem.h"
#include "data/Parameter.h"
#include "data/ParameterUI.h"
#include "data/ParameterValue.h"
#include "data/Priority.h"
#include "data/WebSite.h"

#include <memory>
#include <vector>
#include <wx/string.h>

namespace Dravnel::Test
{

/// The value ids of a check-box parameter's two values.
constexpr size_t kOptionOn = 1;
constexpr size_t kOptionOff = 2;

/// Whether the model type is an option of the comfort or security section (a check box).
inline bool IsOption(int type) { return (type >= 200 && type <= 228) || (type >= 400 && type <= 421); }

/// How a model type is scored: options and the numbers below by their values (mileage and
/// price the smaller the better), texts not at all.
inline Core::ParameterUI::CompareType CompareOf(int type)
{
    if (IsOption(type))
        return Core::ParameterUI::COMPARE_GREATER_IS_BETTER;
    switch (type)
    {
    case 5:
    case 7:
    case 16:
        return Core::ParameterUI::COMPARE_GREATER_IS_BETTER;
    case 6:
    case 8:
        return Core::ParameterUI::COMPARE_SMALLER_IS_BETTER;
    default:
        return Core::ParameterUI::COMPARE_NONE;
    }
}

/// Every model type the page shows: the 74 rows and the types placed inside other rows.
inline std::vector<int> AllComparedTypes()
{
    std::vector<int> types;
    for (int type = 1; type <= 23; ++type)
        types.push_back(type);
    for (int type : {300, 301, 500, 501, 502})
        types.push_back(type);
    for (int type = 200; type <= 228; ++type)
        types.push_back(type);
    for (int type = 400; type <= 421; ++type)
        types.push_back(type);
    return types;
}

/// A classifieds site whose parameter of model type T has the id base + T; options have
/// an "on" value scoring 1 and an "off" value scoring 0. The caller owns the site.
inline std::unique_ptr<Core::WebSite> MakeComparedSite(size_t siteId, size_t parameterIdBase)
{
    auto site = std::make_unique<Core::WebSite>(
        wxString::Format("site %zu", siteId), Core::WebSite::WEB_SITE_CLASSIFIEDS, static_cast<unsigned long>(siteId),
        false, new Core::Priority(Core::Priority::PRIORITY_TYPE_NORMAL, 1), nullptr);
    site->SetId(siteId);
    for (const int type : AllComparedTypes())
    {
        const auto ui = IsOption(type) ? Core::ParameterUI::UI_CHECKBOX : Core::ParameterUI::UI_TEXT;
        auto* parameter =
            new Core::Parameter(Core::Parameter::SEND_PARAMETER, 0, wxString::Format("p%d", type), nullptr,
                                Core::Parameter::RANGE_SIGN_NONE,
                                new Core::ParameterUI(ui, Core::ParameterUI::MAP_NONE, Core::ParameterUI::AREA_NONE,
                                                      CompareOf(type), "", nullptr, nullptr),
                                nullptr);
        parameter->SetId(parameterIdBase + static_cast<size_t>(type));
        parameter->SetModelType(static_cast<Core::Parameter::CarsModelType>(type));
        if (IsOption(type))
            for (const auto& [id, on] : {std::pair{kOptionOn, true}, std::pair{kOptionOff, false}})
            {
                parameter->GetValuesIndexs().Add(id, parameter->GetValues().GetCount());
                parameter->GetValues().Add(new Core::ParameterValue(id, 0, on ? 1 : 0, 0, nullptr, "", "",
                                                                    new Core::ClassValue(on), false, false));
            }
        site->GetParametersIndexs().Add(parameter->GetId(), site->GetParameters().GetCount());
        site->GetParameters().Add(parameter);
    }
    return site;
}

/// One detail line: model type, stored value and shown label. Options take "1" for on.
struct Value
{
    int type;
    wxString text;
    wxString label = wxString();
};

/// The detail of an offer of the site whose parameter ids start at parameterIdBase; its
/// lines are not resolved yet (the stored detail text as the database keeps it).
inline Core::DetailInfo* MakeDetail(size_t parameterIdBase, const std::vector<Value>& values,
                                    const wxString& description = wxString())
{
    auto* detail = new Core::DetailInfo();
    for (const Value& value : values)
    {
        const bool option = IsOption(value.type);
        auto* item = new Core::DetailInfoItem(parameterIdBase + static_cast<size_t>(value.type),
                                              option ? (value.text == "1" ? kOptionOn : kOptionOff) : 0, value.text);
        item->SetModelType(value.type);
        item->SetUIType(option ? Core::ParameterUI::UI_CHECKBOX : Core::ParameterUI::UI_TEXT);
        item->SetValueLabel(value.label.empty() ? value.text : value.label);
        detail->AddItem(item);
    }
    if (!description.empty())
        detail->AddExtendedItem("Description", description, 2);
    return detail;
}

/// A line for every model type the page shows, numbers varied by `seed`, every option on.
inline std::vector<Value> FullValues(int seed)
{
    std::vector<Value> values;
    for (const int type : AllComparedTypes())
    {
        if (IsOption(type))
            values.push_back({type, "1"});
        else
            values.push_back({type, wxString::Format("%d", 1000 * seed + type),
                              wxString::Format("%d units of %d", 1000 * seed + type, type)});
    }
    return values;
}

} // namespace Dravnel::Test
