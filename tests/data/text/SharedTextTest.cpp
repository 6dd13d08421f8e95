#include "data/text/SharedText.h"

#include "data/CatalogItem.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace Dravnel::Test
{

// A listed offer held its make, model, postal code and category as strings of its own: a
// million offers of a few makes held a million copies of each.
TEST(SharedTextTest, OffersOfTheSameTextShareOneCopyAndKeepTheirOwnValue)
{
    Core::CatalogItem first;
    Core::CatalogItem second;
    first.SetMark("Skoda");
    second.SetMark(wxString("Skoda"));
    first.SetZipCode("10115");
    second.SetZipCode("10115");
    EXPECT_EQ(&first.GetMark(), &second.GetMark());
    EXPECT_EQ(&first.GetZipCode(), &second.GetZipCode());

    second.SetMark("Audi");
    EXPECT_EQ("Skoda", first.GetMark());
    EXPECT_EQ("Audi", second.GetMark());
    EXPECT_TRUE(first.GetModel().empty());
    std::unique_ptr<Core::CatalogItem> clone(first.Clone());
    EXPECT_EQ(&first.GetMark(), &clone->GetMark());
}

// Lists are read and offers stored on worker threads: each finds the same copy of a text.
TEST(SharedTextTest, ThreadsSettingTheSameTextsFindTheSameCopies)
{
    constexpr int Threads = 4;
    constexpr int Texts = 2003; // a prime: each order below takes every text
    // found[thread][n]: the copy the thread found for "model n"; each thread takes the texts in
    // another order.
    std::vector<std::vector<const wxString*>> found(Threads, std::vector<const wxString*>(Texts));
    std::vector<std::thread> workers;
    for (int t = 0; t < Threads; ++t)
        workers.emplace_back(
            [t, &found]
            {
                for (int i = 0; i < Texts; ++i)
                {
                    const int n = (i * (2 * t + 1)) % Texts;
                    found[t][static_cast<size_t>(n)] = &Core::SharedText(wxString::Format("model %d", n)).Get();
                }
            });
    for (std::thread& worker : workers)
        worker.join();
    for (size_t n = 0; n < static_cast<size_t>(Texts); ++n)
    {
        EXPECT_EQ(wxString::Format("model %zu", n), *found[0][n]);
        for (int t = 1; t < Threads; ++t)
            EXPECT_EQ(found[0][n], found[t][n]) << n;
    }
}

} // namespace Dravnel::Test
