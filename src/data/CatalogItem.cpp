#include "data/CatalogItem.h"

#include "data/CatalogItemImages.h"
#include "data/ClassValue.h"
#include "data/CountryInformation.h"
#include "data/DetailInfo.h"
#include "data/DetailInfoHendler.h"
#include "data/ParameterUI.h"
#include "data/ParameterValue.h"
#include "data/SearchCriteriaParameter.h"
#include "data/ShortIndexStruct.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <wx/log.h>
#include <wx/longlong.h>
#include <wx/thread.h>
#include <wx/tokenzr.h>

namespace Dravnel::Core
{

namespace
{

std::atomic<uint64_t> mainThreadFigureChanges{0};

/// Counts a change of a figure's field made on the main thread.
void NoteFigureChange()
{
    if (wxIsMainThread())
        mainThreadFigureChanges.fetch_add(1, std::memory_order_relaxed);
}

/// Doubles outside the 64-bit range (and NaN) would make the conversion undefined.
int64_t DoubleToLong(double value)
{
    if (!std::isfinite(value) || value <= -9.2e18 || value >= 9.2e18)
        return 0;
    return static_cast<int64_t>(value);
}

/// The leading decimal number of a text, 0 when there is none; out-of-range numbers clamp.
int64_t TextToLong(const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::strtoll(utf8.data(), nullptr, 10);
}

/// An entry's own (converted) value as a whole number; 0 when it holds none. wxVariant's
/// own conversion of a double is unchecked, so doubles are converted here.
int64_t VariantToLong(const wxVariant& variant)
{
    if (variant.IsNull())
        return 0;
    const wxString type = variant.GetType();
    if (type == "double")
        return DoubleToLong(variant.GetDouble());
    if (type == "longlong")
        return variant.GetLongLong().GetValue();
    long value = 0;
    if (variant.Convert(&value))
        return value;
    double real = 0.0;
    return variant.Convert(&real) ? DoubleToLong(real) : 0;
}

/// An entry's own value as a real number; 0 when it holds none, or a page's "nan" or "inf"
/// (which the conversion accepts), as for any other text that is no number.
double VariantToDouble(const wxVariant& variant)
{
    if (variant.IsNull())
        return 0.0;
    if (variant.GetType() == "longlong")
        return variant.GetLongLong().ToDouble();
    double value = 0.0;
    return variant.Convert(&value) && std::isfinite(value) ? value : 0.0;
}

/// The chosen value's typed integer, when it has one of the integer type.
bool GetIntegerValue(const ParameterValue* value, int64_t& out)
{
    if (!value || !value->GetValue() || value->GetValue()->GetType() != ClassValue::TYPE_INT)
        return false;
    out = value->GetValue()->GetInt();
    return true;
}

/// Mark, model, category and colour: the value's id, and its text unless it is the any
/// value; without a value, the extracted text.
template <typename Field>
void SetChosen(const ParameterValue* value, const wxString& text, int64_t* index, Field& field)
{
    if (!value)
    {
        field = text;
        return;
    }
    if (index)
        *index = static_cast<int64_t>(value->GetId());
    if (!value->IsAnyValue())
        field = value->GetText();
}

/// The fuel and the gearbox share one column: a site that gives both keeps both, the fuel
/// first ("Hybrid, Automatic"), rather than the one read last. A text already there (the
/// same value read again) is not added twice.
void AddFuelOrGearbox(wxString& field, const wxString& text, bool fuel)
{
    if (text.empty())
        return;
    for (wxString part : wxSplit(field, ',', '\0'))
        if (part.Trim(true).Trim(false) == text)
            return;
    if (field.empty())
        field = text;
    else
        field = fuel ? text + ", " + field : field + ", " + text;
}

/// Door and seat counts.
int64_t GetCount(const SearchCriteriaParameter& entry, const ParameterValue* value, const wxString& text)
{
    if (!entry.IsNull())
        return VariantToLong(entry);
    int64_t number = 0;
    return GetIntegerValue(value, number) ? number : TextToLong(text);
}

/// The text that goes into a joined field, without the detail text's separators, so that
/// page text cannot shift stored fields wherever the field ends up.
wxString ForJoin(const wxString& text) { return DetailInfoHendler::RemoveSeparators(text); }

/// The entry's own value; its class hides the variant's assignments.
void SetOwnValue(SearchCriteriaParameter& entry, const wxString& text) { entry.wxVariant::operator=(text); }

} // namespace

CatalogItem::Details::Details() = default;

CatalogItem::Details::~Details() = default;

CatalogItem::CatalogItem() = default;

CatalogItem::~CatalogItem() { ClearIndexs(); }

const CatalogItem::Details& CatalogItem::NoDetails()
{
    static const Details none;
    return none;
}

CatalogItem::Details& CatalogItem::EditDetails()
{
    if (!m_details)
        m_details = std::make_unique<Details>();
    return *m_details;
}

void CatalogItem::SetImageList(CatalogItemImages* images)
{
    if (images || m_details)
        EditDetails().imageList.reset(images);
}

void CatalogItem::SetShortIndex(ShortIndexStruct* index)
{
    if (index || m_details)
        EditDetails().shortIndex.reset(index);
}

void CatalogItem::SetDetailInfo(DetailInfo* detail)
{
    if (detail || m_details)
        EditDetails().detailInfo.reset(detail);
}

CatalogItem* CatalogItem::Clone() const
{
    auto* copy = new CatalogItem();
    copy->m_id = m_id;
    copy->m_pageID = m_pageID;
    if (m_details)
    {
        Details& details = copy->EditDetails();
        details.globalPageId = m_details->globalPageId;
        details.langID = m_details->langID;
        details.priceText = m_details->priceText;
        details.powerText = m_details->powerText;
        details.mileageText = m_details->mileageText;
    }
    copy->CopyCommonData(*this);
    return copy;
}

void CatalogItem::CopyData(const CatalogItem* from, bool dropDetail)
{
    if (!from)
        return;
    if (from != this)
        CopyCommonData(*from);
    if (dropDetail)
        SetDetailInfo(nullptr);
}

void CatalogItem::SetRefusedFileStarts(unsigned starts)
{
    EditDetails().refusedFileStarts = std::min(starts, MAX_REFUSED_FILE_STARTS);
}

bool CatalogItem::WaitsForRefusedFile(int progress)
{
    // 512: the detail page was refused for what it is (its size, or a pattern search over its
    // limits), and is read again at a later start (the site commands' `ProgressPageRefused`).
    constexpr int PageRefused = 512;
    return (progress & (PROGRESS_PICTURES_LATER | PageRefused)) != 0 ||
           ((progress & PROGRESS_DETAIL_READ) != 0 && (progress & PROGRESS_UNFINISHED) != 0);
}

int CatalogItem::GetStoredProgress() const
{
    const int progress = GetProgressStateId() & ~PROGRESS_IN_PROCESS & ((1 << REFUSED_FILE_STARTS_SHIFT) - 1);
    // The count goes with the wait: an offer that got its files stores none, and asks a file
    // that fails again later from the start.
    if (!WaitsForRefusedFile(progress))
        return progress;
    return progress | static_cast<int>(GetRefusedFileStarts() << REFUSED_FILE_STARTS_SHIFT);
}

void CatalogItem::SetStoredProgress(int stored)
{
    const int progress = stored & ((1 << REFUSED_FILE_STARTS_SHIFT) - 1);
    SetProgressStateId(progress);
    SetRefusedFileStarts(WaitsForRefusedFile(progress) ? static_cast<unsigned>(stored) >> REFUSED_FILE_STARTS_SHIFT
                                                       : 0);
}

void CatalogItem::CopyCommonData(const CatalogItem& from)
{
    // wxString copies share no buffer with the source here (wx 3.2 keeps its text in a
    // standard string), and the shared texts are never changed, so a clone may be handed to
    // another thread.
    m_stateTypeId = from.m_stateTypeId;
    m_dateCreated = from.m_dateCreated;
    m_manufactureDate = from.m_manufactureDate;
    m_price = from.m_price;
    m_mileage = from.m_mileage;
    m_currencyId = from.m_currencyId;
    m_mark = from.m_mark;
    m_model = from.m_model;
    m_zipCode = from.m_zipCode;
    m_category = from.m_category;
    m_priceLevel = from.m_priceLevel;
    m_stateId = from.m_stateId;
    if (!from.m_details && !m_details)
        return;
    const Details& source = from.GetDetails();
    Details& target = EditDetails();
    target.contactId = source.contactId;
    target.progressStateId = source.progressStateId;
    target.refusedFileStarts = source.refusedFileStarts;
    target.refreshStarted = source.refreshStarted;
    target.lastInspectionDate = source.lastInspectionDate;
    target.power = source.power;
    target.vat = source.vat;
    target.isMetallic = source.isMetallic;
    target.searchCriteriaId = source.searchCriteriaId;
    target.modelVariant = source.modelVariant;
    target.fuelTypeOrGearbox = source.fuelTypeOrGearbox;
    target.color = source.color;
    target.phone = source.phone;
    target.shortAddress = source.shortAddress;
    target.image = source.image;
    target.images = source.images;
    target.fullInfo = source.fullInfo;
    target.detailUrls = source.detailUrls;
    target.bigImagesUrls = source.bigImagesUrls;
    target.vinCode = source.vinCode;
}

void CatalogItem::ClearIndexs()
{
    if (!m_details)
        return;
    for (SearchCriteriaParameter* entry : m_details->indexs)
        delete entry;
    m_details->indexs.Clear();
    m_details->searchCriteriaId = 0;
}

void CatalogItem::ClearPhone(wxString& number)
{
    for (const char* removed : {"(", ")", "-", "/", " "})
        number.Replace(removed, wxEmptyString);
}

wxString CatalogItem::OwnText(const SearchCriteriaParameter& entry, const wxString& text)
{
    const ParameterUI* ui = entry.GetParameter() ? entry.GetParameter()->GetParameterUI() : nullptr;
    switch (ui ? ui->GetMapName() : ParameterUI::MAP_NONE)
    {
    case ParameterUI::MAP_PHONE1:
    case ParameterUI::MAP_PHONE2:
    case ParameterUI::MAP_MOBILE1:
    case ParameterUI::MAP_MOBILE2:
    case ParameterUI::MAP_FAX1:
    case ParameterUI::MAP_FAX2:
    {
        wxString cleaned = ForJoin(text);
        ClearPhone(cleaned);
        return cleaned;
    }
    default:
        return text;
    }
}

void CatalogItem::Split(const wxString& text, const wxString& delimiters, wxArrayString& out)
{
    wxStringTokenizer tokenizer(text, delimiters);
    while (tokenizer.HasMoreTokens())
        out.Add(tokenizer.GetNextToken());
}

int64_t CatalogItem::GetOptionMask(Parameter::CarsModelType type)
{
    // One bit of the 64-bit option word. A type without a bit (position 63) has no mask:
    // ticking it must not touch the stored word, and searching for it adds nothing.
    const int bit = Parameter::GetBitPositionByModelType(type);
    if (bit < 0 || bit >= 63)
        return 0;
    return static_cast<int64_t>(UINT64_C(1) << bit);
}

void CatalogItem::AddIndex(SearchCriteriaParameter* entry, const wxString& text)
{
    if (!entry)
        return;
    Details& details = EditDetails();
    details.indexs.Add(entry);
    const Parameter* parameter = entry->GetParameter();
    if (!parameter)
        return;
    if (!details.shortIndex)
    {
        wxLogDebug("AddIndex: the offer had no index row, a new one was made");
        details.shortIndex = std::make_unique<ShortIndexStruct>();
    }
    if (parameter->GetModelType() != Parameter::CMT_NONE)
        AddModelTypeIndex(*entry, text);
    else
        AddMapFieldIndex(*entry, text);
}

void CatalogItem::AddModelTypeIndex(SearchCriteriaParameter& entry, const wxString& text)
{
    ShortIndexStruct& row = *EditDetails().shortIndex;
    const ParameterValue* value = entry.GetValue();
    const bool hasText = !text.empty();
    switch (entry.GetParameter()->GetModelType())
    {
    case Parameter::CMT_MARK:
        SetChosen(value, text, &row.indxMARK, m_mark);
        break;
    case Parameter::CMT_MODEL:
        SetChosen(value, text, &row.indxMODEL, m_model);
        break;
    case Parameter::CMT_VARIANT:
        AddVariant(entry, text);
        break;
    case Parameter::CMT_CATEGORY:
        SetChosen(value, text, &row.indxCATEGORY, m_category);
        break;
    case Parameter::CMT_FIRST_REGISTRATION:
        if (hasText)
        {
            row.indxMANUFACTUREDATE = static_cast<int32_t>(VariantToLong(entry));
            m_manufactureDate = row.indxMANUFACTUREDATE;
        }
        break;
    case Parameter::CMT_MILEAGE:
        if (hasText)
        {
            row.indxMILEAGE = VariantToLong(entry);
            m_mileage = static_cast<uint64_t>(row.indxMILEAGE);
        }
        break;
    case Parameter::CMT_POWER:
        if (hasText)
        {
            row.indxPOWER = VariantToLong(entry);
            EditDetails().power = static_cast<double>(row.indxPOWER);
        }
        break;
    case Parameter::CMT_PRICE:
        if (hasText)
            row.indxPRICE = VariantToDouble(entry);
        SetPrice(row.indxPRICE);
        break;
    case Parameter::CMT_LIFTING_CAPACITY:
        if (hasText)
            row.indxLIFTINGCAPACITY = VariantToLong(entry);
        break;
    case Parameter::CMT_LIFTING_HEIGHT:
        if (hasText)
            row.indxLIFTINGHEIGHT = VariantToLong(entry);
        break;
    case Parameter::CMT_INSTALLATION_HEIGHT:
        if (hasText)
            row.indxINSTALLATIONHEIGHT = VariantToLong(entry);
        break;
    case Parameter::CMT_CURRENCY:
        SetCurrencyId(ClassValue::GetCurrency(text));
        row.indxCURRENCY = m_currencyId;
        break;
    case Parameter::CMT_VAT:
        if (value)
            row.indxVAT = static_cast<int64_t>(value->GetId());
        if (hasText)
            EditDetails().vat = static_cast<VAT>(static_cast<int32_t>(TextToLong(text)));
        break;
    case Parameter::CMT_FUEL_TYPE:
    case Parameter::CMT_GEARBOX:
    {
        const bool fuel = entry.GetParameter()->GetModelType() == Parameter::CMT_FUEL_TYPE;
        if (value)
            (fuel ? row.indxFUELTYPE : row.indxGEARBOX) = static_cast<int64_t>(value->GetId());
        const wxString shown = value ? (value->IsAnyValue() ? wxString() : value->GetText()) : text;
        AddFuelOrGearbox(EditDetails().fuelTypeOrGearbox, shown, fuel);
        break;
    }
    case Parameter::CMT_CUBIC_CAPACITY:
        if (hasText)
            row.indxCUBICCAPACITY = VariantToLong(entry);
        break;
    case Parameter::CMT_HU_AU:
        if (hasText)
            EditDetails().lastInspectionDate = static_cast<int>(VariantToLong(entry));
        break;
    case Parameter::CMT_VIN_CODE:
        row.indxVIN = text;
        EditDetails().vinCode = text;
        break;
    case Parameter::CMT_SELLER:
        if (value)
        {
            row.indxSELLERTYPE = static_cast<int64_t>(value->GetId());
            if (!GetIntegerValue(value, row.indxFILTER_SELLERE_TYPE))
            {
                wxLogError("Values of parameter with model type: SELLERTYPE, must have type INT");
                row.indxFILTER_SELLERE_TYPE = TextToLong(text);
            }
        }
        break;
    case Parameter::CMT_COUNTRY:
        if (!value)
            row.indxCOUNTRY = text;
        else
            row.indxCOUNTRY = value->GetValue() ? value->GetValue()->GetString() : value->GetText();
        break;
    case Parameter::CMT_ZIP_CODE:
        row.indxZIP = text;
        m_zipCode = text;
        break;
    case Parameter::CMT_CLIMATE_CONTROL:
        if (value)
            row.indxCLIMATCONTROL = static_cast<int64_t>(value->GetId());
        break;
    case Parameter::CMT_DOOR_COUNT:
        if (hasText)
            row.indxDOORCOUNT = GetCount(entry, value, text);
        break;
    case Parameter::CMT_SEAT_COUNT:
        if (hasText)
            row.indxSEATCOUNT = GetCount(entry, value, text);
        break;
    case Parameter::CMT_COLOR:
        SetChosen(value, text, &row.indxBODYCOLOR, EditDetails().color);
        break;
    case Parameter::CMT_METALLIC:
        EditDetails().isMetallic = text == "1";
        break;
    case Parameter::CMT_EMISSION_CLASS:
        if (value)
            row.indxEUROCLASS = static_cast<int64_t>(value->GetId());
        break;
    case Parameter::CMT_EMISSIONS_STICKER:
        if (value)
            row.indxEMISSIONSSTICKER = static_cast<int64_t>(value->GetId());
        break;
    case Parameter::CMT_AIRBAGS:
        if (value)
            row.indxAIRBAGS = static_cast<int64_t>(value->GetId());
        break;
    default:
        AddOptionBit(entry);
        break;
    }
}

void CatalogItem::AddVariant(SearchCriteriaParameter& entry, const wxString& text)
{
    wxString variant = text + " ";
    // Without a mark (or model) there is nothing to take off: removing a lone blank would
    // join two words of the variant.
    if (!m_mark.empty())
        variant.Replace(m_mark.Get() + " ", wxEmptyString, false);
    if (!m_model.empty())
        variant.Replace(m_model.Get() + " ", wxEmptyString, false);
    variant.Trim(true);
    EditDetails().shortIndex->indxMODELVARIANT = variant;
    EditDetails().modelVariant = variant;
    SetOwnValue(entry, variant);
}

void CatalogItem::AddOptionBit(const SearchCriteriaParameter& entry)
{
    const Parameter* parameter = entry.GetParameter();
    const ParameterValue* value = entry.GetValue();
    if (!value)
    {
        const ParameterUI* ui = parameter->GetParameterUI();
        wxLogError("AddIndex we do not have variable for paramater '%s' in search criteria",
                   ui ? ui->GetText() : parameter->GetName());
        return;
    }
    const int64_t mask = GetOptionMask(parameter->GetModelType());
    const ClassValue* typed = value->GetValue();
    if (typed && typed->GetType() == ClassValue::TYPE_BOOL && typed->GetBool())
        EditDetails().shortIndex->indxChecks |= mask;
    else
        EditDetails().shortIndex->indxChecks &= ~mask;
}

void CatalogItem::AddMapFieldIndex(SearchCriteriaParameter& entry, const wxString& text)
{
    ShortIndexStruct& row = *EditDetails().shortIndex;
    const ParameterUI* ui = entry.GetParameter()->GetParameterUI();
    switch (ui ? ui->GetMapName() : ParameterUI::MAP_NONE)
    {
    case ParameterUI::MAP_NONE:
    case ParameterUI::MAP_LAST:
        SetOwnValue(entry, text);
        break;
    case ParameterUI::MAP_COUNTRY:
        row.indxCOUNTRY = text;
        break;
    case ParameterUI::MAP_ZIP:
        row.indxZIP = text;
        m_zipCode = text;
        break;
    case ParameterUI::MAP_ADDRESS:
    {
        const CountryInformation* countries = CountryInformation::GetInstance();
        const int country = countries->GetCountryIndexByISOCode(row.indxCOUNTRY);
        EditDetails().shortAddress =
            country >= 0 ? countries->GetName(static_cast<size_t>(country)) + " " + ForJoin(text) : text;
        break;
    }
    case ParameterUI::MAP_PHONE1:
    case ParameterUI::MAP_PHONE2:
    {
        const wxString cleaned =
            AddNumbers(text, row.indxPHONE1, row.indxPHONE2, ui->GetMapName() == ParameterUI::MAP_PHONE2);
        wxString& phone = EditDetails().phone;
        if (!phone.empty())
            phone << ",";
        phone << cleaned;
        SetOwnValue(entry, cleaned);
        break;
    }
    case ParameterUI::MAP_MOBILE1:
    case ParameterUI::MAP_MOBILE2:
    {
        const wxString cleaned =
            AddNumbers(text, row.indxMOBILE1, row.indxMOBILE2, ui->GetMapName() == ParameterUI::MAP_MOBILE2);
        wxString& phone = EditDetails().phone;
        if (!phone.empty() && !cleaned.empty())
            phone << ",";
        phone << cleaned;
        SetOwnValue(entry, cleaned);
        break;
    }
    case ParameterUI::MAP_FAX1:
    case ParameterUI::MAP_FAX2:
        SetOwnValue(entry, AddNumbers(text, row.indxFAX1, row.indxFAX2, ui->GetMapName() == ParameterUI::MAP_FAX2));
        break;
    case ParameterUI::MAP_URL:
        row.indxURL = text;
        break;
    case ParameterUI::MAP_MAIL:
        row.indxMAIL = text;
        break;
    case ParameterUI::MAP_SKYPE:
        row.indxSKYPE = text;
        break;
    case ParameterUI::MAP_AOL:
        row.indxAOL = text;
        break;
    case ParameterUI::MAP_MSN:
        row.indxMSN = text;
        break;
    case ParameterUI::MAP_ICQ:
        row.indxICQ = text;
        break;
    default:
        break;
    }
}

wxString CatalogItem::AddNumbers(const wxString& text, wxString& first, wxString& second, bool secondField)
{
    wxString cleaned = ForJoin(text);
    ClearPhone(cleaned);
    wxArrayString tokens;
    Split(cleaned, ",", tokens);
    // A number of the second field goes to the second member: through the first it would
    // overwrite the number that the first field's parameter put there.
    if (secondField)
    {
        if (!tokens.IsEmpty())
            second = tokens[0];
        return cleaned;
    }
    if (!tokens.IsEmpty())
        first = tokens[0];
    if (tokens.GetCount() >= 2)
        second = tokens[1];
    return cleaned;
}

void CatalogItem::SetDateCreated(const wxDateTime& date)
{
    m_dateCreated = date;
    NoteFigureChange();
}

void CatalogItem::SetPrice(double price)
{
    m_price = price;
    NoteFigureChange();
}

void CatalogItem::SetCurrencyId(int id)
{
    m_currencyId = id;
    NoteFigureChange();
}

uint64_t CatalogItem::GetMainThreadFigureChanges() { return mainThreadFigureChanges.load(std::memory_order_relaxed); }

} // namespace Dravnel::Core
