#pragma once

#include "data/ArraySortedSizeT.h"
#include "data/Clonable.h"

#include <cstdint>
#include <memory>
#include <wx/datetime.h>
#include <wx/string.h>
#include <wx/variant.h>

namespace Dravnel::Core
{

class ParserScript;

/// The typed constant of the data model: a tagged value with text conversions.
/// Not copyable: Clone makes a copy.
class ClassValue
{
public:
    /// The numbers travel in site definitions.
    enum ValueType
    {
        TYPE_UNKNOWN = 0,
        TYPE_INT = 1,
        TYPE_LONG = 2,
        TYPE_DOUBLE = 3,
        TYPE_STRING = 4,
        TYPE_BOOL = 5,
        TYPE_NONE = 6,
        TYPE_DATETIME = 7,
        /// Month and year packed as year * 16 + month (month 0 for a year alone).
        TYPE_SHORTDATE = 8,
        TYPE_PARSERSCRIPT = 9,
        TYPE_IDS = 10,
        TYPE_IDS2 = 11,
        TYPE_OBJECT = 12
    };

    /// The empty value of a type: 0, 0.0, empty text, false, or the current local time.
    explicit ClassValue(ValueType type);
    explicit ClassValue(const wxString& text);
    /// A new text value that takes the text over, leaving it empty: a page is not copied.
    static ClassValue* TakingText(wxString& text);
    explicit ClassValue(int value);
    explicit ClassValue(long value);
    /// Stored as the same 64 bits, type long.
    explicit ClassValue(unsigned long value);
    explicit ClassValue(double value);
    explicit ClassValue(bool value);
    explicit ClassValue(const wxDateTime& value);
    /// Takes ownership of the script.
    explicit ClassValue(ParserScript* script);
    ClassValue(const char*) = delete; // would silently become a bool
    ~ClassValue();
    ClassValue(const ClassValue&) = delete;
    ClassValue& operator=(const ClassValue&) = delete;

    ValueType GetType() const { return m_type; }
    /// The script or null; shared by the value and its clones.
    ParserScript* GetParserScript() const { return m_script.get(); }
    /// The sorted id list or null.
    ArraySortedSizeT* GetIds() const { return m_ids.get(); }
    Clonable* GetObject() const { return m_object.get(); }

    /// Contents by type: int and short date, long, double, bool, text, date-time.
    int GetInt() const { return m_value.intValue; }
    int64_t GetLong() const { return m_value.longValue; }
    double GetDouble() const { return m_value.doubleValue; }
    bool GetBool() const { return m_value.boolValue; }
    const wxString& GetText() const { return m_text; }
    const wxDateTime& GetDateTime() const { return m_dateTime; }

    void SetString(const wxString& text);
    /// The value becomes an object value and owns the object.
    void SetObject(Clonable* object);
    void SetDateTime(const wxDateTime& value);
    /// Takes the type and the scalar, text or date-time content of another value; script,
    /// ids and object stay as they are.
    void SetValue(const ClassValue* other);
    /// Attaches an id list (types 10 and 11), taking ownership.
    void SetIds(ArraySortedSizeT* ids);

    wxString GetString() const;
    wxVariant GetVariant() const;
    /// Converts a string value in place; false (nothing changed) when the value is not a
    /// string or its text does not parse for the target.
    bool TryConvert(ValueType target);
    /// A new value of the same type, owned by the caller. The parser script is shared.
    ClassValue* Clone() const;

    static wxString GetStringByShortDate(int packed);
    static wxString GetStringByShortDate(int packed, int& month, int& year);
    static int GetShortDateByString(const wxString& text);
    static int GetShortDateByString(const wxString& text, int& month, int& year);

    /// "USD", "EUR", "RUB" for 800, 801, 802; empty otherwise.
    static wxString GetISOCurrency(int currency);
    /// The currency sign of 800, 801, 802; empty otherwise.
    static wxString GetCurrency(int currency);
    /// The id of an ISO code (exact case); any other text gives 800 and logs an error.
    static int GetCurrency(const wxString& isoCode);

private:
    union Value
    {
        int intValue;
        int64_t longValue;
        double doubleValue;
        bool boolValue;
    };

    Value m_value;
    wxDateTime m_dateTime;
    wxString m_text;
    ValueType m_type;
    std::shared_ptr<ParserScript> m_script;
    std::unique_ptr<ArraySortedSizeT> m_ids;
    std::unique_ptr<Clonable> m_object;
};

} // namespace Dravnel::Core
