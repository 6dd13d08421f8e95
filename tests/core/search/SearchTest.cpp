/*
 * Follows a typed search text from its split into phrases and words, through the LIKE condition
 * built from them, to the records that condition finds. The fixture stores a fixed set of offers
 * and contacts, and one table of cases runs the same condition against both, with the column name
 * filled in for each. Smaller tests then pin down the order of the split, the reading of quote
 * runs and the handling of German stop words.
 */
#include "core/search/Search.h"

#include "data/Contact.h"
#include "data/ContactItems.h"
#include "database/SqlQueryBuilder.h"
#include "database/StorageFixture.h"

#include <gtest/gtest.h>
#include <vector>

using Dravnel::Core::Contact;
using Dravnel::Core::ContactItems;
using Dravnel::Core::Search;
using Dravnel::Core::SqlQueryBuilder;

namespace
{

using Texts = std::vector<wxString>;

// Makes the result comparable as a whole, so the order of the entries is checked along with their
// texts.
Texts ToTexts(const wxArrayString& list) { return Texts(list.begin(), list.end()); }

/// What one typed text gives, and what its condition finds among the stored offers (by their
/// full text) and contacts (by name) of the fixture.
struct SearchCase
{
    // Shown with a failed check, as all cases run in one loop.
    const char* what;
    wxString text;
    Texts phrases;
    Texts words;
    // The condition before a column is filled in: %s stands for the column and each percent sign
    // is doubled, as in a printf format. The space at the end belongs to it, since FindOffers
    // appends ORDER BY directly.
    wxString request;
    Texts offers;
    Texts contacts;
};

// Several texts are near misses of each other. "50%" beside "500" and "a_b" beside "axb" would
// both be found if a wildcard character were not escaped, and the two golf offers differ in the
// order of their words.
const Texts OFFERS = {"vw golf variant diesel tdi 105 ps",
                      "vw golf tdi 105 diesel",
                      "opel astra 50% anzahlung",
                      "opel astra 500 ps",
                      "audi a4 avant",
                      "o'neil motors",
                      "felge 12\" alu",
                      "kabel a_b",
                      "kabel axb",
                      "pfad c:\\wagen"};
// Cases that match everything compare with this list in order, so the names must stand in the
// order in which the contact list returns them. Their capitals also show that a lower-case
// condition finds mixed-case names.
const Texts CONTACTS = {"Autohaus O'Neil", "Golf Diesel Tdi 105 Service", "Rabatt 50% sofort", "Rabatt 500"};

class SearchTest : public Dravnel::Test::StorageFixture
{
protected:
    void SetUp() override
    {
        // An override replaces the base version, so the call must be explicit, and it comes first
        // because the inserts below use what the base class provides.
        StorageFixture::SetUp();
        for (const wxString& text : OFFERS)
        {
            Exec("INSERT INTO CatalogItem(pageID, globalPageId, contactId, stateTypeId, progressStateId, dateCreated, "
                 "currencyId, mark, model, modelVariant) VALUES(1, 1, 0, 0, 0, 0, 800, 'M', 'X', 'V');");
            // A quote inside an SQL literal is written twice: o'neil becomes o''neil. Undoubled,
            // it would end the literal early and break the statement.
            wxString quoted = text;
            quoted.Replace("'", "''");
            // The index row takes the highest catalogId, that of the offer inserted just before,
            // so ordering by catalogItemID gives the order of OFFERS.
            Exec("INSERT INTO ShortCatalogIndex(pageID, globalPageId, indxFullText, catalogItemID) VALUES(1, 1, '" +
                 quoted + "', (SELECT max(catalogId) FROM CatalogItem));");
        }
        for (const wxString& name : CONTACTS)
        {
            Contact contact(Contact::CONTACT_DEALER, name);
            ASSERT_TRUE(m_provider.AddNewContact(&contact));
        }
    }

    /// The full texts of the offers whose index row the filled condition matches.
    Texts FindOffers(const wxString& request)
    {
        Texts found;
        for (const auto& row :
             Query("SELECT indxFullText FROM ShortCatalogIndex WHERE " +
                   SqlQueryBuilder::FillSearchTemplate(request, "indxFullText") + "ORDER BY catalogItemID;"))
            found.push_back(row[0]);
        return found;
    }

    /// The names of the contacts that the contact list's search finds with the condition.
    Texts FindContacts(const wxString& request)
    {
        ContactItems list;
        list.SetSearchRequest(request);
        // The contacts were stored as dealers; with CONTACT_NOT_SET they are still found, so the
        // condition alone decides.
        EXPECT_TRUE(m_provider.LoadContacts(Contact::CONTACT_NOT_SET, &list));
        Texts names;
        // The list mixes heading rows with contacts. The cast below holds for rows that are no
        // group.
        for (size_t row = 0; row < list.GetCount(); ++row)
            if (!list[row]->IsGroup())
                names.push_back(static_cast<Contact*>(list[row]->GetItem())->GetName());
        return names;
    }
};

TEST_F(SearchTest, TypedTextsSplitIntoConditionsThatFindExactlyTheirRecords)
{
    // In the condition the words come before the phrases, and the parts must occur in that order:
    // golf, diesel, "tdi 105" finds the first golf offer but not the one where diesel comes last.
    // The ESCAPE clause appears just where the text holds a percent sign, an underscore or a
    // backslash. For 50% the filled condition is LIKE '%50\%%' ESCAPE '\': an escaped sign, then a
    // wildcard. Stop words remain in the word list but not in the condition, so a text made up of
    // them matches everything.
    const std::vector<SearchCase> cases = {
        {"empty text matches everything", "", {}, {}, "%s LIKE '%%' ", OFFERS, CONTACTS},
        {"words, then the phrase, in this order",
         "golf \"tdi 105\" diesel",
         {"tdi 105"},
         {"golf", "diesel"},
         "%s LIKE '%%golf%%diesel%%tdi 105%%' ",
         {"vw golf variant diesel tdi 105 ps"},
         {"Golf Diesel Tdi 105 Service"}},
        {"stop words only", "der und die", {}, {"der", "und", "die"}, "%s LIKE '%%' ", OFFERS, CONTACTS},
        {"single quote in a word",
         "O'Neil",
         {},
         {"o'neil"},
         "%s LIKE '%%o''neil%%' ",
         {"o'neil motors"},
         {"Autohaus O'Neil"}},
        {"single quote in a phrase",
         "\"o'neil motors\"",
         {"o'neil motors"},
         {},
         "%s LIKE '%%o''neil motors%%' ",
         {"o'neil motors"},
         {}},
        {"doubled quote outside a phrase is one quote",
         "12\"\" alu",
         {},
         {"12\"", "alu"},
         "%s LIKE '%%12\"%%alu%%' ",
         {"felge 12\" alu"},
         {}},
        {"unclosed phrase is read as words",
         "audi \"a4 avant",
         {},
         {"audi", "a4", "avant"},
         "%s LIKE '%%audi%%a4%%avant%%' ",
         {"audi a4 avant"},
         {}},
        {"upper case is matched in lower case",
         "GOLF Tdi",
         {},
         {"golf", "tdi"},
         "%s LIKE '%%golf%%tdi%%' ",
         {"vw golf variant diesel tdi 105 ps", "vw golf tdi 105 diesel"},
         {"Golf Diesel Tdi 105 Service"}},
        {"percent sign matches only itself",
         "50%",
         {},
         {"50%"},
         "%s LIKE '%%50\\%%%%' ESCAPE '\\' ",
         {"opel astra 50% anzahlung"},
         {"Rabatt 50% sofort"}},
        {"underscore matches only itself", "a_b", {}, {"a_b"}, "%s LIKE '%%a\\_b%%' ESCAPE '\\' ", {"kabel a_b"}, {}},
        {"escape character matches only itself",
         "c:\\wagen",
         {},
         {"c:\\wagen"},
         "%s LIKE '%%c:\\\\wagen%%' ESCAPE '\\' ",
         {"pfad c:\\wagen"},
         {}},
    };
    for (const SearchCase& test : cases)
    {
        SCOPED_TRACE(test.what);
        wxArrayString phrases, words;
        // Split, condition and search results are checked one after the other, so a failure shows
        // at which step the text went wrong.
        Search::FillSearchStrings(test.text, phrases, words);
        EXPECT_EQ(test.phrases, ToTexts(phrases));
        EXPECT_EQ(test.words, ToTexts(words));
        const wxString request = Search::GetRequestString(test.text);
        EXPECT_EQ(test.request, request);
        EXPECT_EQ(test.offers, FindOffers(request));
        EXPECT_EQ(test.contacts, FindContacts(request));
    }
}

TEST(SearchStrings, OneListHoldsThePhrasesBeforeTheWords)
{
    wxArrayString out;
    // An entry already present must survive: the call appends and does not clear the array.
    // Phrases then precede words even when typed after them, the reverse of their order in the
    // condition.
    out.Add("kept");
    Search::FillSearchStrings("golf \"tdi 105\" diesel \"kombi\"", out);
    EXPECT_EQ((Texts{"kept", "tdi 105", "kombi", "golf", "diesel"}), ToTexts(out));
}

TEST(SearchStrings, QuoteRunsOpenAndClosePhrasesOnlyWhenOdd)
{
    struct Case
    {
        wxString text;
        Texts phrases;
        Texts words;
    };
    // Two quotes in a row stand for one quote character, and an odd one left over opens or closes
    // a phrase. In the first case the run of three gives a quote and an opening, the run of two a
    // quote inside the phrase, and the last three a quote and the end. A phrase may touch a word
    // without a space and keeps its own blanks, while tabs and line ends separate words.
    const std::vector<Case> cases = {
        {"\"\"\"a\"\" b\"\"\"", {"\"a\" b\""}, {}},
        {"x\"y z\"w", {"y z"}, {"x", "w"}},
        {"\" padded \"", {" padded "}, {}},
        {"\"\"", {}, {"\""}},
        {"tab\tand\r\nlines", {}, {"tab", "and", "lines"}},
    };
    for (const Case& test : cases)
    {
        wxArrayString phrases, words;
        Search::FillSearchStrings(test.text, phrases, words);
        EXPECT_EQ(test.phrases, ToTexts(phrases)) << test.text;
        EXPECT_EQ(test.words, ToTexts(words)) << test.text;
    }
}

TEST(SearchStrings, GermanStopWordsAreLeftOutOfWordsButNotOfPhrases)
{
    // These literals hold letters outside ASCII, so they are converted explicitly from UTF-8.
    EXPECT_TRUE(Search::IsStopWord(wxString::FromUTF8("daß")));
    EXPECT_TRUE(Search::IsStopWord(wxString::FromUTF8("müßt")));
    EXPECT_FALSE(Search::IsStopWord("golf"));
    // "Für" and the first "der" are dropped despite the capital letter, and GOLF is put in lower
    // case. The "der" inside the quotes stays, as a phrase is searched for as typed apart from its
    // case.
    EXPECT_EQ(wxString::FromUTF8("%s LIKE '%%golf%%der golf%%' "),
              Search::GetRequestString(wxString::FromUTF8("Für der GOLF \"der golf\"")));
}

} // namespace
