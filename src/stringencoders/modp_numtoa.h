#pragma once

#include <cstdint>

/// Decimal text of numbers, independent of the C library's locale: the decimal point is
/// always ".", there are no group separators. The exact text is part of stored keys and
/// SQL, so the rounding rules are part of the stored format. Each function writes a
/// NUL-terminated text into a buffer the caller owns.
extern "C"
{
    /// Signed decimal; `buf` holds at least 12 bytes.
    void modp_itoa10(int32_t value, char* buf);
    /// Unsigned decimal; `buf` holds at least 11 bytes.
    void modp_uitoa10(uint32_t value, char* buf);
    /// Fixed point with exactly `precision` (clamped to 0..9) fraction digits; magnitudes
    /// above 2147483647 in the exponent form "d.dddddde+XX"; "nan" for not-a-number.
    /// `buf` holds at least 22 bytes.
    void modp_dtoa(double value, char* buf, int precision);
    /// As modp_dtoa, but trailing fraction zeros and a bare point are dropped.
    void modp_dtoa2(double value, char* buf, int precision);
}
