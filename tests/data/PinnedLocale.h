#pragma once

// Display texts of numbers follow the interface locale; tests that check them pin one.

#include <gtest/gtest.h>
#include <memory>
#include <wx/intl.h>

namespace Dravnel::Test
{

/// Sets the program's locale (C library and wx) for its lifetime, restoring the previous
/// one afterwards; fails the test when the locale is not installed.
class PinnedLocale
{
public:
    explicit PinnedLocale(wxLanguage language)
        : m_locale(std::make_unique<wxLocale>(language, wxLOCALE_DONT_LOAD_DEFAULT))
    {
        EXPECT_TRUE(m_locale->IsOk()) << "locale " << m_locale->GetCanonicalName() << " is not installed";
    }

private:
    std::unique_ptr<wxLocale> m_locale;
};

} // namespace Dravnel::Test
