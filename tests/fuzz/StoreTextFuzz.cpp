// Drives page text on its way into the store: the body decoded in the charset the first byte
// chooses (or taken as raw code points, as a page's numeric entities can make them), the page
// text cleaned and its entities decoded, then written as an offer's address, make,
// description and full-text index by the statements the detail command joins into one batch,
// beside another offer's. The batch must always be stored whole, every stored text must read
// back as valid UTF-8, and the address as the text that was put in.
#include "FuzzSupport.h"
#include "commands/OfferTextLimit.h"
#include "commands/PageResponse.h"
#include "commands/Utils.h"
#include "data/ArrayCatalogs.h"
#include "data/CatalogItem.h"
#include "data/DetailInfo.h"
#include "data/ShortIndexStruct.h"
#include "data/text/PageCharacters.h"
#include "database/DataBaseProvider.h"
#include "database/DataBaseSchema.h"
#include "database/SqlText.h"
#include "wxpoco/wxDecompress.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <wx/filename.h>

using namespace Dravnel::Core;

namespace
{

[[noreturn]] void Fail(const char* reason)
{
    std::fprintf(stderr, "store text fuzz: %s\n", reason);
    std::abort();
}

/// A database file of the program's schema with two stored offers: one that takes the
/// input's texts, one whose own texts must come through beside them.
struct Store
{
    Store()
    {
        const wxString home = wxGetenv("DRAVNEL_HOME");
        file = home + wxFileName::GetPathSeparator() + "store.db";
        provider = std::make_unique<DataBaseProvider>(file);
        if (!provider->Create(home) || !provider->CreateDB(DataBaseSchema::GetScript()))
            Fail("the database cannot be made");
        // The program's page cache is made for lists of a million rows; two rows need little,
        // and a small one keeps the instrumented allocator from slowing every input down.
        provider->RunQuery("PRAGMA cache_size = -1024;");
        ArrayCatalogs offers;
        for (auto* offer : {&taking, &other})
        {
            *offer = std::make_unique<CatalogItem>();
            (*offer)->SetPageID(200);
            (*offer)->SetGlobalPageId(100);
            (*offer)->SetLangID(1);
            (*offer)->SetDateCreated(wxDateTime(static_cast<time_t>(1700000000)));
            (*offer)->SetMark("Tver");
            (*offer)->SetShortIndex(new ShortIndexStruct());
            offers.Add(offer->get());
        }
        if (!provider->AddCatalogItems(offers) || !taking->GetDetailInfo() || !other->GetDetailInfo())
            Fail("the offers cannot be stored");
        other->GetDetailInfo()->AddExtendedItem("Description", "the other offer's own description", 1);
        other->SetShortAddress("Kazan, Lenina 5");
        if (sqlite3_open_v2(file.utf8_str(), &reader, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            Fail("the database cannot be read");
    }
    ~Store() { sqlite3_close(reader); }
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    /// The stored bytes of a column of the offer's row joined with its short index row.
    std::string Stored(const CatalogItem& offer, const char* column) const
    {
        sqlite3_stmt* stmt = nullptr;
        std::string bytes;
        const std::string sql = std::string("SELECT ") + column +
                                " FROM CatalogItem JOIN ShortCatalogIndex ON catalogItemID = catalogId WHERE "
                                "catalogId = " +
                                std::to_string(offer.GetId());
        if (sqlite3_prepare_v2(reader, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK ||
            sqlite3_step(stmt) != SQLITE_ROW)
            Fail("a stored row cannot be read");
        const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt, 0));
        bytes.assign(data ? data : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
        sqlite3_finalize(stmt);
        return bytes;
    }

    wxString file;
    std::unique_ptr<DataBaseProvider> provider;
    /// A connection of its own, as another reader of the file has.
    sqlite3* reader = nullptr;
    std::unique_ptr<CatalogItem> taking;
    std::unique_ptr<CatalogItem> other;
};

Store* g_store = nullptr;

void SetUp()
{
    Dravnel::Test::UseTemporaryHome();
    g_store = new Store();
}

bool HoldsOnlyPageCharacters(const wxString& text)
{
    for (const wxUniChar c : text)
    {
        const auto code = static_cast<wxUint32>(c.GetValue());
        if (!PageCharacters::IsCharacter(code) || PageCharacters::IsDroppedControl(code))
            return false;
    }
    return true;
}

bool ValidUtf8(const std::string& bytes)
{
    wxString text;
    size_t valid = 0;
    return wxDecompress::DecodeUtf8(bytes, text, valid) == 0;
}

/// Stores the text as the offer's texts in one batch with the other offer's, and checks what
/// is stored.
void StoreText(const wxString& text)
{
    Store& store = *g_store;
    CatalogItem& offer = *store.taking;
    wxString address = text;
    OfferTextLimit::Bound(address, OfferTextLimit::MaxFieldBytes, "address");
    wxString description = text;
    OfferTextLimit::Bound(description, OfferTextLimit::MaxDescriptionBytes, "Description");
    offer.SetShortAddress(address);
    offer.SetMark(address);
    offer.GetDetailInfo()->AddExtendedItem("Description", description, 1);
    offer.GetShortIndex()->indxFullText = description.Lower();
    const wxString batch = store.provider->GetSqlQuerysToUpdateCatalogItem(&offer) +
                           store.provider->GetSqlQuerysToUpdateCatalogItem(store.other.get());
    if (!store.provider->RunQuery(batch))
        Fail("a batch with the text was not stored");
    for (const char* column : {"shortAddress", "mark", "fullInfo", "indxFullText"})
        if (!ValidUtf8(store.Stored(offer, column)))
            Fail("a stored text is no valid UTF-8");
    // What a reader of the file gets is the text put in: each code point without a UTF-8
    // form as U+FFFD, NUL and the search marks dropped.
    wxString expected;
    for (const wxUniChar c : address)
        if (c != wxUniChar(0) && !IsSearchMark(c))
            expected += PageCharacters::IsCharacter(static_cast<wxUint32>(c.GetValue()))
                            ? c
                            : wxUniChar(PageCharacters::Replacement);
    const std::string stored = store.Stored(offer, "shortAddress");
    if (wxString::FromUTF8(stored.data(), stored.size()) != expected)
        Fail("the stored address is not the text put in");
    if (store.Stored(*store.other, "shortAddress") != "Kazan, Lenina 5")
        Fail("the other offer's address was not stored");
}

void Page(const Dravnel::Test::FuzzInput& input, const wxString& contentType)
{
    wxString text = DecodePageBody(input.text, contentType);
    // Every charset reads every body: only the controls it may hold can leave nothing.
    if (!input.text.empty() && text.empty())
        Fail("a page of bytes gave no text");
    PageCharacters::Clean(text);
    const wxString decoded = DecodeHtmlEntities(text);
    if (!HoldsOnlyPageCharacters(text) || !HoldsOnlyPageCharacters(decoded))
        Fail("a page text holds a code point it may not keep");
    StoreText(decoded);
}

void Utf8Page(const Dravnel::Test::FuzzInput& input) { Page(input, "text/html; charset=utf-8"); }
void Cp1251Page(const Dravnel::Test::FuzzInput& input) { Page(input, "text/html; charset=windows-1251"); }
void Latin1Page(const Dravnel::Test::FuzzInput& input) { Page(input, "text/html; charset=iso-8859-1"); }
void UndeclaredPage(const Dravnel::Test::FuzzInput& input) { Page(input, "text/html"); }

/// Every four bytes one code point, any 32-bit value: what reaches the store when a text
/// escaped every cleaning.
void CodePoints(const Dravnel::Test::FuzzInput& input)
{
    wxString text;
    for (size_t at = 0; at + 4 <= input.text.size(); at += 4)
    {
        wxUint32 code = 0;
        for (size_t k = 0; k < 4; ++k)
            code |= static_cast<wxUint32>(static_cast<unsigned char>(input.text[at + k])) << (8 * k);
        text += static_cast<wxStringCharType>(code);
    }
    StoreText(text);
}

} // namespace

const Dravnel::Test::FuzzTarget& Dravnel::Test::GetFuzzTarget()
{
    static const FuzzTarget target{SetUp, {Utf8Page, Cp1251Page, Latin1Page, UndeclaredPage, CodePoints}};
    return target;
}
