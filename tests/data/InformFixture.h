#pragma once

// Shared pieces of the found-offer sink tests: a recording tool-tip sink and a fixture that
// gives each test a fresh sink and makes batches of offers for a small site's request.

#include "SiteBuilder.h"
#include "data/ArrayCatalogs.h"
#include "data/CatalogItem.h"
#include "data/CatalogItemsInformation.h"
#include "data/IInformer.h"
#include "data/IToolTipSink.h"
#include "data/Inform.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <mutex>
#include <vector>

namespace Dravnel::Test
{

/// Records every tool-tip text line it is given.
class RecordingToolTip : public IToolTipSink
{
public:
    void SetToolTip(const wxString& text, const wxString& title) override
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_texts.push_back(text);
        m_titles.push_back(title);
    }
    std::vector<wxString> Texts()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_texts;
    }
    wxString Last()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_texts.empty() ? wxString() : m_texts.back();
    }
    std::vector<wxString> Titles()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_titles;
    }

private:
    std::mutex m_mutex;
    std::vector<wxString> m_texts;
    std::vector<wxString> m_titles;
};

/// Counts the wake-ups and does nothing else, so the queue keeps its flags.
class CountingInformer : public IInformer
{
public:
    explicit CountingInformer(int* calls) : m_calls(calls) {}
    void ShowInformer() override { ++*m_calls; }

private:
    int* m_calls; // not owned
};

/// A batch of new offers with the given ids for a request of the test site; the caller owns
/// the record, its criteria, list and offers.
inline CatalogItemsInformation* MakeBatch(const TestSites& sites, std::initializer_list<size_t> ids)
{
    auto* items = new ArrayCatalogs();
    for (size_t id : ids)
    {
        auto* offer = new CatalogItem();
        offer->SetId(id);
        offer->SetMark("AUDI");
        items->Add(offer);
    }
    return new CatalogItemsInformation(SiteBuilder::MakeCriteria(sites.page, 7, "Audi"), items);
}

class InformFixture : public testing::Test
{
protected:
    InformFixture() : inform(Inform::GetInstance()) { inform->SetToolTipSink(&toolTip); }
    ~InformFixture() override { delete Inform::GetInstance(); }

    CatalogItemsInformation* Batch(std::initializer_list<size_t> ids) { return MakeBatch(sites, ids); }

    TestSites sites;
    RecordingToolTip toolTip;
    Inform* inform;
};

} // namespace Dravnel::Test
