#pragma once

#include "data/Parameter.h"
#include "data/ParameterValue.h"
#include "data/SearchCriteria.h"
#include "data/SearchCriteriaParameter.h"
#include "data/ValueOfParamItem.h"
#include "data/WebPage.h"
#include "data/WebSite.h"

#include <memory>

namespace Dravnel::Test
{

/// A request on the site's page choosing, for every parameter the page offers, its any-value
/// (or its first allowed value). A parameter that lists no values (the phone, the address)
/// is asked for as free text.
inline std::unique_ptr<Core::SearchCriteria> AnyValueRequest(const Core::WebSite& site, Core::WebPage* page, size_t id)
{
    auto criteria =
        std::make_unique<Core::SearchCriteria>(id, "request", Core::SearchCriteria::SEARCH_CRITERIA_LOCAL, page, 0);
    const Core::ArrayValueOfParamItems& entries = page->GetParameterIndexes();
    for (size_t i = 0; i < entries.GetCount(); ++i)
    {
        const Core::Parameter* parameter = site.GetParameters()[entries[i]->GetParameterIndex()];
        const Core::ArraySortedSizeT& offered = *entries[i]->GetValuesIndexes();
        const Core::ParameterValue* chosen = offered.IsEmpty() ? nullptr : parameter->GetValues()[offered[0]];
        for (size_t k = 0; k < parameter->GetValues().GetCount(); ++k)
            if (parameter->GetValues()[k]->IsAnyValue())
                chosen = parameter->GetValues()[k];
        criteria->GetParameters().Add(new Core::SearchCriteriaParameter(parameter, chosen, nullptr, i, true));
    }
    return criteria;
}

} // namespace Dravnel::Test
