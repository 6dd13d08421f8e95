#include "stringencoders/modp_numtoa.h"

#include <charconv>
#include <cmath>

namespace
{

const double kPow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
const double kThresholdMax = 2147483647.0;

/// Reverses the characters from begin to end, both included.
void strreverse(char* begin, char* end)
{
    while (end > begin)
    {
        const char aux = *end;
        *end-- = *begin;
        *begin++ = aux;
    }
}

/// The C "%e" form (six fraction digits, at least two exponent digits), written without the
/// locale: "%e" of the C library would take the locale's decimal point, and this text ends up
/// in stored keys and SQL.
void WriteExponent(double value, char* buf)
{
    const std::to_chars_result result = std::to_chars(buf, buf + 21, value, std::chars_format::scientific, 6);
    *result.ptr = '\0';
}

bool WriteSpecial(double value, char* buf)
{
    if (std::isnan(value))
    {
        buf[0] = 'n', buf[1] = 'a', buf[2] = 'n', buf[3] = '\0';
        return true;
    }
    if (std::fabs(value) > kThresholdMax)
    {
        WriteExponent(value, buf);
        return true;
    }
    return false;
}

/// Whole part, rounded fraction and sign of a value whose magnitude is at most
/// 2147483647; the rounding of the fraction follows the published function.
struct Parts
{
    uint32_t whole;
    uint32_t frac;
    bool negative;
    double magnitude;
};

Parts Split(double value, int& precision)
{
    precision = precision < 0 ? 0 : (precision > 9 ? 9 : precision);
    Parts parts{};
    parts.negative = value < 0;
    parts.magnitude = parts.negative ? -value : value;
    parts.whole = static_cast<uint32_t>(parts.magnitude);
    const double scaled = (parts.magnitude - parts.whole) * kPow10[precision];
    parts.frac = static_cast<uint32_t>(scaled);
    const double diff = scaled - parts.frac;
    if (diff > 0.5)
    {
        ++parts.frac;
        if (parts.frac >= kPow10[precision])
        {
            parts.frac = 0;
            ++parts.whole;
        }
    }
    else if (diff == 0.5 && (parts.frac == 0 || (parts.frac & 1)))
    {
        ++parts.frac;
    }
    if (precision == 0)
    {
        const double rest = parts.magnitude - static_cast<uint32_t>(parts.magnitude);
        parts.whole = static_cast<uint32_t>(parts.magnitude);
        if (rest > 0.5 || (rest == 0.5 && (parts.whole & 1)))
            ++parts.whole;
    }
    return parts;
}

/// Writes the whole part and the sign after the reversed fraction, then reverses all.
void Finish(const Parts& parts, char* buf, char* wstr)
{
    uint32_t whole = parts.whole;
    do
        *wstr++ = static_cast<char>('0' + whole % 10);
    while (whole /= 10);
    if (parts.negative)
        *wstr++ = '-';
    *wstr = '\0';
    strreverse(buf, wstr - 1);
}

void WriteFraction(uint32_t frac, int count, char*& wstr)
{
    do
    {
        --count;
        *wstr++ = static_cast<char>('0' + frac % 10);
    } while (frac /= 10);
    while (count-- > 0)
        *wstr++ = '0';
    *wstr++ = '.';
}

} // namespace

extern "C"
{

    void modp_itoa10(int32_t value, char* buf)
    {
        char* wstr = buf;
        uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
        do
            *wstr++ = static_cast<char>('0' + magnitude % 10);
        while (magnitude /= 10);
        if (value < 0)
            *wstr++ = '-';
        *wstr = '\0';
        strreverse(buf, wstr - 1);
    }

    void modp_uitoa10(uint32_t value, char* buf)
    {
        char* wstr = buf;
        do
            *wstr++ = static_cast<char>('0' + value % 10);
        while (value /= 10);
        *wstr = '\0';
        strreverse(buf, wstr - 1);
    }

    void modp_dtoa(double value, char* buf, int precision)
    {
        if (WriteSpecial(value, buf))
            return;
        const Parts parts = Split(value, precision);
        char* wstr = buf;
        if (precision > 0)
            WriteFraction(parts.frac, precision, wstr);
        Finish(parts, buf, wstr);
    }

    void modp_dtoa2(double value, char* buf, int precision)
    {
        if (WriteSpecial(value, buf))
            return;
        const Parts parts = Split(value, precision);
        char* wstr = buf;
        if (precision > 0 && parts.frac != 0)
        {
            uint32_t frac = parts.frac;
            int count = precision;
            while (frac % 10 == 0)
            {
                --count;
                frac /= 10;
            }
            WriteFraction(frac, count, wstr);
        }
        Finish(parts, buf, wstr);
    }
}
