#pragma once

#include <wx/string.h>

namespace Dravnel::Configuration
{

class FieldInfo;

/// The account profile of settings class "Authentication", as the content service reports
/// it after a login. One instance per process; the settings store must be filled before the
/// first GetInstance() and outlive the instance. Values are read and changed in place, so no
/// listener is asked. Main thread only.
class UserConfig
{
public:
    static UserConfig* GetInstance();
    static void Free();
    ~UserConfig();
    UserConfig(const UserConfig&) = delete;
    UserConfig& operator=(const UserConfig&) = delete;

    long GetCompanyType() const;
    void SetCompanyType(long type);
    wxString GetName() const;
    void SetName(const wxString& name);
    wxString GetCompanyName() const;
    void SetCompanyName(const wxString& name);
    wxString GetEmail() const;
    void SetEmail(const wxString& email);
    wxString GetCountry() const;
    void SetCountry(const wxString& country);
    wxString GetCity() const;
    void SetCity(const wxString& city);
    wxString GetZipCode() const;
    void SetZipCode(const wxString& zipCode);
    wxString GetAddress() const;
    void SetAddress(const wxString& address);
    wxString GetPhone() const;
    void SetPhone(const wxString& phone);
    /// The user's location: entry 1 of "Location", empty when the list is shorter.
    wxString GetLocation() const;
    /// Makes "Location" read [link, location].
    void SetLocation(const wxString& location, const wxString& link);

    /// Forgets the profile, as for no account: every text and the location empty, company
    /// type 0.
    void Clear();
    /// True for the fields of the profile.
    bool Holds(const FieldInfo* field) const;

private:
    UserConfig();

    // Fields of class "Authentication", not owned; null only when the store lacks one.
    FieldInfo* m_companyType;
    FieldInfo* m_name;
    FieldInfo* m_companyName;
    FieldInfo* m_email;
    FieldInfo* m_country;
    FieldInfo* m_city;
    FieldInfo* m_zipCode;
    FieldInfo* m_address;
    FieldInfo* m_phone;
    FieldInfo* m_location;

    static UserConfig* m_instance;
};

} // namespace Dravnel::Configuration
