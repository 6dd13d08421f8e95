/*
 * Builds catalogue data in memory for tests of the detail page. MakeOffer turns plain lines into
 * an offer with a finished detail, while ParameterBuilder and AddCompared serve comparisons: the
 * builder makes a parameter with its listed values, and AddCompared then attaches that parameter,
 * and optionally one of its values, to a line of an offer. Normalised makes generated pages
 * comparable by replacing the resources address with a fixed mark.
 */
#pragma once

#include "data/CatalogItem.h"
#include "data/ClassValue.h"
#include "data/Contact.h"
#include "data/DetailInfo.h"
#include "data/Parameter.h"
#include "data/ParameterUI.h"
#include "data/ParameterValue.h"
#include "ui/htmldetaiupdater/HtmlPageText.h"

#include <memory>
#include <vector>

namespace Dravnel::Test
{

/// One detail line as a test writes it.
struct Line
{
    int type;
    int area;
    int ui;
    wxString valueText;
    wxString valueLabel;
    // This field and the next have defaults, so a braced line may stop after valueLabel. The field
    // order is part of how tests write lines.
    wxString name = wxString();
    int map = 0;
};

/// An offer with a completed detail built from lines.
inline std::unique_ptr<Core::CatalogItem> MakeOffer(const std::vector<Line>& lines, Core::Contact* contact = nullptr)
{
    auto offer = std::make_unique<Core::CatalogItem>();
    auto* detail = new Core::DetailInfo();
    for (const Line& line : lines)
    {
        auto* item = new Core::DetailInfoItem(0, 0, line.valueText);
        item->SetModelType(line.type);
        item->SetArea(line.area);
        item->SetUIType(line.ui);
        item->SetValueLabel(line.valueLabel);
        item->SetName(line.name);
        item->SetMapType(line.map);
        detail->AddItem(item);
    }
    offer->SetDetailInfo(detail);
    // Runs after the loop, when the detail already holds every line; without a contact the step is
    // skipped.
    if (contact)
        detail->FillContact(contact);
    return offer;
}

/// The resources folder's address prefix as pictures carry it, for comparing pages.
inline wxString ResourcesUrlPrefix()
{
    const wxString relative = "rc/img/point.gif";
    const wxString url = UI::HtmlPageText::PictureUrl(relative);
    // Cuts the 16 characters of the relative path off the end, which relies on PictureUrl leaving
    // that path unchanged as the tail of the address.
    return url.Left(url.length() - relative.length());
}

// Works on its own copy, so the caller's page keeps its real addresses.
inline wxString Normalised(wxString page)
{
    page.Replace(ResourcesUrlPrefix(), "{RC}");
    return page;
}

/// A site parameter for the comparison: its model type, compare type, an optional range
/// and listed values (number, score) of one number type.
class ParameterBuilder
{
public:
    ParameterBuilder(int modelType, int compareType, bool withRange = true)
        : m_parameter(std::make_unique<Core::Parameter>(
              Core::Parameter::SEND_PARAMETER, 0, "p", withRange ? new Core::Range(1, 2, "") : nullptr,
              Core::Parameter::RANGE_SIGN_NONE,
              new Core::ParameterUI(Core::ParameterUI::UI_TEXT, Core::ParameterUI::MAP_NONE,
                                    Core::ParameterUI::AREA_NONE,
                                    static_cast<Core::ParameterUI::CompareType>(compareType), "", nullptr, nullptr),
              nullptr))
    {
        m_parameter->SetModelType(static_cast<Core::Parameter::CarsModelType>(modelType));
    }

    ParameterBuilder& Value(double number, double score, Core::ClassValue::ValueType type = Core::ClassValue::TYPE_INT)
    {
        // The C++ type of the argument picks the ClassValue constructor, hence the casts. With
        // 2.7, TYPE_DOUBLE keeps 2.7, TYPE_LONG and TYPE_INT store 2 and TYPE_BOOL stores true; a
        // type not tested here is stored as int.
        Core::ClassValue* value = nullptr;
        if (type == Core::ClassValue::TYPE_DOUBLE)
            value = new Core::ClassValue(number);
        else if (type == Core::ClassValue::TYPE_LONG)
            value = new Core::ClassValue(static_cast<long>(number));
        else if (type == Core::ClassValue::TYPE_BOOL)
            value = new Core::ClassValue(number != 0);
        else
            value = new Core::ClassValue(static_cast<int>(number));
        // Ids follow the order of the calls: the count is read before the value is added, so the
        // first gets 1 and the second 2. Zero stays free for AddCompared, which passes it when a
        // line has no listed value.
        m_parameter->GetValues().Add(new Core::ParameterValue(m_parameter->GetValues().GetCount() + 1, 0, score, 0,
                                                              nullptr, "", "", value, false, false));
        return *this;
    }

    // The builder keeps ownership, so it must outlive every use of this pointer.
    Core::Parameter* Get() { return m_parameter.get(); }

private:
    std::unique_ptr<Core::Parameter> m_parameter;
};

/// A resolved detail line of a compared offer.
inline Core::DetailInfoItem* AddCompared(Core::CatalogItem& offer, const Core::Parameter* parameter,
                                         const wxString& valueText, const wxString& valueLabel = wxString(),
                                         const Core::ParameterValue* value = nullptr, int ui = 5)
{
    auto* item = new Core::DetailInfoItem(1, value ? value->GetId() : 0, valueText);
    item->SetModelType(parameter->GetModelType());
    item->SetParameter(parameter);
    item->SetParameterValue(value);
    item->SetValueLabel(valueLabel);
    item->SetUIType(ui);
    // The first line added to an offer without a detail creates one; later calls append to it.
    if (!offer.GetDetailInfo())
        offer.SetDetailInfo(new Core::DetailInfo());
    offer.GetDetailInfo()->AddItem(item);
    return item;
}

} // namespace Dravnel::Test
