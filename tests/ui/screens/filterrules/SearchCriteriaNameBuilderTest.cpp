/*
 * Checks the name that is put together from the texts of a request's parameters. NameParameters
 * holds one request parameter per model type, and each case feeds some of them with texts to a new
 * builder through SetPart, then compares what GetName returns. The slot a text lands in depends on
 * the model type of the parameter's definition, so entries without a definition are tried
 * separately.
 */
#include "ui/screens/filterrules/SearchCriteriaNameBuilder.h"

#include "data/SiteBuilder.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>

using Dravnel::UI::SearchCriteriaNameBuilder;
using namespace Dravnel::Core;

namespace
{

/// One request parameter of each model type the name reads, and a price.
class NameParameters
{
public:
    NameParameters() : m_site("autoland", WebSite::WEB_SITE_CLASSIFIEDS, 2)
    {
        // A case can name just the types listed here. The last two, price and mileage, are there
        // to show that they leave the name alone.
        const Parameter::CarsModelType types[] = {
            Parameter::CMT_MARK,  Parameter::CMT_MODEL,    Parameter::CMT_VARIANT,   Parameter::CMT_CATEGORY,
            Parameter::CMT_COLOR, Parameter::CMT_METALLIC, Parameter::CMT_FUEL_TYPE, Parameter::CMT_GEARBOX,
            Parameter::CMT_PRICE, Parameter::CMT_MILEAGE,
        };
        int number = 1;
        for (Parameter::CarsModelType type : types)
        {
            // The id is derived from the type and the number counts up from 1, so no two
            // parameters of the site share either.
            Parameter* parameter = m_site.AddParameter(static_cast<size_t>(type) + 1000, number++, "p", type, {});
            m_parameters[type] = std::make_unique<SearchCriteriaParameter>(parameter, nullptr, nullptr, 0, true);
        }
    }
    const SearchCriteriaParameter* operator[](Parameter::CarsModelType type) const
    {
        // at() throws for a type that was not built above, so a new case with another type needs
        // that type in the constructor's list first.
        return m_parameters.at(type).get();
    }

private:
    // Declared before the map so that it is destroyed after it: the request parameters point to
    // definitions made by this site.
    Dravnel::Test::SiteBuilder m_site;
    std::map<Parameter::CarsModelType, std::unique_ptr<SearchCriteriaParameter>> m_parameters;
};

TEST(SearchCriteriaNameBuilder, NameFromTheFilledSlots)
{
    NameParameters parameters;
    struct Case
    {
        const char* what;
        std::vector<std::pair<Parameter::CarsModelType, const char*>> parts;
        const char* expected;
    };
    const Case cases[] = {
        {"all eight",
         {{Parameter::CMT_MARK, "Audi"},
          {Parameter::CMT_MODEL, "A4"},
          {Parameter::CMT_VARIANT, "Avant"},
          {Parameter::CMT_CATEGORY, "Sedan"},
          {Parameter::CMT_COLOR, "Black"},
          {Parameter::CMT_METALLIC, "metallic"},
          {Parameter::CMT_FUEL_TYPE, "Diesel"},
          {Parameter::CMT_GEARBOX, "Manual"}},
         "Audi A4 Avant, Sedan, Black metallic, Diesel, Manual"},
        {"mark and model", {{Parameter::CMT_MARK, "Audi"}, {Parameter::CMT_MODEL, "A4"}}, "Audi A4"},
        {"mark and gearbox", {{Parameter::CMT_MARK, "Audi"}, {Parameter::CMT_GEARBOX, "Manual"}}, "Audi, Manual"},
        {"category and gearbox",
         {{Parameter::CMT_CATEGORY, "Sedan"}, {Parameter::CMT_GEARBOX, "Manual"}},
         "Sedan, Manual"},
        {"model and fuel", {{Parameter::CMT_MODEL, "A4"}, {Parameter::CMT_FUEL_TYPE, "Diesel"}}, "A4, Diesel"},
        // An empty slot inside a group leaves its blank.
        {"mark and variant", {{Parameter::CMT_MARK, "Audi"}, {Parameter::CMT_VARIANT, "Avant"}}, "Audi  Avant"},
        {"nothing", {}, ""},
        // Only a leading comma and one blank are taken off.
        {"metallic only", {{Parameter::CMT_METALLIC, "metallic"}}, " metallic"},
        // A check combo's text: each checked item followed by ", ".
        {"two fuel types",
         {{Parameter::CMT_MARK, "Audi"},
          {Parameter::CMT_FUEL_TYPE, "Diesel, Petrol, "},
          {Parameter::CMT_GEARBOX, "Manual"}},
         "Audi, Diesel, Petrol, Manual"},
        // Other model types never change the name.
        {"price and mileage",
         {{Parameter::CMT_MARK, "Audi"}, {Parameter::CMT_PRICE, "10000"}, {Parameter::CMT_MILEAGE, "5000"}},
         "Audi"},
        // Setting a slot again replaces its text; an empty text empties it.
        {"mark emptied",
         {{Parameter::CMT_MARK, "Audi"}, {Parameter::CMT_MODEL, "A4"}, {Parameter::CMT_MARK, ""}},
         "A4"},
    };
    for (const Case& c : cases)
    {
        // Slots keep their text between SetPart calls, so a builder shared by the cases would
        // carry "Audi" from one into the next.
        SearchCriteriaNameBuilder builder;
        // The parts are set in the order listed, which matters where a slot occurs twice: in "mark
        // emptied" the later empty text has to win over "Audi".
        for (const auto& [type, text] : c.parts)
            builder.SetPart(parameters[type], text);
        EXPECT_EQ(c.expected, builder.GetName()) << c.what;
    }
}

TEST(SearchCriteriaNameBuilder, ParameterWithoutDefinitionChangesNothing)
{
    SearchCriteriaNameBuilder builder;
    // The first null is the definition, so there is no model type to choose a slot by. The null
    // entry below must be ignored in the same way.
    SearchCriteriaParameter bare(nullptr, nullptr, nullptr, 0, true);
    builder.SetPart(&bare, "Audi");
    builder.SetPart(nullptr, "Audi");
    EXPECT_EQ("", builder.GetName());
}

} // namespace
