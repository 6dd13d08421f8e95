/*
 * Works out which rule items a choice triggers and which values a dependent list keeps. Rules name
 * values by id while a page records positions, so ids are translated first: PageEntry finds the
 * page's entry for a parameter, and OfferOnly checks value positions against it. TakeAway needs no
 * page, since it filters by id a list already known to be supported. The returned vectors hold
 * borrowed pointers and own nothing.
 */
#include "ui/screens/filterrules/DependentChangeRules.h"

#include "data/ArraySizeT.h"
#include "data/DependentChangesItem.h"
#include "data/Parameter.h"
#include "data/ParameterValue.h"
#include "data/SearchCriteria.h"
#include "data/SearchCriteriaValues.h"
#include "data/WebPage.h"
#include "data/WebSite.h"

namespace Dravnel::UI
{

bool DependentChangeRules::Applies(const Core::DependentChangesItem& item, const Core::ArraySizeT& chosenIds)
{
    const Core::HookValues* hook = item.GetHookValues();
    return !hook || Core::SearchCriteria::IsDependentValueIdConsistInSelected(chosenIds, hook->GetValuesIds());
}

int DependentChangeRules::PageEntry(const Core::WebPage& page, size_t parameterId)
{
    const Core::WebSite* site = page.GetWebSite();
    if (!site)
        return -1;
    // The found flag, not the returned index, tells a miss. With the id at site position 7, and 7
    // stored third in the page's list, the result is 2.
    bool found = false;
    const size_t siteIndex = site->GetParametersIndexs().GetIndexByID(parameterId, found);
    return found ? page.GetParameterIndexes().Index(siteIndex) : -1;
}

std::vector<const Core::ParameterValue*> DependentChangeRules::OfferOnly(const Core::Parameter& parameter,
                                                                         const Core::WebPage& page,
                                                                         const Core::ArraySizeT& valueIds,
                                                                         wxString& unsupported)
{
    std::vector<const Core::ParameterValue*> shown;
    const int entry = PageEntry(page, parameter.GetId());
    // Without a page entry this stays null, and every id the parameter knows is then reported as
    // unsupported.
    const Core::ArraySortedSizeT* supported =
        entry >= 0 ? page.GetParameterIndexes()[static_cast<size_t>(entry)]->GetValuesIndexes() : nullptr;
    for (size_t id : valueIds)
    {
        bool found = false;
        const size_t position = parameter.GetValuesIndexs().GetIndexByID(id, found);
        if (!found || position >= parameter.GetValues().GetCount())
            continue;
        // The page's entry holds value positions, not ids. With ids 10, 20, 30 at positions 0, 1,
        // 2 and a page supporting 0 and 2, the list 30, 20, 99 shows 30, appends "20, " and passes
        // over 99.
        if (supported && supported->Index(position) >= 0)
            shown.push_back(parameter.GetValues()[position]);
        else
            unsupported << wxString::Format("%ld, ", static_cast<long>(id));
    }
    return shown;
}

std::vector<const Core::ParameterValue*> DependentChangeRules::TakeAway(const Core::SearchCriteriaValues& supported,
                                                                        const Core::ArraySizeT& valueIds)
{
    std::vector<const Core::ParameterValue*> kept;
    // Null entries are dropped as well; an empty id list keeps all the others.
    for (size_t i = 0; i < supported.GetCount(); ++i)
        if (supported[i] && valueIds.Index(supported[i]->GetId()) < 0)
            kept.push_back(supported[i]);
    return kept;
}

} // namespace Dravnel::UI
