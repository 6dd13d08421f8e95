#pragma once

namespace Dravnel::Core
{

/// One row of the built-in country table.
struct CountryPhoneCodeInfoItem
{
    /// English name, translated when the table is built.
    const char* name;
    /// Two-letter ISO code, upper case.
    const char* iso2;
    /// Three-letter ISO code, upper case.
    const char* iso3;
    /// International dialling code without "+".
    int phoneCode;
    /// Extended regular expression (case-sensitive) of the national part of a mobile number.
    const char* mobilePattern;
};

} // namespace Dravnel::Core
