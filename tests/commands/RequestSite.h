#pragma once

// A classifieds site whose parameters cover the ways a search parameter is sent, for the
// request-building tests and the search requests sent to the demo site.

#include "../data/SiteBuilder.h"
#include "data/Range.h"

#include <memory>
#include <tuple>
#include <vector>

namespace Dravnel::Test
{

/// A site whose parameters cover the ways a search parameter is sent: a year range pair of
/// one name, a price range pair of two names, a list, a typed cookie and an any-value with
/// a send value. Every parameter is offered on the page with all its values.
class RequestSite
{
public:
    enum Position
    {
        YEAR_FROM,
        YEAR_TO,
        MAKE,
        ZIP,
        PRICE_FROM,
        PRICE_TO,
        KIND,
        COUNT
    };

    RequestSite() : m_builder("cars", WebSite::WEB_SITE_CLASSIFIEDS, 9)
    {
        std::vector<std::pair<wxString, wxString>> years = {{"any", ""}};
        for (int year = 2003; year <= 2012; ++year)
            years.emplace_back(wxString::Format("%d", year), wxString::Format("%d", year));
        Add(YEAR_FROM, "year", Parameter::SEND_PARAMETER, YEAR_TO, years);
        Add(YEAR_TO, "year", Parameter::SEND_PARAMETER, YEAR_FROM, years);
        Add(MAKE, "make", Parameter::SEND_PARAMETER1, -1,
            {{"any", ""}, {"AUDI", "audi"}, {"BMW", "bmw"}, {"FORD", "ford"}});
        Add(ZIP, "zip", Parameter::SEND_COOKIE, -1, {{"any", ""}});
        Add(PRICE_FROM, "price_from", Parameter::SEND_PARAMETER3, PRICE_TO, {{"any", ""}, {"1000", "1000"}});
        Add(PRICE_TO, "price_to", Parameter::SEND_PARAMETER, PRICE_FROM, {{"any", ""}, {"9000", "9000"}});
        Add(KIND, "kind", Parameter::SEND_PARAMETER, -1, {{"all", "all"}, {"van", "van"}});
        page = m_builder.AddPage(900, "Cars");
        for (size_t k = 0; k < COUNT; ++k)
            m_builder.AllowAll(page, k);
    }
    ~RequestSite() { delete SitePageDetector::GetInstance(); }

    /// A request on the page with, per position, the chosen value positions (0 is the
    /// any-value) and the typed text.
    std::unique_ptr<SearchCriteria> Request(std::vector<std::tuple<Position, std::vector<size_t>, wxString>> chosen)
    {
        auto criteria = std::make_unique<SearchCriteria>(1, "request", SearchCriteria::SEARCH_CRITERIA_LOCAL, page, 0);
        for (const auto& [position, values, text] : chosen)
        {
            const Parameter* parameter = m_builder.Site()->GetParameters()[position];
            auto* entry = new SearchCriteriaParameter(parameter, parameter->GetValues()[values[0]], nullptr,
                                                      static_cast<size_t>(position), true);
            for (size_t i = 1; i < values.size(); ++i)
                entry->GetValues().Add(parameter->GetValues()[values[i]]);
            if (!text.empty())
                static_cast<wxVariant&>(*entry) = text;
            criteria->GetParameters().Add(entry);
        }
        return criteria;
    }

    WebPage* page;

private:
    void Add(Position position, const char* name, Parameter::SendMethodType send, int other,
             const std::vector<std::pair<wxString, wxString>>& values)
    {
        Range* range = nullptr;
        if (other >= 0)
        {
            const size_t from = std::min<size_t>(position, size_t(other));
            const size_t to = std::max<size_t>(position, size_t(other));
            range = new Range(100 + from, 100 + to, wxString());
            range->SetIndexFrom(from);
            range->SetIndexTo(to);
        }
        auto* parameter = new Parameter(send, position, name, range, Parameter::RANGE_SIGN_NONE, nullptr, nullptr);
        parameter->SetId(100 + position);
        for (size_t i = 0; i < values.size(); ++i)
        {
            const size_t id = 1000 * (position + 1) + i;
            auto* value = new ParameterValue(id, 0, 0.0, int(i), nullptr, values[i].first, values[i].second,
                                             new ClassValue(values[i].first), false, i == 0);
            parameter->GetValues().Add(value);
            parameter->GetValuesIndexs().Add(id, i);
        }
        m_builder.Site()->GetParametersIndexs().Add(100 + position, m_builder.Site()->GetParameters().GetCount());
        m_builder.Site()->GetParameters().Add(parameter);
    }

    SiteBuilder m_builder;
};

} // namespace Dravnel::Test
