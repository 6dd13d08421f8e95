// Addresses read from pages, made absolute against the page they were read from.

#include "commands/SiteRequest.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{

using namespace Dravnel::Core;

TEST(PageAddress, RelativeAddressesResolveAgainstTheirPage)
{
    struct Case
    {
        const char* page;
        const char* address;
        const char* expected;
        bool logged;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080/offer/7.html", "../x.jpg", "http://127.0.0.1:8080/x.jpg", false},
        {"http://127.0.0.1:8080/offer/7.html", "/media/1.jpg", "http://127.0.0.1:8080/media/1.jpg", false},
        {"http://127.0.0.1:8080/offer/7.html", "big/1.jpg?s=2", "http://127.0.0.1:8080/offer/big/1.jpg?s=2", false},
        {"https://site.example/cars?page=2", "//cdn.example/p/1.jpg", "https://cdn.example/p/1.jpg", false},
        {"http://127.0.0.1:8080/offer/7.html", "http://other.example/a.jpg", "http://other.example/a.jpg", false},
        {"", "http://other.example/a.jpg", "http://other.example/a.jpg", false},
        {"http://127.0.0.1:8080/offer/7.html", "", "", false},
        // Without a page a relative address cannot be made whole: it stays, and is logged.
        {"", "../x.jpg", "../x.jpg", true},
    };
    for (const Case& c : cases)
    {
        Dravnel::Test::LogCapture log;
        EXPECT_EQ(c.expected, ResolveAddress(c.page, c.address)) << c.page << " + " << c.address;
        EXPECT_EQ(c.logged, log.Contains(c.address)) << c.page << " + " << c.address;
    }
}

TEST(PageAddress, ThePageAfterAnUnreadableCatalogPageCountsItsOnePageNumberOn)
{
    struct Case
    {
        const char* address;
        const char* parameters;
        const char* number;
        const char* next; // empty: not known
        const char* nextParameters;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080/cars?page=2", "", "2", "http://127.0.0.1:8080/cars?page=3", ""},
        {"http://127.0.0.1:8080/cars?make=bmw&page=9&fuel=petrol", "", "9",
         "http://127.0.0.1:8080/cars?make=bmw&page=10&fuel=petrol", ""},
        // In the form of a POST, and as a segment of the path.
        {"http://127.0.0.1:8080/cars", "make=bmw&p=4", "4", "http://127.0.0.1:8080/cars", "make=bmw&p=5"},
        {"http://127.0.0.1:8080/cars/page/3/?make=bmw", "", "3", "http://127.0.0.1:8080/cars/page/4/?make=bmw", ""},
        // Not known: no part is the number, more than one is, or the number is none.
        {"http://127.0.0.1:8080/cars?page=2", "", "3", "", ""},
        {"http://127.0.0.1:8080/cars?year=2&page=2", "", "2", "", ""},
        {"http://127.0.0.1:8080/cars?page=2", "", "", "", ""},
        {"http://127.0.0.1:8080/cars?page=x", "", "x", "", ""},
    };
    for (const Case& c : cases)
    {
        Dravnel::Test::LogCapture log;
        wxString next;
        wxString nextParameters;
        wxString number;
        const bool known = FollowingCatalogPage(c.address, c.parameters, c.number, next, nextParameters, number);
        EXPECT_EQ(*c.next != 0, known) << c.address << " " << c.number;
        if (!known)
        {
            EXPECT_TRUE(log.Contains("The catalog page after '" + wxString(c.address) + "' is not known"));
            continue;
        }
        EXPECT_EQ(c.next, next);
        EXPECT_EQ(c.nextParameters, nextParameters);
        EXPECT_EQ(wxString::Format("%ld", std::stol(c.number) + 1), number);
    }
}

} // namespace
