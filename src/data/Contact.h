#pragma once

#include "data/ItemDataBase.h"

#include <wx/datetime.h>
#include <wx/string.h>

namespace Dravnel::Core
{

class CatalogItem;

/// A seller's contact: one row of the Contact table (id is its ROWID, 0 until stored).
/// Used on the main thread only.
class Contact : public ItemDataBase
{
public:
    /// Numbers of the contact_typeID column; the database layer reads 2 as "every type".
    enum Type
    {
        CONTACT_DEALER = 0,
        CONTACT_PRIVATE = 1,
        CONTACT_NOT_SET = 2
    };

    /// Id 0, invalid insertion date, rating 0, texts empty, no source offer.
    explicit Contact(Type type = CONTACT_NOT_SET);
    Contact(Type type, const wxString& name);

    Contact* GetContact() override { return this; }

    /// A copy owned by the caller: everything but the source offer.
    Contact* Clone() const;
    /// Takes name, information, rating and the texts from the country name to icq of
    /// `from`; id, type, insertion date, logo address and source offer stay.
    void CopyData(const Contact* from);

    /// The non-empty phone1, phone2, mobile1, mobile2 joined with ","; empty for null.
    static wxString GetAllPhone(const Contact* contact);
    /// True when `a` shares a means of contact with `b`: one of a's numbers, its web
    /// address, e-mail or Skype name is found among b's. Not symmetric.
    static bool Compare(const Contact* a, const Contact* b);

    Type GetType() const { return m_type; }
    void SetType(Type type) { m_type = type; }
    const wxDateTime& GetDateInsert() const { return m_dateInsert; }
    void SetDateInsert(const wxDateTime& date) { m_dateInsert = date; }
    const wxString& GetName() const { return m_name; }
    void SetName(const wxString& name) { m_name = name; }
    const wxString& GetInformation() const { return m_information; }
    void SetInformation(const wxString& information) { m_information = information; }
    short GetRating() const { return m_rating; }
    void SetRating(short rating) { m_rating = rating; }
    /// The country's name in the user's language (no column; filled by the loader).
    const wxString& GetCountryName() const { return m_countryName; }
    void SetCountryName(const wxString& name) { m_countryName = name; }
    /// Two-letter ISO code.
    const wxString& GetCountry() const { return m_country; }
    void SetCountry(const wxString& country) { m_country = country; }
    const wxString& GetState() const { return m_state; }
    void SetState(const wxString& state) { m_state = state; }
    const wxString& GetZipCode() const { return m_zipCode; }
    void SetZipCode(const wxString& zipCode) { m_zipCode = zipCode; }
    const wxString& GetCity() const { return m_city; }
    void SetCity(const wxString& city) { m_city = city; }
    const wxString& GetStreet() const { return m_street; }
    void SetStreet(const wxString& street) { m_street = street; }
    const wxString& GetAddress() const { return m_address; }
    void SetAddress(const wxString& address) { m_address = address; }
    const wxString& GetPhone1() const { return m_phone1; }
    void SetPhone1(const wxString& phone) { m_phone1 = phone; }
    const wxString& GetPhone2() const { return m_phone2; }
    void SetPhone2(const wxString& phone) { m_phone2 = phone; }
    const wxString& GetMobile1() const { return m_mobile1; }
    void SetMobile1(const wxString& mobile) { m_mobile1 = mobile; }
    const wxString& GetMobile2() const { return m_mobile2; }
    void SetMobile2(const wxString& mobile) { m_mobile2 = mobile; }
    const wxString& GetFax1() const { return m_fax1; }
    void SetFax1(const wxString& fax) { m_fax1 = fax; }
    const wxString& GetFax2() const { return m_fax2; }
    void SetFax2(const wxString& fax) { m_fax2 = fax; }
    const wxString& GetUrl() const { return m_url; }
    void SetUrl(const wxString& url) { m_url = url; }
    const wxString& GetMail() const { return m_mail; }
    void SetMail(const wxString& mail) { m_mail = mail; }
    const wxString& GetSkype() const { return m_skype; }
    void SetSkype(const wxString& skype) { m_skype = skype; }
    const wxString& GetAol() const { return m_aol; }
    void SetAol(const wxString& aol) { m_aol = aol; }
    const wxString& GetMsn() const { return m_msn; }
    void SetMsn(const wxString& msn) { m_msn = msn; }
    const wxString& GetIcq() const { return m_icq; }
    void SetIcq(const wxString& icq) { m_icq = icq; }
    /// Web address of the seller's logo picture (no column).
    const wxString& GetLogoAddress() const { return m_logoAddress; }
    void SetLogoAddress(const wxString& address) { m_logoAddress = address; }
    /// The offer this contact was made from; not owned, may be null.
    CatalogItem* GetSourceCatalogItem() const { return m_sourceItem; }
    void SetSourceCatalogItem(CatalogItem* item) { m_sourceItem = item; }

private:
    /// Copies the texts from the country name to icq.
    void CopyTexts(const Contact& from);

    Type m_type;
    wxDateTime m_dateInsert;
    wxString m_name;
    wxString m_information;
    short m_rating = 0;
    wxString m_countryName;
    wxString m_country;
    wxString m_state;
    wxString m_zipCode;
    wxString m_city;
    wxString m_street;
    wxString m_address;
    wxString m_phone1;
    wxString m_phone2;
    wxString m_mobile1;
    wxString m_mobile2;
    wxString m_fax1;
    wxString m_fax2;
    wxString m_url;
    wxString m_mail;
    wxString m_skype;
    wxString m_aol;
    wxString m_msn;
    wxString m_icq;
    wxString m_logoAddress;
    CatalogItem* m_sourceItem = nullptr; // not owned
};

} // namespace Dravnel::Core
