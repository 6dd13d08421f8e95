#pragma once

#include <wx/datetime.h>
#include <wx/variant.h>

/// Variant data of type "date": a calendar date without a time of day.
/// Its text form is "Invalid" or the date alone in the locale's "%x" form.
class wxVariantDataDate : public wxVariantData
{
public:
    wxVariantDataDate() = default;
    explicit wxVariantDataDate(const wxDateTime& value) : m_value(value) {}

    /// Compares instants: two times of the same day are different values.
    bool Eq(wxVariantData& data) const override;
    bool Write(std::ostream& str) const override;
    bool Write(wxString& str) const override;
    /// Stream reading is not supported: always false.
    bool Read(std::istream& str) override;
    /// "Invalid", or a date that the free-form parser reads whole (midnight, local time).
    bool Read(wxString& str) override;
    wxString GetType() const override { return "date"; }
    wxVariantData* Clone() const override { return new wxVariantDataDate(m_value); }
    bool GetAsAny(wxAny* any) const override;

    const wxDateTime& GetValue() const { return m_value; }
    void SetValue(const wxDateTime& value) { m_value = value; }

    static wxVariantData* VariantDataFactory(const wxAny& any);

private:
    wxDateTime m_value;
};
