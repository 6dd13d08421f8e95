#pragma once

#include "data/ItemDataBase.h"
#include "data/Parameter.h"
#include "data/SearchCriteriaParameters.h"
#include "data/text/SharedText.h"

#include <cstdint>
#include <memory>
#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/string.h>

namespace Dravnel::Core
{

class CatalogItemImages;
class DetailInfo;
class SearchCriteriaParameter;
struct ShortIndexStruct;

/// One classified offer: a row of the CatalogItem table (its id is the item id), what the
/// views derive from it, and its owned parts: pictures, detail, short index row and the
/// extracted parameter values. No lock: one workflow thread builds and fills a record, the
/// user interface works on clones.
class CatalogItem : public ItemDataBase
{
public:
    /// The values that the database layer's state change takes. The stored stateTypeId is
    /// a bit set of read (1) and in the bin (2).
    enum CatalogItemState
    {
        STATE_UNREAD = 0,
        STATE_READ = 1,
        STATE_BIN = 2
    };

    /// The commerce state found on the offer's page.
    enum CatalogCommerceState : int32_t
    {
        COMMERCE_STATE_NORMAL = 0,
        COMMERCE_STATE_SOLD = 1
    };

    /// The VAT indication: the number parsed from the extracted text.
    enum VAT : int32_t
    {
        VAT_NONE = 0
    };

    /// Progress bit of an offer whose processing is under way; never stored.
    static constexpr int PROGRESS_IN_PROCESS = 8;
    /// Progress bits that the stored progress looks at (the site commands name every bit,
    /// `commands/OfferProgress.h`): the detail page was read; a download failed.
    static constexpr int PROGRESS_DETAIL_READ = 2;
    static constexpr int PROGRESS_UNFINISHED = 16;
    /// Progress bit of an offer stored from its detail page without a value whose picture
    /// (a phone number drawn as a picture) could not be fetched: the picture is asked again
    /// alone.
    static constexpr int PROGRESS_PICTURES_LATER = 128;
    /// The stored progress keeps the refused-file starts (`GetRefusedFileStarts`) from this
    /// bit on, above every progress bit; at most `MAX_REFUSED_FILE_STARTS` of them.
    static constexpr int REFUSED_FILE_STARTS_SHIFT = 12;
    static constexpr unsigned MAX_REFUSED_FILE_STARTS = 15;

    /// Texts empty except the image text ";", numbers 0 except currency -1 and price level
    /// 1, loaded, no pictures, detail or index row.
    CatalogItem();
    ~CatalogItem() override;
    CatalogItem(const CatalogItem&) = delete;
    CatalogItem& operator=(const CatalogItem&) = delete;

    CatalogItem* GetCatalogItem() override { return this; }

    /// The data fields in a new record owned by the caller, with no pictures, detail, index
    /// row or parameter values and no manufacture-date display text.
    CatalogItem* Clone() const;
    /// Overwrites the data fields with those of `from`, keeping this record's id, pages,
    /// language and display texts; `dropDetail` also deletes the detail.
    void CopyData(const CatalogItem* from, bool dropDetail);

    /// Takes ownership of `entry` (appended to the parameter values whatever follows) and
    /// stores the extracted `text` in the record and its index row by the parameter's model
    /// type or, without one, its map field. Creates the index row when there is none.
    void AddIndex(SearchCriteriaParameter* entry, const wxString& text);
    /// Deletes the parameter values and forgets the search that found the offer.
    void ClearIndexs();

    /// Removes "(", ")", "-", "/" and " ".
    static void ClearPhone(wxString& number);
    /// The text `AddIndex` keeps as the own value of the parameter value for `text`: the
    /// numbers of a phone, mobile or fax field cleared (`ClearPhone`), any other text as it
    /// is. A value read again compares with the stored one in this form.
    static wxString OwnText(const SearchCriteriaParameter& entry, const wxString& text);
    /// Appends the tokens of `text` separated by any of `delimiters` (an empty token
    /// between two delimiters counts, a trailing one does not).
    static void Split(const wxString& text, const wxString& delimiters, wxArrayString& out);
    /// The option-word mask of a check-box model type: the single bit of the type's bit
    /// position in the 64-bit word; 0 for a type without a bit (position 63). The search
    /// conditions, the duplicate key and its database load all use this mask.
    static int64_t GetOptionMask(Parameter::CarsModelType type);

    size_t GetPageID() const { return m_pageID; }
    void SetPageID(size_t id) { m_pageID = id; }
    size_t GetGlobalPageId() const { return GetDetails().globalPageId; }
    void SetGlobalPageId(size_t id) { EditDetails().globalPageId = id; }
    int GetLangID() const { return GetDetails().langID; }
    void SetLangID(int id) { EditDetails().langID = id; }
    size_t GetContactId() const { return GetDetails().contactId; }
    void SetContactId(size_t id) { EditDetails().contactId = id; }
    /// Bit set: 1 read, 2 in the bin.
    int GetStateTypeId() const { return m_stateTypeId; }
    void SetStateTypeId(int state) { m_stateTypeId = state; }
    int GetProgressStateId() const { return GetDetails().progressStateId; }
    void SetProgressStateId(int progress) { EditDetails().progressStateId = progress; }
    /// The starts (runs) at which a file the offer waits for, a value's picture or its first
    /// photo, was asked and not got; at most `MAX_REFUSED_FILE_STARTS`.
    unsigned GetRefusedFileStarts() const { return GetDetails().refusedFileStarts; }
    void SetRefusedFileStarts(unsigned starts);
    /// Whether an offer of that progress waits for a file the site did not give: a value's
    /// picture (`PROGRESS_PICTURES_LATER`), or a photo after its detail page was read.
    static bool WaitsForRefusedFile(int progress);
    /// The progress as the offer's row stores it: without `PROGRESS_IN_PROCESS` and, while the
    /// offer waits for a refused file, with its refused-file starts above the progress bits
    /// (an older row has none there: no start counted).
    int GetStoredProgress() const;
    /// Sets the progress and the refused-file starts from a stored progress.
    void SetStoredProgress(int stored);
    const wxDateTime& GetDateCreated() const { return m_dateCreated; }
    void SetDateCreated(const wxDateTime& date);
    /// Invalid until processing first starts.
    const wxDateTime& GetRefreshStarted() const { return GetDetails().refreshStarted; }
    void SetRefreshStarted(const wxDateTime& date) { EditDetails().refreshStarted = date; }
    /// Year * 16 + month (month 0 when not given).
    int GetManufactureDate() const { return m_manufactureDate; }
    void SetManufactureDate(int date) { m_manufactureDate = date; }
    int GetLastInspectionDate() const { return GetDetails().lastInspectionDate; }
    void SetLastInspectionDate(int date) { EditDetails().lastInspectionDate = date; }
    /// In the offer's own currency.
    double GetPrice() const { return m_price; }
    void SetPrice(double price);
    /// In watts.
    double GetPower() const { return GetDetails().power; }
    void SetPower(double power) { EditDetails().power = power; }
    /// In kilometres.
    uint64_t GetMileage() const { return m_mileage; }
    void SetMileage(uint64_t mileage) { m_mileage = mileage; }
    /// 800, 801 or 802; -1 until set.
    int GetCurrencyId() const { return m_currencyId; }
    void SetCurrencyId(int id);
    /// Counts the changes the main thread made to any offer's price, currency or creation
    /// time, what a list's price figures are made of: the listed offers are the main
    /// thread's, so a count that did not move since the figures were taken says that no
    /// listed offer changed them meanwhile. Offers made on other threads do not count. Any
    /// thread.
    static uint64_t GetMainThreadFigureChanges();
    const wxString& GetMark() const { return m_mark; }
    void SetMark(const wxString& text) { m_mark = text; }
    const wxString& GetModel() const { return m_model; }
    void SetModel(const wxString& text) { m_model = text; }
    const wxString& GetModelVariant() const { return GetDetails().modelVariant; }
    void SetModelVariant(const wxString& text) { EditDetails().modelVariant = text; }
    const wxString& GetFuelTypeOrGearbox() const { return GetDetails().fuelTypeOrGearbox; }
    void SetFuelTypeOrGearbox(const wxString& text) { EditDetails().fuelTypeOrGearbox = text; }
    VAT GetVAT() const { return GetDetails().vat; }
    void SetVAT(VAT vat) { EditDetails().vat = vat; }
    const wxString& GetColor() const { return GetDetails().color; }
    void SetColor(const wxString& text) { EditDetails().color = text; }
    bool IsMetallic() const { return GetDetails().isMetallic; }
    void SetMetallic(bool metallic) { EditDetails().isMetallic = metallic; }
    const wxString& GetZipCode() const { return m_zipCode; }
    void SetZipCode(const wxString& text) { m_zipCode = text; }
    /// Every cleaned telephone and mobile number, joined by ",".
    const wxString& GetPhone() const { return GetDetails().phone; }
    void SetPhone(const wxString& text) { EditDetails().phone = text; }
    const wxString& GetCategory() const { return m_category; }
    void SetCategory(const wxString& text) { m_category = text; }
    const wxString& GetShortAddress() const { return GetDetails().shortAddress; }
    void SetShortAddress(const wxString& text) { EditDetails().shortAddress = text; }
    CatalogCommerceState GetStateId() const { return m_stateId; }
    void SetStateId(CatalogCommerceState state) { m_stateId = state; }
    const wxString& GetVinCode() const { return GetDetails().vinCode; }
    void SetVinCode(const wxString& text) { EditDetails().vinCode = text; }
    /// Full file name of the list picture.
    const wxString& GetImage() const { return GetDetails().image; }
    void SetImage(const wxString& file) { EditDetails().image = file; }
    /// The picture list's stored text.
    const wxString& GetImages() const { return GetDetails().images; }
    void SetImages(const wxString& text) { EditDetails().images = text; }
    /// The detail's stored text.
    const wxString& GetFullInfo() const { return GetDetails().fullInfo; }
    void SetFullInfo(const wxString& text) { EditDetails().fullInfo = text; }
    const wxString& GetDetailUrls() const { return GetDetails().detailUrls; }
    void SetDetailUrls(const wxString& text) { EditDetails().detailUrls = text; }
    /// Addresses of the large pictures, separated by ";".
    const wxString& GetBigImagesUrls() const { return GetDetails().bigImagesUrls; }
    void SetBigImagesUrls(const wxString& text) { EditDetails().bigImagesUrls = text; }
    /// False when only the list columns were read.
    bool IsLoaded() const { return m_isLoaded; }
    void SetLoaded(bool loaded) { m_isLoaded = loaded; }
    /// 0 below the list's lower price bound, 1 between, 2 above the upper one.
    int GetPriceLevel() const { return m_priceLevel; }
    void SetPriceLevel(int level) { m_priceLevel = level; }
    /// Pages the offer's printed document takes, set by the print screen when it lays the
    /// document out; 0 before. Not stored and not cloned.
    uint64_t GetPrintPages() const { return GetDetails().printPages; }
    void SetPrintPages(uint64_t pages) { EditDetails().printPages = pages; }
    /// The search that found the offer (its parent search when it has one); 0 when none.
    size_t GetSearchCriteriaId() const { return GetDetails().searchCriteriaId; }
    void SetSearchCriteriaId(size_t id) { EditDetails().searchCriteriaId = id; }

    /// Display texts, filled by the unit formatting.
    const wxString& GetManufactureDateText() const { return GetDetails().manufactureDateText; }
    void SetManufactureDateText(const wxString& text) { EditDetails().manufactureDateText = text; }
    const wxString& GetPriceText() const { return GetDetails().priceText; }
    void SetPriceText(const wxString& text) { EditDetails().priceText = text; }
    const wxString& GetPowerText() const { return GetDetails().powerText; }
    void SetPowerText(const wxString& text) { EditDetails().powerText = text; }
    const wxString& GetMileageText() const { return GetDetails().mileageText; }
    void SetMileageText(const wxString& text) { EditDetails().mileageText = text; }

    /// The extracted parameter values; the record owns the entries.
    SearchCriteriaParameters* GetIndexs() { return &EditDetails().indexs; }
    const SearchCriteriaParameters* GetIndexs() const { return &GetDetails().indexs; }
    /// The owned parts, null when absent; the setters take ownership and delete the part
    /// held before.
    CatalogItemImages* GetImageList() const { return m_details ? m_details->imageList.get() : nullptr; }
    void SetImageList(CatalogItemImages* images);
    ShortIndexStruct* GetShortIndex() const { return m_details ? m_details->shortIndex.get() : nullptr; }
    void SetShortIndex(ShortIndexStruct* index);
    DetailInfo* GetDetailInfo() const { return m_details ? m_details->detailInfo.get() : nullptr; }
    void SetDetailInfo(DetailInfo* detail);

private:
    /// What a list row does not read (the fields beside the list columns, the display texts
    /// and the owned parts), made when one of them is first set, so that the many rows of a
    /// list read with the list columns only stay small.
    struct Details
    {
        Details();
        ~Details();
        Details(const Details&) = delete;
        Details& operator=(const Details&) = delete;

        size_t globalPageId = 0;
        size_t contactId = 0;
        int langID = 0;
        int progressStateId = 0;
        unsigned refusedFileStarts = 0;
        wxDateTime refreshStarted;
        int lastInspectionDate = 0;
        VAT vat = VAT_NONE;
        double power = 0.0;
        bool isMetallic = false;
        uint64_t printPages = 0;
        size_t searchCriteriaId = 0;
        std::unique_ptr<CatalogItemImages> imageList;
        SearchCriteriaParameters indexs;
        std::unique_ptr<ShortIndexStruct> shortIndex;
        std::unique_ptr<DetailInfo> detailInfo;
        wxString manufactureDateText;
        wxString priceText;
        wxString powerText;
        wxString mileageText;
        wxString modelVariant;
        wxString fuelTypeOrGearbox;
        wxString color;
        wxString phone;
        wxString shortAddress;
        wxString vinCode;
        wxString image;
        wxString images{";"};
        wxString fullInfo;
        wxString detailUrls;
        wxString bigImagesUrls;
    };

    /// The record's details, or those of a new record when none was set.
    const Details& GetDetails() const { return m_details ? *m_details : NoDetails(); }
    /// The record's details, made on first use.
    Details& EditDetails();
    static const Details& NoDetails();
    /// Copies the fields that Clone and CopyData share.
    void CopyCommonData(const CatalogItem& from);
    void AddModelTypeIndex(SearchCriteriaParameter& entry, const wxString& text);
    void AddMapFieldIndex(SearchCriteriaParameter& entry, const wxString& text);
    void AddVariant(SearchCriteriaParameter& entry, const wxString& text);
    void AddOptionBit(const SearchCriteriaParameter& entry);
    /// The telephone-like map fields: the number's tokens go to the two index members.
    wxString AddNumbers(const wxString& text, wxString& first, wxString& second, bool secondField);

    // A list of a million offers holds a million of these: the numbers are grouped by size,
    // so that no padding comes between them.
    size_t m_pageID = 0;
    wxDateTime m_dateCreated;
    double m_price = 0.0;
    uint64_t m_mileage = 0;
    int m_stateTypeId = 0;
    int m_manufactureDate = 0;
    int m_currencyId = -1;
    CatalogCommerceState m_stateId = COMMERCE_STATE_NORMAL;
    int m_priceLevel = 1;
    bool m_isLoaded = true;
    // Shared with every offer of the same text: a long list holds a pointer each.
    SharedText m_mark;
    SharedText m_model;
    SharedText m_zipCode;
    SharedText m_category;
    std::unique_ptr<Details> m_details; // null until a field of it is set
};

} // namespace Dravnel::Core
