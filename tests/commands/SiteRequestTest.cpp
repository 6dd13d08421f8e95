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

} // namespace
