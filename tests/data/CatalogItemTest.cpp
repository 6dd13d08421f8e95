/*
 * Checks how a CatalogItem is filled, copied and destroyed. Most tests are tables: a case
 * describes a parameter, a chosen value and a raw text, from which ParameterStore builds an entry
 * that AddIndex receives together with the text. The expectations then compare three places that
 * AddIndex can write to: the item's own fields, the columns of its ShortIndexStruct and the entry
 * itself. Entries point into the store, so each test declares the store before the items that use
 * it. Later tests build one fully set offer and check what Clone, CopyData and the deletion by
 * ResultData do with it.
 */
#include "data/CatalogItem.h"

#include "contracts/ResultData.h"
#include "data/CatalogItemImages.h"
#include "data/ClassValue.h"
#include "data/DetailInfo.h"
#include "data/ParameterUI.h"
#include "data/ParameterValue.h"
#include "data/SearchCriteriaParameter.h"
#include "data/ShortIndexStruct.h"
#include "support/LogCapture.h"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace Dravnel::Core;
using namespace Dravnel::Test;

namespace
{

/// The chosen value of a case: none, or a value with an id, display text, typed value and
/// any flag.
struct ValueShape
{
    // Decides which ClassValue constructor ParameterStore::Make calls. With NONE it builds no
    // ParameterValue at all, so the entry gets a null value pointer.
    enum Kind
    {
        NONE,
        TEXT,
        INT,
        BOOL
    } kind = NONE;
    size_t id = 0;
    const char* text = "";
    // Read for INT and BOOL only; a BOOL is held here as 1 or 0.
    int number = 0;
    bool any = false;
};

// The member defaults give kind NONE, so the other members are not read.
ValueShape NoValue() { return {}; }
ValueShape Text(size_t id, const char* text, bool any = false) { return {ValueShape::TEXT, id, text, 0, any}; }
ValueShape Int(size_t id, const char* text, int number) { return {ValueShape::INT, id, text, number, false}; }
// Text and number are both derived from the flag: true gives "yes" and 1, false gives "no" and 0.
ValueShape Bool(size_t id, bool flag) { return {ValueShape::BOOL, id, flag ? "yes" : "no", flag ? 1 : 0, false}; }

using Check = std::function<void(const CatalogItem&, const ShortIndexStruct&, const SearchCriteriaParameter&)>;

// The tables fill this aggregate by position, so a new member or another order changes the meaning
// of every row. The error member stays last with a default, which lets cases that expect no log
// line leave it out.
struct AddIndexCase
{
    const char* name;
    // Plain numbers that Make casts to the enum types. The model type table leaves the map field
    // at 0, and the map field table leaves the model type at 0, so one selector is tested at a
    // time.
    int modelType;
    int mapField;
    ValueShape value;
    wxVariant own; // the entry's converted value
    wxString text;
    // Runs before the entry is built and added, to give the offer earlier contents that AddIndex
    // must keep, extend or replace. May be null.
    std::function<void(CatalogItem&)> setup;
    Check check;
    const char* error = nullptr; // an error line that must be logged
};

/// Site parameters and values that the cases' entries point to; they outlive the offers.
class ParameterStore
{
public:
    // Builds a parameter and, unless the kind is NONE, one value in its list. The store keeps the
    // parameter; the caller gets plain pointers to it and, through `value`, to the chosen value or
    // null.
    const Parameter* Make(int modelType, int mapField, const ValueShape& given, const ParameterValue** value)
    {
        // The caption is the same for all parameters, and the option bit test expects it in a
        // logged line, so the two must change together.
        auto* ui = new ParameterUI(ParameterUI::UI_COMBOBOX, static_cast<ParameterUI::MapTableFieldType>(mapField),
                                   ParameterUI::AREA_NONE, ParameterUI::COMPARE_NONE, "Caption", nullptr, nullptr);
        auto parameter = std::make_unique<Parameter>(Parameter::SEND_PARAMETER, 1, "name", nullptr,
                                                     Parameter::RANGE_SIGN_NONE, ui, nullptr);
        parameter->SetId(7);
        parameter->SetModelType(static_cast<Parameter::CarsModelType>(modelType));
        *value = nullptr;
        if (given.kind != ValueShape::NONE)
        {
            // The comparison with 0 yields a bool argument, so a BOOL does not end up as an int.
            // The explicit wxString matters too: C++ ranks the conversion of a char pointer to
            // bool above a user-defined conversion to a string class.
            ClassValue* typed = given.kind == ValueShape::INT    ? new ClassValue(given.number)
                                : given.kind == ValueShape::BOOL ? new ClassValue(given.number != 0)
                                                                 : new ClassValue(wxString(given.text));
            // The same text is passed for both text arguments, so a case cannot tell which of the
            // two AddIndex reads.
            auto* parameterValue =
                new ParameterValue(given.id, 0, 0.0, 0, nullptr, given.text, given.text, typed, false, given.any);
            parameter->GetValues().Add(parameterValue);
            *value = parameterValue;
        }
        // The vector holds pointers, so when it grows the parameters themselves stay where they
        // are and addresses given out earlier remain valid.
        m_parameters.push_back(std::move(parameter));
        return m_parameters.back().get();
    }

    /// A new entry (for the offer to own) for a parameter and value, holding `own`.
    SearchCriteriaParameter* Entry(int modelType, int mapField, const ValueShape& given, const wxVariant& own)
    {
        // Make sets this to the chosen value, or leaves it null for a case without one.
        const ParameterValue* value = nullptr;
        const Parameter* parameter = Make(modelType, mapField, given, &value);
        auto* entry = new SearchCriteriaParameter(parameter, value, nullptr, 0, true);
        // The qualified call assigns only the wxVariant part, leaving the parameter and value
        // given to the constructor alone. A null `own` skips it, so the entry stays without a
        // converted value.
        if (!own.IsNull())
            entry->wxVariant::operator=(own);
        return entry;
    }

private:
    std::vector<std::unique_ptr<Parameter>> m_parameters;
};

/// An offer as the extraction commands prepare it: with its index row.
std::unique_ptr<CatalogItem> NewOffer()
{
    auto item = std::make_unique<CatalogItem>();
    // The row must exist before a case's setup runs, because some setups write straight into its
    // columns. How AddIndex copes without a row has a test of its own.
    item->SetShortIndex(new ShortIndexStruct());
    return item;
}

// Runs each case on a fresh offer: setup, build the entry, AddIndex, then the case's check and the
// log. The entry has to be in the offer's list whatever its types are.
void RunCases(const std::vector<AddIndexCase>& cases)
{
    // Lives outside the loop so that it is destroyed after every offer whose entries point into
    // it.
    ParameterStore store;
    for (const AddIndexCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new capture per case keeps a line logged by one case from failing the next. It starts
        // before the setup and AddIndex so that it sees what they log.
        LogCapture log;
        std::unique_ptr<CatalogItem> item = NewOffer();
        if (c.setup)
            c.setup(*item);
        SearchCriteriaParameter* entry = store.Entry(c.modelType, c.mapField, c.value, c.own);
        item->AddIndex(entry, c.text);
        // A failed ASSERT leaves RunCases, so the remaining cases are skipped. It has to come
        // before the next line, which reads element 0.
        ASSERT_EQ(1u, item->GetIndexs()->GetCount());
        // Compares pointers: the offer must hold the very entry it was given, not a copy.
        EXPECT_EQ(entry, (*item->GetIndexs())[0]);
        c.check(*item, *item->GetShortIndex(), *entry);
        // An expected error only has to be among the logged lines, while a case without one
        // requires an empty log. Texts()[0] is evaluated only when that expectation fails, which
        // means there is a first line to show.
        if (c.error)
            EXPECT_TRUE(log.Contains(c.error)) << c.error;
        else
            EXPECT_TRUE(log.Texts().empty()) << log.Texts()[0];
    }
}

// A null variant, which Entry takes as "no converted value".
const wxVariant g_none;

// Lets cases write control characters in readable form: "|" becomes 0x1E, "#" becomes 0x1D and "^"
// becomes 0x1F. A text passed through here can therefore not hold these three marks as themselves.
wxString Separators(const wxString& readable)
{
    wxString text(readable);
    text.Replace("|", wxString(wxUniChar(0x1E)));
    text.Replace("#", wxString(wxUniChar(0x1D)));
    text.Replace("^", wxString(wxUniChar(0x1F)));
    return text;
}

} // namespace

TEST(CatalogItemTest, NewRecordHoldsTheEmptyValues)
{
    CatalogItem item;
    EXPECT_EQ(0u, item.GetId());
    // The empty image list is ";" and not an empty string. Copying from a bare row gives the same
    // text.
    EXPECT_EQ(";", item.GetImages());
    EXPECT_EQ(-1, item.GetCurrencyId());
    EXPECT_EQ(1, item.GetPriceLevel());
    EXPECT_TRUE(item.IsLoaded());
    EXPECT_EQ(0, item.GetProgressStateId());
    EXPECT_EQ(0.0, item.GetPrice());
    EXPECT_TRUE(item.GetMark().empty());
    EXPECT_EQ(nullptr, item.GetImageList());
    EXPECT_EQ(nullptr, item.GetShortIndex());
    EXPECT_EQ(nullptr, item.GetDetailInfo());
    EXPECT_TRUE(item.GetIndexs()->IsEmpty());
    // A CatalogItem answers with itself here, not with a copy or null.
    EXPECT_EQ(&item, item.GetCatalogItem());
    EXPECT_EQ(nullptr, item.GetContact());

    ShortIndexStruct row;
    // Id columns start at -1, dates, amounts and the option word at 0. Later cases rely on this: a
    // column still at -1 shows that AddIndex did not write it.
    EXPECT_EQ(-1, row.indxMARK);
    EXPECT_EQ(-1, row.indxFILTER_SELLERE_TYPE);
    EXPECT_EQ(0, row.indxMANUFACTUREDATE);
    EXPECT_EQ(0.0, row.indxPRICE);
    EXPECT_EQ(0, row.indxChecks);
    EXPECT_TRUE(row.indxCOUNTRY.empty());
}

// The model type alone selects the target here. The usual pattern is that the row column takes the
// id of the chosen value and the item takes its text; without a chosen value the column keeps -1
// and the item takes the raw text.
TEST(CatalogItemTest, AddIndexByModelType)
{
    // A month is packed as year * 16 + month, which leaves the low four bits for the month: 2005 *
    // 16 + 3 = 32083 for "03/2005".
    const int firstRegistration = 2005 * 16 + 3;
    const std::vector<AddIndexCase> cases = {
        {"mark value", 1, 0, Text(101, "AUDI"), g_none, "Audi", nullptr,
         [](auto& item, auto& row, auto&)
         {
             // The item gets the text of the chosen value, in capitals, and not the raw text of
             // the case.
             EXPECT_EQ(101, row.indxMARK);
             EXPECT_EQ("AUDI", item.GetMark());
         }},
        {"mark any value keeps the text field", 1, 0, Text(100, "Any", true), g_none, "x",
         [](CatalogItem& item) { item.SetMark("OLD"); },
         [](auto& item, auto& row, auto&)
         {
             // A value marked as "any" still puts its id 100 in the row, but neither its text nor
             // the raw "x" replaces the mark set before.
             EXPECT_EQ(100, row.indxMARK);
             EXPECT_EQ("OLD", item.GetMark());
         }},
        {"mark without value", 1, 0, NoValue(), g_none, "Skoda", nullptr,
         [](auto& item, auto& row, auto&)
         {
             EXPECT_EQ(-1, row.indxMARK);
             EXPECT_EQ("Skoda", item.GetMark());
         }},
        {"model", 2, 0, Text(201, "A4"), g_none, "a4", nullptr,
         [](auto& item, auto& row, auto&)
         {
             EXPECT_EQ(201, row.indxMODEL);
             EXPECT_EQ("A4", item.GetModel());
         }},
        {"category without value", 4, 0, NoValue(), g_none, "Van", nullptr,
         [](auto& item, auto& row, auto&)
         {
             EXPECT_EQ(-1, row.indxCATEGORY);
             EXPECT_EQ("Van", item.GetCategory());
         }},
        {"first registration", 5, 0, NoValue(), wxVariant(long(firstRegistration)), "03/2005", nullptr,
         [=](auto& item, auto& row, auto&)
         {
             // No value is chosen, so the packed number comes from the entry's converted value and
             // goes unchanged to the row and the item.
             EXPECT_EQ(firstRegistration, row.indxMANUFACTUREDATE);
             EXPECT_EQ(firstRegistration, item.GetManufactureDate());
         }},
        {"first registration with empty text", 5, 0, NoValue(), wxVariant(long(firstRegistration)), "", nullptr,
         [](auto& item, auto& row, auto&)
         {
             // The entry holds 32083, yet both places read 0: an empty text wins over the
             // converted value.
             EXPECT_EQ(0, row.indxMANUFACTUREDATE);
             EXPECT_EQ(0, item.GetManufactureDate());
         }},
        {"mileage", 6, 0, NoValue(), wxVariant(long(125000)), "125.000 km", nullptr,
         [](auto& item, auto& row, auto&)
         {
             EXPECT_EQ(125000, row.indxMILEAGE);
             EXPECT_EQ(125000u, item.GetMileage());
         }},
        {"power", 7, 0, NoValue(), wxVariant(long(85000)), "85 kW", nullptr,
         [](auto& item, auto& row, auto&)
         {
             EXPECT_EQ(85000, row.indxPOWER);
             EXPECT_EQ(85000.0, item.GetPower());
         }},
        {"price", 8, 0, NoValue(), wxVariant(12500.5), "12.500,50", nullptr,
         [](auto& item, auto& row, auto&)
         {
             // 12500.5 has an exact binary form, so comparing with EXPECT_EQ needs no tolerance.
             EXPECT_EQ(12500.5, row.indxPRICE);
             EXPECT_EQ(12500.5, item.GetPrice());
         }},
        {"price with empty text still takes the row's price", 8, 0, NoValue(), wxVariant(12500.5), "",
         [](CatalogItem& item) { item.SetPrice(99.0); },
         [](auto& item, auto& row, auto&)
         {
             // The empty text leaves the row's price at 0.0, and the item's earlier 99.0 is still
             // replaced by it. The price in the item therefore follows the row even when nothing
             // was read.
             EXPECT_EQ(0.0, row.indxPRICE);
             EXPECT_EQ(0.0, item.GetPrice());
         }},
        {"lifting capacity", 9, 0, NoValue(), wxVariant(long(1500)), "1500", nullptr,
         [](auto&, auto& row, auto&)
         {
             EXPECT_EQ(1500, row.indxLIFTINGCAPACITY);
             // The neighbouring column must keep its -1, which would reveal a mix-up of capacity
             // and height. The next case checks the reverse.
             EXPECT_EQ(-1, row.indxLIFTINGHEIGHT);
         }},
        {"lifting height", 10, 0, NoValue(), wxVariant(long(4200)), "4200", nullptr,
         [](auto&, auto& row, auto&)
         {
             EXPECT_EQ(4200, row.indxLIFTINGHEIGHT);
             EXPECT_EQ(-1, row.indxLIFTINGCAPACITY);
         }},
        {"installation height", 11, 0, NoValue(), wxVariant(long(900)), "900", nullptr,
         [](auto&, auto& row, auto&) { EXPECT_EQ(900, row.indxINSTALLATIONHEIGHT); }},
        {"cubic capacity", 16, 0, NoValue(), wxVariant(long(1998)), "1998", nullptr,
         [](auto&, auto& row, auto&) { EXPECT_EQ(1998, row.indxCUBICCAPACITY); }},
        {"cubic capacity with a huge real", 16, 0, NoValue(), wxVariant(1e30), "1e30", nullptr,
         [](auto&, auto& row, auto&) { EXPECT_EQ(0, row.indxCUBICCAPACITY); }},
        {"currency", 12, 0, NoValue(), g_none, "EUR", nullptr,
         [](auto& item, auto& row, auto&)
         {
             // No value is chosen; the currency id is found from the text alone, and "EUR" gives
             // 801.
             EXPECT_EQ(801, row.indxCURRENCY);
             EXPECT_EQ(801, item.GetCurrencyId());
         }},
        {"unknown currency", 12, 0, NoValue(), g_none, "XYZ", nullptr,
         [](auto& item, auto& row, auto&)
         {
             // An unknown code does not leave the currency unset: it falls back to id 800 and logs
             // the line given at the end of the case.
             EXPECT_EQ(800, row.indxCURRENCY);
             EXPECT_EQ(800, item.GetCurrencyId());
         },
         "Invalid value of currency:'XYZ' we well be use USD!"},
        {"vat", 13, 0, Text(55, "19%"), g_none, "19% MwSt.", nullptr,
         [](auto& item, auto& row, auto&)
         {
             // Row and item take different things: the row the value's id 55, the item the rate 19
             // as a number.
             EXPECT_EQ(55, row.indxVAT);
             EXPECT_EQ(19, item.GetVAT());
         }},
        {"vat text without a number", 13, 0, NoValue(), g_none, "incl.",
         [](CatalogItem& item) { item.SetVAT(static_cast<CatalogItem::VAT>(7)); },
         [](auto& item, auto& row, auto&)
         {
             // "incl." holds no number, so the item's rate becomes 0 and the 7 from the setup does
             // not survive.
             EXPECT_EQ(-1, row.indxVAT);
             EXPECT_EQ(0, item.GetVAT());
         }},
        {"fuel type", 14, 0, Text(140, "Diesel"), g_none, "diesel", nullptr,
         [](auto& item, auto& row, auto&)
         {
             EXPECT_EQ(140, row.indxFUELTYPE);
             EXPECT_EQ("Diesel", item.GetFuelTypeOrGearbox());
         }},
        {"fuel type any value", 14, 0, Text(141, "Any", true), g_none, "", nullptr,
         [](auto& item, auto& row, auto&)
         {
             // The id of an "any" value is stored, but its text "Any" must not show up in the
             // shared fuel and gearbox text.
             EXPECT_EQ(141, row.indxFUELTYPE);
             EXPECT_TRUE(item.GetFuelTypeOrGearbox().empty());
         }},
        {"fuel type without value and text", 14, 0, NoValue(), g_none, "",
         [](CatalogItem& item) { item.SetFuelTypeOrGearbox("Petrol"); },
         [](auto& item, auto&, auto&) { EXPECT_EQ("Petrol", item.GetFuelTypeOrGearbox()); }},
        // Fuel and gearbox share the text field: both are kept, the fuel first, whichever
        // was read first, and a text read again is kept once.
        {"gearbox joins the fuel in the text field", 15, 0, NoValue(), g_none, "Manual",
         [](CatalogItem& item) { item.SetFuelTypeOrGearbox("Petrol"); },
         [](auto& item, auto& row, auto&)
         {
             // Without a chosen value the raw text "Manual" is used and joined after the existing
             // "Petrol" with a comma and a blank, while the id column keeps -1.
             EXPECT_EQ(-1, row.indxGEARBOX);
             EXPECT_EQ("Petrol, Manual", item.GetFuelTypeOrGearbox());
         }},
        {"fuel goes before the gearbox", 14, 0, Text(142, "Hybrid"), g_none, "hybrid",
         [](CatalogItem& item) { item.SetFuelTypeOrGearbox("Automatic"); },
         [](auto& item, auto& row, auto&)
         {
             // The gearbox was there first, yet the fuel is put in front of it, so the result does
             // not depend on the order of reading.
             EXPECT_EQ(142, row.indxFUELTYPE);
             EXPECT_EQ("Hybrid, Automatic", item.GetFuelTypeOrGearbox());
         }},
        {"gearbox read again is kept once", 15, 0, Text(150, "Automatic"), g_none, "auto",
         [](CatalogItem& item) { item.SetFuelTypeOrGearbox("Hybrid, Automatic"); },
         [](auto& item, auto&, auto&) { EXPECT_EQ("Hybrid, Automatic", item.GetFuelTypeOrGearbox()); }},
        {"gearbox value", 15, 0, Text(150, "Automatic"), g_none, "auto", nullptr,
         [](auto&, auto& row, auto&)
         {
             EXPECT_EQ(150, row.indxGEARBOX);
             EXPECT_EQ(-1, row.indxFUELTYPE);
         }},
        {"inspection date", 23, 0, NoValue(), wxVariant(long(2012 * 16 + 5)), "05/2012", nullptr,
         [](auto& item, auto&, auto&) { EXPECT_EQ(2012 * 16 + 5, item.GetLastInspectionDate()); }},
        {"vin", 24, 0, NoValue(), g_none, "WVWZZZ1JZ3W386752", nullptr,
         [](auto& item, auto& row, auto&)
         {
             EXPECT_EQ("WVWZZZ1JZ3W386752", row.indxVIN);
             EXPECT_EQ("WVWZZZ1JZ3W386752", item.GetVinCode());
         }},
        {"seller with an integer value", 100, 0, Int(900, "Dealer", 2), g_none, "Händler", nullptr,
         [](auto&, auto& row, auto&)
         {
             // Two columns are filled from one value: its id 900 goes to the type column, its
             // integer 2 to the filter column.
             EXPECT_EQ(900, row.indxSELLERTYPE);
             EXPECT_EQ(2, row.indxFILTER_SELLERE_TYPE);
         }},
        {"seller with a text value", 100, 0, Text(901, "Private"), g_none, "3 private", nullptr,
         [](auto&, auto& row, auto&)
         {
             // The value is a text and has no integer to offer, so the 3 is taken from the raw
             // text "3 private". The id is stored as usual, and the logged error does not stop the
             // filling.
             EXPECT_EQ(901, row.indxSELLERTYPE);
             EXPECT_EQ(3, row.indxFILTER_SELLERE_TYPE);
         },
         "Values of parameter with model type: SELLERTYPE, must have type INT"},
        {"country value", 101, 0, Text(1010, "DE"), g_none, "Deutschland", nullptr,
         [](auto&, auto& row, auto&) { EXPECT_EQ("DE", row.indxCOUNTRY); }},
        {"country text", 101, 0, NoValue(), g_none, "AT", nullptr,
         [](auto&, auto& row, auto&) { EXPECT_EQ("AT", row.indxCOUNTRY); }},
        {"zip code", 102, 0, NoValue(), g_none, "10115", nullptr,
         [](auto& item, auto& row, auto&)
         {
             EXPECT_EQ("10115", row.indxZIP);
             EXPECT_EQ("10115", item.GetZipCode());
         }},
        {"climate control", 200, 0, Text(2000, "Automatic"), g_none, "x", nullptr,
         [](auto&, auto& row, auto&) { EXPECT_EQ(2000, row.indxCLIMATCONTROL); }},
        {"climate control without value", 200, 0, NoValue(), g_none, "x", nullptr,
         [](auto&, auto& row, auto&) { EXPECT_EQ(-1, row.indxCLIMATCONTROL); }},
        {"door count from the converted value", 201, 0, Int(2010, "4/5", 4), wxVariant(long(5)), "5", nullptr,
         [](auto&, auto& row, auto&) { EXPECT_EQ(5, row.indxDOORCOUNT); }},
        {"door count from the integer value", 201, 0, Int(2010, "4/5", 4), g_none, "4/5", nullptr,
         [](auto&, auto& row, auto&) { EXPECT_EQ(4, row.indxDOORCOUNT); }},
        {"door count from the text", 201, 0, Text(2011, "three"), g_none, "3 doors", nullptr,
         [](auto&, auto& row, auto&) { EXPECT_EQ(3, row.indxDOORCOUNT); }},
        {"door count with empty text", 201, 0, Int(2010, "4/5", 4), wxVariant(long(5)), "", nullptr,
         [](auto&, auto& row, auto&) { EXPECT_EQ(-1, row.indxDOORCOUNT); }},
        {"seat count", 202, 0, NoValue(), g_none, "7", nullptr,
         [](auto&, auto& row, auto&)
         {
             // With no converted or typed value, the 7 is read from the text. The door cases above
             // show the order of sources: a converted 5 beats the typed 4, the typed 4 is used
             // when nothing was converted, "3 doors" gives 3 when the value is only a text, and an
             // empty text leaves -1 even with both numbers present.
             EXPECT_EQ(7, row.indxSEATCOUNT);
             EXPECT_EQ(-1, row.indxDOORCOUNT);
         }},
        {"color", 300, 0, Text(3000, "Red"), g_none, "rot", nullptr,
         [](auto& item, auto& row, auto&)
         {
             EXPECT_EQ(3000, row.indxBODYCOLOR);
             EXPECT_EQ("Red", item.GetColor());
         }},
        {"color without value", 300, 0, NoValue(), g_none, "Magenta", nullptr,
         [](auto& item, auto&, auto&) { EXPECT_EQ("Magenta", item.GetColor()); }},
        {"metallic", 301, 0, NoValue(), g_none, "1", nullptr,
         [](auto& item, auto& row, auto&)
         {
             // Metallic is a flag of the item, so the row's option word stays 0. The text "1"
             // turns it on; in the next case "yes" does not, and it clears a flag set before.
             EXPECT_TRUE(item.IsMetallic());
             EXPECT_EQ(0, row.indxChecks);
         }},
        {"not metallic", 301, 0, NoValue(), g_none, "yes", [](CatalogItem& item) { item.SetMetallic(true); },
         [](auto& item, auto&, auto&) { EXPECT_FALSE(item.IsMetallic()); }},
        {"emission class", 400, 0, Text(4000, "Euro 5"), g_none, "x", nullptr,
         [](auto&, auto& row, auto&) { EXPECT_EQ(4000, row.indxEUROCLASS); }},
        {"emissions sticker", 401, 0, Text(4010, "green"), g_none, "x", nullptr,
         [](auto&, auto& row, auto&) { EXPECT_EQ(4010, row.indxEMISSIONSSTICKER); }},
        {"airbags", 402, 0, Text(4020, "6"), g_none, "x", nullptr,
         [](auto&, auto& row, auto&) { EXPECT_EQ(4020, row.indxAIRBAGS); }},
    };
    RunCases(cases);
}

// Options share the 64-bit word indxChecks. The typed value decides, not the raw text: a true BOOL
// sets the option's bit, while a false one or a value of another type clears it.
TEST(CatalogItemTest, AddIndexOptionBits)
{
    // Gives a setup that fills the option word first, to show that the other bits survive. The
    // number is captured by value because the returned lambda runs long after this call has ended.
    const auto withChecks = [](int64_t checks)
    { return [=](CatalogItem& item) { item.GetShortIndex()->indxChecks = checks; }; };
    // Type 203 has bit 0 and type 210 bit 7. Ticking 210 on a word of 1 gives 1 | 128 = 129, and
    // unticking it on 0xFF gives 0x7F. The text value for 203 turns 3 into 2. Type 405 uses bit
    // 26. Type 17 has no bit, so 6 stays 6, and without a chosen value 5 stays 5 and an error is
    // logged.
    const std::vector<AddIndexCase> cases = {
        {"ticked option sets its bit", 210, 0, Bool(1, true), g_none, "1", withChecks(1),
         [](auto&, auto& row, auto&) { EXPECT_EQ(1 | (1 << 7), row.indxChecks); }},
        {"unticked option clears only its bit", 210, 0, Bool(1, false), g_none, "", withChecks(0xFF),
         [](auto&, auto& row, auto&) { EXPECT_EQ(0x7F, row.indxChecks); }},
        {"a text value clears the bit", 203, 0, Text(1, "yes"), g_none, "yes", withChecks(3),
         [](auto&, auto& row, auto&) { EXPECT_EQ(2, row.indxChecks); }},
        {"types from 301 share bit 26", 405, 0, Bool(1, true), g_none, "", nullptr,
         [](auto&, auto& row, auto&) { EXPECT_EQ(int64_t(1) << 26, row.indxChecks); }},
        {"a type without a bit leaves the word alone", 17, 0, Bool(1, true), g_none, "", withChecks(6),
         [](auto&, auto& row, auto&) { EXPECT_EQ(6, row.indxChecks); }},
        {"no chosen value changes nothing", 210, 0, NoValue(), g_none, "1", withChecks(5),
         [](auto&, auto& row, auto&) { EXPECT_EQ(5, row.indxChecks); },
         "AddIndex we do not have variable for paramater 'Caption' in search criteria"},
    };
    RunCases(cases);

    // The first comfort option has the lowest bit and the last security option bit 26. A type
    // without an option gives mask 0, which can neither set nor clear a bit.
    EXPECT_EQ(1, CatalogItem::GetOptionMask(Parameter::CMT_FIRST_COMFORT_OPTION));
    EXPECT_EQ(int64_t(1) << 25, CatalogItem::GetOptionMask(Parameter::CMT_ROAD_LICENCE));
    EXPECT_EQ(0, CatalogItem::GetOptionMask(Parameter::CMT_NONE));
    // The shift is done on an int64_t so that it has the width of the option word.
    EXPECT_EQ(int64_t(1) << 26, CatalogItem::GetOptionMask(Parameter::CMT_LAST_SECURITY_OPTION));
}

// Needs its own loop because the result depends on the item's mark and model, which AddIndexCase
// has no members for.
TEST(CatalogItemTest, AddIndexVariantTakesOffMarkAndModel)
{
    struct VariantCase
    {
        const char* mark;
        const char* model;
        const char* text;
        const char* expected;
    };
    // In the first case both words are taken off "M N X" and "X" remains. In the second only the
    // model occurs in the text and goes. The third has neither word but loses its trailing blanks,
    // and the fourth stays as it is.
    const std::vector<VariantCase> cases = {
        {"M", "N", "M N X", "X"},
        {"VW", "Golf", "Golf GTI Edition 30", "GTI Edition 30"},
        {"VW", "Golf", "GTI  ", "GTI"},
        {"BMW", "X5", "xDrive30d", "xDrive30d"},
        // Without a mark and model nothing is taken off: the words stay apart.
        {"", "", "Golf GTI", "Golf GTI"},
    };
    ParameterStore store;
    for (const VariantCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        std::unique_ptr<CatalogItem> item = NewOffer();
        // Mark and model have to be set before AddIndex, which takes them off the text during the
        // call.
        item->SetMark(c.mark);
        item->SetModel(c.model);
        SearchCriteriaParameter* entry = store.Entry(3, 0, NoValue(), g_none);
        item->AddIndex(entry, c.text);
        // The shortened text must reach all three places: the row, the item and the entry's own
        // value.
        EXPECT_EQ(c.expected, item->GetShortIndex()->indxMODELVARIANT);
        EXPECT_EQ(c.expected, item->GetModelVariant());
        EXPECT_EQ(c.expected, entry->GetString());
    }
}

// With model type 0 the map field selects the target. Contact fields fill row columns, and
// telephone and mobile numbers are also collected in the item's single phone text.
TEST(CatalogItemTest, AddIndexByMapField)
{
    // Captures the pointer, not the characters; that holds because the callers pass string
    // literals, which live as long as the program.
    const auto withPhone = [](const char* phone) { return [=](CatalogItem& item) { item.SetPhone(phone); }; };
    // Sets the country code that the address cases depend on. "DE" puts "Germany" in front of the
    // address, while the unknown "QQ" adds nothing. Separator characters in an address become
    // blanks, also at its end.
    const auto withCountry = [](const char* code)
    { return [=](CatalogItem& item) { item.GetShortIndex()->indxCOUNTRY = code; }; };
    const std::vector<AddIndexCase> cases = {
        {"no field keeps the text as the entry's value", 0, 0, NoValue(), g_none, "free text", nullptr,
         [](auto&, auto&, auto& entry) { EXPECT_EQ("free text", entry.GetString()); }},
        {"field 21 likewise", 0, 21, NoValue(), g_none, "other", nullptr,
         [](auto&, auto&, auto& entry) { EXPECT_EQ("other", entry.GetString()); }},
        {"country", 0, 3, NoValue(), g_none, "DE", nullptr,
         [](auto&, auto& row, auto&) { EXPECT_EQ("DE", row.indxCOUNTRY); }},
        {"zip", 0, 5, NoValue(), g_none, "80331", nullptr,
         [](auto& item, auto& row, auto&)
         {
             EXPECT_EQ("80331", row.indxZIP);
             EXPECT_EQ("80331", item.GetZipCode());
         }},
        {"address of a known country", 0, 6, NoValue(), g_none, "80331 Munich", withCountry("DE"),
         [](auto& item, auto&, auto&) { EXPECT_EQ("Germany 80331 Munich", item.GetShortAddress()); }},
        {"address of an unknown country", 0, 6, NoValue(), g_none, "Somewhere", withCountry("QQ"),
         [](auto& item, auto&, auto&) { EXPECT_EQ("Somewhere", item.GetShortAddress()); }},
        {"address text with separators", 0, 6, NoValue(), g_none, Separators("80331|Munich#"), withCountry("DE"),
         [](auto& item, auto&, auto&) { EXPECT_EQ("Germany 80331 Munich ", item.GetShortAddress()); }},
        {"telephone", 0, 7, NoValue(), g_none, "+49 (030) 123-45/67", nullptr,
         [](auto& item, auto& row, auto& entry)
         {
             // Cleaning drops blanks, brackets, hyphens and slashes but keeps the plus sign. The
             // cleaned number, not the raw text, goes to the row, the item and the entry.
             EXPECT_EQ("+490301234567", row.indxPHONE1);
             EXPECT_TRUE(row.indxPHONE2.empty());
             EXPECT_EQ("+490301234567", item.GetPhone());
             EXPECT_EQ("+490301234567", entry.GetString());
         }},
        {"two telephone numbers", 0, 7, NoValue(), g_none, "030 111, 030 222", withPhone("0171"),
         [](auto& item, auto& row, auto&)
         {
             // The text is split at the comma, one number for each column. The item's phone is
             // extended, not replaced: "0171" is followed by both cleaned numbers.
             EXPECT_EQ("030111", row.indxPHONE1);
             EXPECT_EQ("030222", row.indxPHONE2);
             EXPECT_EQ("0171,030111,030222", item.GetPhone());
         }},
        {"telephone cleaned to nothing still appends a comma", 0, 7, NoValue(), g_none, "( - )", withPhone("111"),
         [](auto& item, auto& row, auto&)
         {
             // "( - )" cleans to an empty text, yet the comma is still added after "111". The
             // mobile field differs: there an empty result leaves the phone as it was.
             EXPECT_EQ("111,", item.GetPhone());
             EXPECT_TRUE(row.indxPHONE1.empty());
         }},
        {"second telephone field goes to the second member", 0, 8, NoValue(), g_none, "222",
         [](CatalogItem& item)
         {
             // Puts the offer in the state it has after a first number: stored both in the item's
             // phone and in the row's first column.
             item.SetPhone("111");
             item.GetShortIndex()->indxPHONE1 = "111";
         },
         [](auto& item, auto& row, auto&)
         {
             // Field 8 must leave the first column alone and write to the second, while the item's
             // phone collects both numbers.
             EXPECT_EQ("111", row.indxPHONE1);
             EXPECT_EQ("222", row.indxPHONE2);
             EXPECT_EQ("111,222", item.GetPhone());
         }},
        {"telephone with separators", 0, 7, NoValue(), g_none, Separators("030|12^34#"), nullptr,
         [](auto& item, auto& row, auto&)
         {
             // In a phone number the separator characters vanish like other punctuation, whereas
             // in an address they turn into blanks.
             EXPECT_EQ("0301234", row.indxPHONE1);
             EXPECT_EQ("0301234", item.GetPhone());
         }},
        {"mobile", 0, 9, NoValue(), g_none, "0171 555-12", withPhone("111"),
         [](auto& item, auto& row, auto& entry)
         {
             // A mobile number has its own column but also joins the item's phone after a comma.
             EXPECT_EQ("017155512", row.indxMOBILE1);
             EXPECT_EQ("111,017155512", item.GetPhone());
             EXPECT_EQ("017155512", entry.GetString());
         }},
        {"mobile cleaned to nothing leaves the phone", 0, 9, NoValue(), g_none, " / ", withPhone("111"),
         [](auto& item, auto&, auto&) { EXPECT_EQ("111", item.GetPhone()); }},
        {"mobile into an empty phone", 0, 10, NoValue(), g_none, "0172", nullptr,
         [](auto& item, auto& row, auto&)
         {
             // Field 10 fills the second mobile column even though the first is empty. With no
             // phone before it, no leading comma is written.
             EXPECT_EQ("0172", row.indxMOBILE2);
             EXPECT_TRUE(row.indxMOBILE1.empty());
             EXPECT_EQ("0172", item.GetPhone());
         }},
        {"fax", 0, 11, NoValue(), g_none, "030 1,030 2", withPhone("111"),
         [](auto& item, auto& row, auto& entry)
         {
             // Fax numbers are cleaned and split like telephone numbers but must not get into the
             // item's phone. The entry keeps both, joined by a comma.
             EXPECT_EQ("0301", row.indxFAX1);
             EXPECT_EQ("0302", row.indxFAX2);
             EXPECT_EQ("111", item.GetPhone());
             EXPECT_EQ("0301,0302", entry.GetString());
         }},
        {"url", 0, 13, NoValue(), g_none, "http://dealer.example", nullptr,
         [](auto&, auto& row, auto&) { EXPECT_EQ("http://dealer.example", row.indxURL); }},
        {"mail", 0, 14, NoValue(), g_none, "a@b.example", nullptr,
         [](auto&, auto& row, auto&) { EXPECT_EQ("a@b.example", row.indxMAIL); }},
        {"skype", 0, 15, NoValue(), g_none, "sk", nullptr,
         [](auto&, auto& row, auto&) { EXPECT_EQ("sk", row.indxSKYPE); }},
        {"aol", 0, 16, NoValue(), g_none, "ao", nullptr, [](auto&, auto& row, auto&) { EXPECT_EQ("ao", row.indxAOL); }},
        {"msn", 0, 17, NoValue(), g_none, "ms", nullptr, [](auto&, auto& row, auto&) { EXPECT_EQ("ms", row.indxMSN); }},
        {"icq", 0, 18, NoValue(), g_none, "12345", nullptr,
         [](auto&, auto& row, auto&) { EXPECT_EQ("12345", row.indxICQ); }},
        {"fields without a column only keep the entry", 0, 4, NoValue(), g_none, "kept", nullptr,
         [](auto& item, auto& row, auto& entry)
         {
             // Unlike fields 0 and 21, field 4 does not even store the text in the entry, which
             // stays null. RunCases has already checked that the entry is in the list.
             EXPECT_TRUE(entry.IsNull());
             EXPECT_TRUE(row.indxCOUNTRY.empty());
             EXPECT_TRUE(item.GetPhone().empty());
         }},
    };
    RunCases(cases);
}

TEST(CatalogItemTest, AddIndexKeepsEveryEntryAndMakesAMissingRow)
{
    ParameterStore store;
    // Takes up what AddIndex logs for the option without a value added below; this test does not
    // look at the lines.
    LogCapture log;
    CatalogItem item;
    // A null entry is skipped: it adds nothing to the list, so the count further down is 2 and not
    // 3.
    item.AddIndex(nullptr, "ignored");
    item.AddIndex(store.Entry(1, 0, Text(101, "AUDI"), g_none), "Audi");
    // The item was built without a row, so AddIndex must have made one. The ASSERT ends the test
    // before the next line could follow a null pointer.
    ASSERT_NE(nullptr, item.GetShortIndex());
    EXPECT_EQ(101, item.GetShortIndex()->indxMARK);
    // This option has no chosen value and so nothing to store, but its entry is still kept.
    item.AddIndex(store.Entry(210, 0, NoValue(), g_none), "");
    EXPECT_EQ(2u, item.GetIndexs()->GetCount());

    // ClearIndexs resets the search criteria id together with the list; setting it to 12 first
    // makes that visible.
    item.SetSearchCriteriaId(12);
    item.ClearIndexs();
    EXPECT_TRUE(item.GetIndexs()->IsEmpty());
    EXPECT_EQ(0u, item.GetSearchCriteriaId());
}

TEST(CatalogItemTest, ClearPhoneAndSplit)
{
    wxString number("+49 (0)30 / 123-456 7");
    // Works on the string in place. The "(0)" loses only its brackets, so its zero stays in the
    // number.
    CatalogItem::ClearPhone(number);
    EXPECT_EQ("+490301234567", number);

    struct SplitCase
    {
        const char* text;
        const char* delimiters;
        std::vector<wxString> tokens;
    };
    // Each character of the delimiter text splits by itself. An empty token between two delimiters
    // is kept, but a delimiter at the end adds none: "a,,b," gives "a", "" and "b". A lone ","
    // gives one empty token and an empty text gives none.
    const std::vector<SplitCase> cases = {
        {"a,b", ",", {"a", "b"}}, {"a,,b,", ",", {"a", "", "b"}}, {"a;b,c", ",;", {"a", "b", "c"}}, {"", ",", {}},
        {",", ",", {""}},
    };
    for (const SplitCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        wxArrayString out;
        // Split has to append to the array, not clear it first. This element stays at index 0,
        // which is why the count is one higher and the tokens start at index 1.
        out.Add("before");
        CatalogItem::Split(c.text, c.delimiters, out);
        ASSERT_EQ(c.tokens.size() + 1, out.GetCount());
        for (size_t i = 0; i < c.tokens.size(); ++i)
            EXPECT_EQ(c.tokens[i], out[i + 1]);
    }
}

namespace
{

/// An offer with every data field, display text and owned part set.
std::unique_ptr<CatalogItem> FullOffer()
{
    // Values differ from those of a new record where a test must tell a copied field from an
    // untouched one, such as price level 2 and loaded false. When CatalogItem gets a new data
    // field, set it here and check it in the copy tests.
    auto item = std::make_unique<CatalogItem>();
    item->SetId(42);
    item->SetPageID(200);
    item->SetGlobalPageId(100);
    item->SetLangID(3);
    item->SetContactId(9);
    item->SetStateTypeId(1);
    // The progress state combines a flag with a number in one integer; a copy must carry both
    // parts.
    item->SetProgressStateId(CatalogItem::PROGRESS_IN_PROCESS | 2);
    item->SetDateCreated(wxDateTime(1, wxDateTime::Mar, 2024, 10, 0, 0));
    item->SetRefreshStarted(wxDateTime(2, wxDateTime::Mar, 2024, 11, 0, 0));
    item->SetManufactureDate(2005 * 16 + 3);
    item->SetManufactureDateText("3/2005");
    item->SetLastInspectionDate(2012 * 16 + 5);
    item->SetPrice(12500.5);
    // The display texts deliberately do not match the numbers beside them, so a copied text cannot
    // be confused with one worked out from the number.
    item->SetPriceText("$ 13,000");
    item->SetPower(85000);
    item->SetPowerText("116 hp");
    item->SetMileage(125000);
    item->SetMileageText("77,671 mi");
    item->SetCurrencyId(801);
    item->SetMark("AUDI");
    item->SetModel("A4");
    item->SetModelVariant("Avant");
    item->SetFuelTypeOrGearbox("Diesel");
    item->SetVAT(static_cast<CatalogItem::VAT>(19));
    item->SetColor("Red");
    item->SetMetallic(true);
    item->SetZipCode("10115");
    item->SetPhone("0301234");
    item->SetCategory("Estate");
    item->SetShortAddress("Germany Berlin");
    item->SetStateId(CatalogItem::COMMERCE_STATE_SOLD);
    item->SetVinCode("VIN");
    item->SetImage("/p/S1.jpg");
    item->SetImages("0;;/p/;1");
    item->SetFullInfo("detail");
    item->SetDetailUrls("http://a.example/1");
    item->SetBigImagesUrls("http://a.example/1.jpg;");
    // The opposite of a new record's state, which lets the clone test see that this flag is not
    // carried over.
    item->SetLoaded(false);
    item->SetPriceLevel(2);
    item->SetSearchCriteriaId(77);
    // These three parts are given as raw pointers for the offer to own. They must be present here
    // so that finding null in a copy proves something.
    item->SetImageList(new CatalogItemImages("/p/"));
    item->SetDetailInfo(new DetailInfo());
    item->SetShortIndex(new ShortIndexStruct());
    return item;
}

} // namespace

TEST(CatalogItemTest, CloneCopiesTheDataFieldsOnly)
{
    ParameterStore store;
    std::unique_ptr<CatalogItem> item = FullOffer();
    // Gives the original a non-empty entry list; otherwise the empty list expected of the clone
    // would prove nothing.
    item->AddIndex(store.Entry(1, 0, Text(101, "AUDI"), g_none), "Audi");
    std::unique_ptr<CatalogItem> clone(item->Clone());
    // The original goes first: the clone must not share anything with it.
    const wxString mark = item->GetMark();
    item.reset();

    EXPECT_EQ(42u, clone->GetId());
    EXPECT_EQ(200u, clone->GetPageID());
    EXPECT_EQ(100u, clone->GetGlobalPageId());
    EXPECT_EQ(3, clone->GetLangID());
    EXPECT_EQ(9u, clone->GetContactId());
    EXPECT_EQ(1, clone->GetStateTypeId());
    EXPECT_EQ(CatalogItem::PROGRESS_IN_PROCESS | 2, clone->GetProgressStateId());
    EXPECT_EQ(wxDateTime(1, wxDateTime::Mar, 2024, 10, 0, 0), clone->GetDateCreated());
    EXPECT_EQ(wxDateTime(2, wxDateTime::Mar, 2024, 11, 0, 0), clone->GetRefreshStarted());
    EXPECT_EQ(2005 * 16 + 3, clone->GetManufactureDate());
    // The date text is the one display text that Clone leaves out: the original had "3/2005".
    // Those for price, power and mileage are carried over.
    EXPECT_TRUE(clone->GetManufactureDateText().empty());
    EXPECT_EQ(2012 * 16 + 5, clone->GetLastInspectionDate());
    EXPECT_EQ(12500.5, clone->GetPrice());
    EXPECT_EQ("$ 13,000", clone->GetPriceText());
    EXPECT_EQ(85000.0, clone->GetPower());
    EXPECT_EQ("116 hp", clone->GetPowerText());
    EXPECT_EQ(125000u, clone->GetMileage());
    EXPECT_EQ("77,671 mi", clone->GetMileageText());
    EXPECT_EQ(801, clone->GetCurrencyId());
    EXPECT_EQ(mark, clone->GetMark());
    EXPECT_EQ("A4", clone->GetModel());
    EXPECT_EQ("Avant", clone->GetModelVariant());
    EXPECT_EQ("Diesel", clone->GetFuelTypeOrGearbox());
    EXPECT_EQ(19, clone->GetVAT());
    EXPECT_EQ("Red", clone->GetColor());
    EXPECT_TRUE(clone->IsMetallic());
    EXPECT_EQ("10115", clone->GetZipCode());
    EXPECT_EQ("0301234", clone->GetPhone());
    EXPECT_EQ("Estate", clone->GetCategory());
    EXPECT_EQ("Germany Berlin", clone->GetShortAddress());
    EXPECT_EQ(CatalogItem::COMMERCE_STATE_SOLD, clone->GetStateId());
    EXPECT_EQ("VIN", clone->GetVinCode());
    EXPECT_EQ("/p/S1.jpg", clone->GetImage());
    EXPECT_EQ("0;;/p/;1", clone->GetImages());
    EXPECT_EQ("detail", clone->GetFullInfo());
    EXPECT_EQ("http://a.example/1", clone->GetDetailUrls());
    EXPECT_EQ("http://a.example/1.jpg;", clone->GetBigImagesUrls());
    EXPECT_EQ(2, clone->GetPriceLevel());
    EXPECT_EQ(77u, clone->GetSearchCriteriaId());
    // The original was set to false, so true shows that the clone starts with a new record's
    // state.
    EXPECT_TRUE(clone->IsLoaded());
    // None of the owned parts is copied or shared, so two items never delete the same object. Code
    // that needs the row or the entries of a clone has to supply them again.
    EXPECT_EQ(nullptr, clone->GetImageList());
    EXPECT_EQ(nullptr, clone->GetDetailInfo());
    EXPECT_EQ(nullptr, clone->GetShortIndex());
    EXPECT_TRUE(clone->GetIndexs()->IsEmpty());
}

TEST(CatalogItemTest, CopyDataKeepsIdentityAndDisplayTexts)
{
    std::unique_ptr<CatalogItem> from = FullOffer();
    // Runs the same checks with and without dropping the detail, on a new target each time. The
    // source is shared by both rounds, so CopyData must leave it intact.
    for (bool dropDetail : {false, true})
    {
        SCOPED_TRACE(dropDetail);
        CatalogItem target;
        target.SetId(5);
        target.SetPageID(6);
        target.SetGlobalPageId(7);
        target.SetLangID(8);
        target.SetPriceText("old price");
        target.SetPowerText("old power");
        target.SetMileageText("old mileage");
        target.SetManufactureDateText("old date");
        // The pointer is kept to recognise the target's own detail after the copy.
        auto* detail = new DetailInfo();
        target.SetDetailInfo(detail);
        target.CopyData(from.get(), dropDetail);

        // The four ids of the target stay, although the source has other values for each of them.
        EXPECT_EQ(5u, target.GetId());
        EXPECT_EQ(6u, target.GetPageID());
        EXPECT_EQ(7u, target.GetGlobalPageId());
        EXPECT_EQ(8, target.GetLangID());
        // All four display texts of the target stay as well. This differs from Clone, which copies
        // three of them.
        EXPECT_EQ("old price", target.GetPriceText());
        EXPECT_EQ("old power", target.GetPowerText());
        EXPECT_EQ("old mileage", target.GetMileageText());
        EXPECT_EQ("old date", target.GetManufactureDateText());
        EXPECT_EQ("AUDI", target.GetMark());
        EXPECT_EQ(12500.5, target.GetPrice());
        EXPECT_EQ(77u, target.GetSearchCriteriaId());
        EXPECT_EQ(CatalogItem::COMMERCE_STATE_SOLD, target.GetStateId());
        // The target either loses its detail or keeps the one it had; the source's detail is not
        // taken over in either round. After a drop the old pointer is not used again.
        EXPECT_EQ(dropDetail ? nullptr : detail, target.GetDetailInfo());
        EXPECT_EQ(nullptr, target.GetImageList());
    }
}

// A list row keeps its texts beside the list columns only once one is set; copying a row
// that has none over a complete offer must still clear them, as copying empty texts did.
TEST(CatalogItemTest, CopyDataFromAListRowClearsTheOtherTexts)
{
    // Starts with every text filled, so that each empty string below must come from the copy.
    std::unique_ptr<CatalogItem> target = FullOffer();
    target->SetPriceText("old price");
    CatalogItem row;
    row.SetMark("BMW");
    row.SetLoaded(false);
    target->CopyData(&row, false);
    EXPECT_EQ("BMW", target->GetMark());
    // The list holds addresses, which works only because these getters return references; a getter
    // changed to return by value would no longer compile here.
    for (const wxString* text :
         {&target->GetModelVariant(), &target->GetColor(), &target->GetPhone(), &target->GetShortAddress(),
          &target->GetVinCode(), &target->GetImage(), &target->GetFullInfo(), &target->GetDetailUrls(),
          &target->GetBigImagesUrls(), &target->GetFuelTypeOrGearbox()})
        EXPECT_EQ("", *text);
    // Images fall back to ";", the empty value of a new record, and not to an empty string.
    EXPECT_EQ(";", target->GetImages());
    // Clearing stops at the display texts, which belong to the target even when the source has
    // none.
    EXPECT_EQ("old price", target->GetPriceText());

    // Cloning a bare row must likewise give the empty values for texts that were never set.
    std::unique_ptr<CatalogItem> clone(row.Clone());
    EXPECT_EQ("BMW", clone->GetMark());
    EXPECT_EQ(";", clone->GetImages());
    EXPECT_EQ("", clone->GetPriceText());
}

TEST(CatalogItemTest, ResultDataDeletesItsOffers)
{
    // Declared first and so destroyed last, because the offer's entry points to a parameter kept
    // here.
    ParameterStore store;
    auto result = std::make_unique<ResultData>();
    std::unique_ptr<CatalogItem> offer = FullOffer();
    offer->AddIndex(store.Entry(1, 0, Text(101, "AUDI"), g_none), "Audi");
    // The unique_ptr gives up the offer, since from here on the result deletes it; keeping both
    // owners would delete it twice.
    result->GetOutputData().Add(offer.release());
    // A bare offer next to the full one, so that deletion is run both with and without owned
    // parts.
    result->GetOutputData().Add(new CatalogItem());
    EXPECT_EQ(2u, result->GetOutputData().GetCount());
    // Leaks or double frees show under the address sanitizer.
    result.reset();
}
