#pragma once

#include "data/ClassValue.h"

#include <cstdint>
#include <string_view>
#include <wx/strconv.h>
#include <wx/string.h>

namespace Dravnel::Core
{

class ArraySizeT;
class WebSite;

/// Reader of the site-definition text that the content service sends.
///
/// The text is zero-terminated bytes; elements are "<name>" content "</name>", and inside
/// them the values stand one after the other as fields, each ended by the byte 0x0B.
/// Strict and positional: the first thing that is not where it must be rejects the element
/// and, up the chain, the whole definition; each failing level logs one error line,
/// innermost first. Every helper stops at the terminating zero byte, so a truncated or
/// damaged text can make a reading fail but never read past its end.
///
/// One reader object serves one batch of definitions on one thread (the main thread). It
/// owns nothing it builds: every result goes to the caller.
class Handlers
{
public:
    /// The byte that ends every field.
    static constexpr char FieldEnd = '\x0B';

    Handlers();
    Handlers(const Handlers&) = delete;
    Handlers& operator=(const Handlers&) = delete;

    /// The site whose definition is being read, or null; not owned.
    WebSite* GetCurrentSite() const { return m_currentSite; }
    /// The last site of type 0 this reader has read, or null; not owned.
    WebSite* GetGlobalSite() const { return m_globalSite; }

    /// Finds the element `name` exactly at *position: "<name>" must stand there and
    /// "</name>" somewhere after it. Returns the content's start, sets length to its bytes
    /// and moves *position past the closing tag. When the element is absent returns null
    /// and leaves *position and length as they were; at the end of the text (or a null
    /// position) also returns null and sets length to 0.
    static const char* GetTextFromTAGStepByStep(const char* name, const char** position, int& length);
    /// The plain opening-tag test: data + tagLength when data begins with the tagLength
    /// bytes of tag, else null (also for null data and at the end of the text).
    static const char* GetTextFromTAGStepByStep(const char* tag, unsigned long tagLength, const char* data);

    /// Field readers. Each reads the field at *position and moves *position past its end
    /// byte; a field that the end of the text cuts short ends there, and *position stays
    /// at the terminating zero.
    /// The field's bytes without its end byte.
    static std::string_view ReadField(const char** position);
    /// An unsigned number: leading decimal digits, an empty field is 0; saturates.
    static uint64_t ReadUnsigned(const char** position);
    /// A number as atoi reads it within the field; saturates at the 32-bit range.
    static int ReadNumber(const char** position);
    /// True exactly when the field is the single byte "1".
    static bool ReadFlag(const char** position);
    /// A UTF-8 text; a field that is not UTF-8 gives the empty text.
    wxString ReadText(const char** position) const;
    /// A single-byte text, converted by the current locale's multibyte conversion.
    static wxString ReadNarrowText(const char** position);
    /// A decimal in C notation, whatever the user's locale; `fallback` when the field does
    /// not begin with a finite number.
    static double ReadDecimal(const char** position, double fallback);
    /// Moves past count bytes without looking at them, never past the terminating zero.
    static const char* StepOver(const char* position, size_t count);

    /// The same conversions on bytes already cut out of the text.
    static uint64_t ToUnsigned(std::string_view bytes);
    static int ToNumber(std::string_view bytes);
    /// As atol reads it; saturates at the 64-bit range.
    static int64_t ToLong(std::string_view bytes);
    static double ToDecimal(std::string_view bytes, double fallback);
    wxString ToText(std::string_view bytes) const;

    /// Reads a typed value at text: the type field (a number) and the value field. Sets
    /// length to the bytes used, both end bytes included. Null only when CreateClassValue
    /// gives null. Owned by the caller.
    ClassValue* GetValue(const char* text, int& length, bool upperCase) const;
    /// The value of `type` from length bytes of value text; string values are turned to
    /// upper case when asked. Null (logged "Invalid RenderScript!") for a parser script
    /// that is empty or rejected. Owned by the caller.
    ClassValue* CreateClassValue(const char* text, ClassValue::ValueType type, int length, bool upperCase) const;
    /// The ValueType a written type number stands for: every number that is not one of
    /// the types read specially (1, 2, 3, 5, 7 to 11) reads as a string.
    static ClassValue::ValueType ToValueType(int written);
    /// Appends the ids of a comma-separated list in written order (an empty part is 0);
    /// nothing for length 0.
    static void StrToArraySize_t(const char* text, unsigned long length, ArraySizeT& ids);

private:
    ClassValue* CreateDateTime(std::string_view bytes) const;
    static ClassValue* CreateIds(std::string_view bytes, ClassValue::ValueType type);
    static ClassValue* CreateParserScript(std::string_view bytes);

    WebSite* m_currentSite; // not owned
    WebSite* m_globalSite;  // not owned
    wxMBConvUTF8 m_converter;
};

} // namespace Dravnel::Core
