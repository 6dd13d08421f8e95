/*
 * Gives typed access to the fields of one settings class without copying their values. The
 * constructor looks the fields up once by name, and the getters and setters then work on the
 * variants inside them, so a change is in the store at once. A field that was not found stays a
 * null pointer: reading it gives an empty text or 0, and writing it does nothing.
 */
#include "configuration/UserConfig.h"

#include "configuration/Settings.h"

namespace Dravnel::Configuration
{

namespace
{

const wxString className = "Authentication";

// The assertion reports a missing field in debug builds only; in release builds the null goes on
// to the callers, which is why they test for it.
FieldInfo* Lookup(const wxString& fieldName)
{
    FieldInfo* field = Settings::GetInstance()->GetField(className, fieldName);
    wxASSERT_MSG(field, "the built-in default settings hold every account field");
    return field;
}

wxString Text(FieldInfo* field) { return field ? field->GetValue().GetString() : wxString(); }

// Assigning a text makes the variant a string, whatever type it held before.
void SetText(FieldInfo* field, const wxString& text)
{
    if (field)
        field->GetValue() = text;
}

} // namespace

UserConfig* UserConfig::m_instance = nullptr;

UserConfig* UserConfig::GetInstance()
{
    if (!m_instance)
        m_instance = new UserConfig();
    return m_instance;
}

// The destructor resets m_instance, so a later GetInstance() makes a new object and looks the
// fields up again. Without an instance this does nothing.
void UserConfig::Free() { delete m_instance; }

// The names must match the keys of the store letter for letter. The pointers are not refreshed
// later: emptying the store or replacing this class in it would leave them dangling, so Free() has
// to come first.
UserConfig::UserConfig()
    : m_companyType(Lookup("CompanyType")), m_name(Lookup("NameValue")), m_companyName(Lookup("CompamyNameValue")),
      m_email(Lookup("EmailValue")), m_country(Lookup("CountryValue")), m_city(Lookup("CityValue")),
      m_zipCode(Lookup("ZipCodeValue")), m_address(Lookup("AddressValue")), m_phone(Lookup("PhoneValue")),
      m_location(Lookup("Location"))
{
}

UserConfig::~UserConfig()
{
    if (m_instance == this)
        m_instance = nullptr;
}

long UserConfig::GetCompanyType() const { return m_companyType ? m_companyType->GetValue().GetLong() : 0; }

void UserConfig::SetCompanyType(long type)
{
    if (m_companyType)
        m_companyType->GetValue() = type;
}

wxString UserConfig::GetName() const { return Text(m_name); }
void UserConfig::SetName(const wxString& name) { SetText(m_name, name); }
wxString UserConfig::GetCompanyName() const { return Text(m_companyName); }
void UserConfig::SetCompanyName(const wxString& name) { SetText(m_companyName, name); }
wxString UserConfig::GetEmail() const { return Text(m_email); }
void UserConfig::SetEmail(const wxString& email) { SetText(m_email, email); }
wxString UserConfig::GetCountry() const { return Text(m_country); }
void UserConfig::SetCountry(const wxString& country) { SetText(m_country, country); }
wxString UserConfig::GetCity() const { return Text(m_city); }
void UserConfig::SetCity(const wxString& city) { SetText(m_city, city); }
wxString UserConfig::GetZipCode() const { return Text(m_zipCode); }
void UserConfig::SetZipCode(const wxString& zipCode) { SetText(m_zipCode, zipCode); }
wxString UserConfig::GetAddress() const { return Text(m_address); }
void UserConfig::SetAddress(const wxString& address) { SetText(m_address, address); }
wxString UserConfig::GetPhone() const { return Text(m_phone); }
void UserConfig::SetPhone(const wxString& phone) { SetText(m_phone, phone); }

wxString UserConfig::GetLocation() const
{
    if (!m_location)
        return wxString();
    const wxVariant& value = m_location->GetValue();
    // The type is tested first because GetCount() is meant for lists only.
    if (value.GetType() != "list" || value.GetCount() < 2)
        return wxString();
    return value[1].GetString();
}

void UserConfig::SetLocation(const wxString& location, const wxString& link)
{
    if (!m_location)
        return;
    wxVariant& value = m_location->GetValue();
    // Append() needs a variant of type list. An existing list is emptied, and a value of another
    // type becomes an empty list, so the result has exactly two entries and the location ends up
    // at index 1, where GetLocation() reads it.
    if (value.GetType() == "list")
        value.ClearList();
    else
        value.NullList();
    value.Append(wxVariant(link));
    value.Append(wxVariant(location));
}

void UserConfig::Clear()
{
    SetCompanyType(0);
    for (FieldInfo* field : {m_name, m_companyName, m_email, m_country, m_city, m_zipCode, m_address, m_phone})
        SetText(field, wxString());
    SetLocation(wxString(), wxString());
}

// Compares addresses, not names or values. Null members are skipped, so a null argument gives
// false even when the store lacks a field.
bool UserConfig::Holds(const FieldInfo* field) const
{
    for (const FieldInfo* own :
         {m_companyType, m_name, m_companyName, m_email, m_country, m_city, m_zipCode, m_address, m_phone, m_location})
        if (own && own == field)
            return true;
    return false;
}

} // namespace Dravnel::Configuration
