/*
 * Tests how a detail is written to and read from its two stored forms, separator-based text and
 * XML, and how a contact is filled from its lines. Most round trips compare Describe() of the
 * detail before and after, so a field missing there would go unchecked. The text reader must get a
 * detail out of any damaged text and log what it had to mend, while the XML reader refuses an
 * invalid document with one message. The remaining tests cover cloning, the resolving of parameter
 * ids and the search by model type.
 */
#include "data/DetailInfo.h"

#include "data/Contact.h"
#include "data/DetailInfoHendler.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

using namespace Dravnel::Core;
using namespace Dravnel::Test;

namespace
{

const wxString g_fixtures = wxString(DRAVNEL_TEST_DATA_DIR) + "/detailinfo/";

/// Detail text written readably: "|" stands for U+001E, "#" for U+001D, "^" for U+001F.
wxString Text(const wxString& readable)
{
    // Every occurrence is replaced, so a test text cannot hold these three characters as
    // themselves.
    wxString text(readable);
    text.Replace("|", wxString(wxUniChar(0x1E)));
    text.Replace("#", wxString(wxUniChar(0x1D)));
    text.Replace("^", wxString(wxUniChar(0x1F)));
    return text;
}

/// Everything a detail holds, lines as "id,vid,map,ui,mod,area,msr,name,label,value",
/// then the flag, then the entries as "name=text@language".
wxString Describe(const DetailInfo& detail)
{
    wxString text;
    const DetailInfoItems& items = detail.GetItems();
    for (size_t i = 0; i < items.GetCount(); ++i)
    {
        const DetailInfoItem* item = items[i];
        // The ids are printed at full width, so that a value beyond 32 bits shows up instead of
        // being cut by the test itself.
        text << wxString::Format("%zu,%zu,%d,%d,%d,%d,%d,", item->GetParameterId(), item->GetValueId(),
                                 item->GetMapType(), item->GetUIType(), item->GetModelType(), item->GetArea(),
                                 item->GetMeasureGroup())
             << item->GetName() << "," << item->GetValueLabel() << "," << item->GetValueText() << ";";
    }
    text << " flag=" << (detail.ShowOriginalDescription() ? "1" : "0");
    for (const auto& [name, data] : detail.GetExtendedItems())
        text << " " << name << "=" << data->GetText() << "@" << data->GetLanguage();
    return text;
}

// Must stay in step with example.txt, whose bytes are compared with the written form of this
// detail.
std::unique_ptr<DetailInfo> Example()
{
    auto detail = std::make_unique<DetailInfo>();
    auto* item = new DetailInfoItem(12, 7, "Audi");
    item->SetUIType(3);
    item->SetModelType(1);
    item->SetArea(2);
    item->SetValueLabel("Audi");
    detail->AddItem(item);
    detail->AddExtendedItem("Description", "Good car", 3);
    return detail;
}

// Takes ownership of the raw pointer that the reader returns.
std::unique_ptr<DetailInfo> Read(const wxString& text)
{
    return std::unique_ptr<DetailInfo>(DetailInfoHendler::CreateDetailInfo(text));
}

TEST(DetailInfoText, ExampleMatchesTheStoredBytesAndReadsBack)
{
    const std::string stored = ReadBytes(g_fixtures + "example.txt");
    // Stops on an empty fixture, so that the failure points to the file and not to the writer.
    ASSERT_FALSE(stored.empty());
    const wxString written = DetailInfoHendler::CreateString(Example().get());
    EXPECT_EQ(stored, std::string(written.utf8_str()));

    // The explicit size keeps the whole content, even if it held a null byte.
    const auto read = Read(wxString::FromUTF8(stored.data(), stored.size()));
    EXPECT_EQ(Describe(*Example()), Describe(*read));
    // Writing the detail just read must give the same text again, so storing it repeatedly does
    // not change it.
    EXPECT_EQ(written, DetailInfoHendler::CreateString(read.get()));
}

TEST(DetailInfoText, EmptyDetail)
{
    DetailInfo empty;
    // The text has a part for the lines and a part for the flag and entries, with U+001F between
    // them. Each record ends with U+001D, so a detail without lines or entries is the separator,
    // the flag 0 and one record end.
    EXPECT_EQ(Text("^0#"), DetailInfoHendler::CreateString(&empty));
    LogCapture log;
    EXPECT_EQ(" flag=0", Describe(*Read("")));
    EXPECT_EQ(" flag=0", Describe(*Read(Text("^0#"))));
    EXPECT_TRUE(log.Texts().empty());
}

TEST(DetailInfoText, RoundTripOfEveryField)
{
    DetailInfo detail;
    // 4000000000 is above 2147483647, the largest signed 32-bit number, so a detour through int
    // would turn it negative.
    auto* item = new DetailInfoItem(4000000000u, 1, "DE");
    item->SetMapType(-3);
    item->SetUIType(8);
    item->SetModelType(101);
    item->SetArea(6);
    item->SetMeasureGroup(2);
    item->SetName("Land");
    item->SetValueLabel("Deutschland äöü");
    detail.AddItem(item);
    detail.AddItem(new DetailInfoItem(5, 0, ""));
    // A line break is no separator and must come back unchanged.
    detail.AddExtendedItem("Description", "Zeile 1\nZeile 2", 3);
    detail.AddExtendedItem("Description_1", "", -1);
    detail.SetOriginalDescriptionFlag(true);

    const wxString text = DetailInfoHendler::CreateString(&detail);
    // The capture starts after the writing, so it shows that reading a well-formed text logs
    // nothing.
    LogCapture log;
    const auto read = Read(text);
    EXPECT_EQ(Describe(detail), Describe(*read));
    EXPECT_EQ(text, DetailInfoHendler::CreateString(read.get()));
    EXPECT_TRUE(log.Texts().empty());
}

TEST(DetailInfoText, IdsKeepTheirLow32Bits)
{
    DetailInfo detail;
    // 2^32 + 5 keeps only its low 32 bits and is written as 5, and 2^32 + 6 as 6. The cast to
    // size_t comes before the shift, since shifting an int by 32 is undefined.
    detail.AddItem(new DetailInfoItem((size_t(1) << 32) + 5, (size_t(1) << 32) + 6, "v"));
    EXPECT_EQ(Text("5|6|0|0|0|0|0|||v#^0#"), DetailInfoHendler::CreateString(&detail));
}

TEST(DetailInfoText, SeparatorsInPageTextCannotShiftFields)
{
    DetailInfo detail;
    // Separators inside a value would otherwise end the field or record early and move all that
    // follows. The writer puts a blank in place of each, so "a|b#c^d" is stored as "a b c d".
    auto* item = new DetailInfoItem(1, 2, Text("a|b#c^d"));
    item->SetName(Text("n#"));
    item->SetValueLabel(Text("^l"));
    detail.AddItem(item);
    detail.AddItem(new DetailInfoItem(3, 4, "next"));
    detail.AddExtendedItem(Text("Desc|ription"), Text("x#1^y|z"), 3);

    const wxString text = DetailInfoHendler::CreateString(&detail);
    EXPECT_EQ(Text("1|2|0|0|0|0|0|n | l|a b c d#3|4|0|0|0|0|0|||next#^0#Desc ription|x 1 y z|3#"), text);
    LogCapture log;
    // Both lines and the entry come back with their fields in place; only the replaced separators
    // are lost.
    EXPECT_EQ("1,2,0,0,0,0,0,n , l,a b c d;3,4,0,0,0,0,0,,,next; flag=0 Desc ription=x 1 y z@3", Describe(*Read(text)));
    EXPECT_TRUE(log.Texts().empty());
}

struct DamagedCase
{
    const char* name;
    const char* text; // readable form
    const char* expected;
    // False marks texts that the reader takes in silence, even if they are not in the form the
    // writer gives, such as an entry without a language.
    bool logged;
};

class DamagedDetailText : public testing::TestWithParam<DamagedCase>
{
};

TEST_P(DamagedDetailText, GivesWhatItHolds)
{
    const DamagedCase& c = GetParam();
    LogCapture log;
    const auto detail = Read(Text(c.text));
    // Damage must never lead to a null result.
    ASSERT_TRUE(detail);
    EXPECT_EQ(c.expected, Describe(*detail)) << c.name;
    EXPECT_EQ(c.logged, !log.Texts().empty()) << c.name;
}

// Missing fields become 0 or empty and surplus ones are dropped. Numbers are read as far as they
// go: "x1" gives 0, " 4" gives 4 and "5z" gives 5, while a number too large stops at
// 9223372036854775807. The flag is stricter: " 1" counts as 0. In "^1#^0#E|t|2#" all that follows
// the second part separator is ignored, so the flag stays 1 and entry E is lost.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedDetailText,
    testing::Values(
        DamagedCase{"no part separator", "1|2|0|0|0|0|0|||a#3|4|0|0|0|0|0|||b#",
                    "1,2,0,0,0,0,0,,,a;3,4,0,0,0,0,0,,,b; flag=0", true},
        DamagedCase{"three fields only", "12|7|5#^0#", "12,7,5,0,0,0,0,,,; flag=0", true},
        DamagedCase{"entry without language", "^0#Description|Good car#", " flag=0 Description=Good car@0", false},
        DamagedCase{"later entry wins", "^0#D|one|1#D|two|2#", " flag=0 D=two@2", false},
        DamagedCase{"flag with a blank", "^ 1#", " flag=0", true},
        DamagedCase{"flag other text", "^yes#", " flag=0", true}, DamagedCase{"flag set", "^1#", " flag=1", false},
        DamagedCase{"numbers with junk", "x1|+2|-3| 4|5z|6|7|n|l|v#^0#", "0,2,-3,4,5,6,7,n,l,v; flag=0", true},
        DamagedCase{"extra fields ignored", "1|2|3|4|5|6|7|n|l|v|w#^0#", "1,2,3,4,5,6,7,n,l,v; flag=0", true},
        DamagedCase{"empty records skipped", "##1|2|0|0|0|0|0|||v###^0##", "1,2,0,0,0,0,0,,,v; flag=0", true},
        DamagedCase{"separators only", "^^^", " flag=0", false},
        DamagedCase{"second part separator ignored", "^1#^0#E|t|2#", " flag=1", false},
        DamagedCase{"huge number", "99999999999999999999999|1|0|0|0|0|0|||v#^0#",
                    "9223372036854775807,1,0,0,0,0,0,,,v; flag=0", true}));

TEST(DetailInfoText, RandomTextsNeverFail)
{
    // The fixed seed gives the same texts in every run, so a failure can be repeated.
    std::mt19937 random(11);
    // Six of the twelve characters are separators, so about half of each text is structure; the
    // rest can form numbers, signs, blanks and junk.
    const char alphabet[] = "|#^|#^019-a ";
    for (int i = 0; i < 3000; ++i)
    {
        std::string readable(random() % 40, ' ');
        // The subtraction leaves out the terminating null of the array.
        for (char& c : readable)
            c = alphabet[random() % (sizeof(alphabet) - 1)];
        // A new capture for each text takes up the messages that damaged input causes.
        LogCapture log;
        const auto detail = Read(Text(readable));
        ASSERT_TRUE(detail);
        // What was read is written in the sound form, which reads back unchanged (ids
        // read as negative numbers come back reduced to 32 bits once).
        const wxString again = DetailInfoHendler::CreateString(detail.get());
        EXPECT_EQ(again, DetailInfoHendler::CreateString(Read(again).get())) << readable;
    }
}

TEST(DetailInfo, ExtendedEntries)
{
    DetailInfo detail;
    EXPECT_FALSE(detail.IsExistsExtendedItem("Description"));
    EXPECT_EQ(nullptr, detail.GetExtendedItem("Description"));
    detail.AddExtendedItem("Description", "first", 1);
    // A second entry of the same name replaces the first, text and language alike.
    detail.AddExtendedItem("Description", "second", 2);
    EXPECT_EQ(1u, detail.GetExtendedItems().size());
    EXPECT_TRUE(detail.IsExistsExtendedItem("Description"));
    // Entry names are case-sensitive.
    EXPECT_FALSE(detail.IsExistsExtendedItem("description"));
    ASSERT_NE(nullptr, detail.GetExtendedItem("Description"));
    EXPECT_EQ("second", detail.GetExtendedItem("Description")->GetText());
    EXPECT_EQ(2, detail.GetExtendedItem("Description")->GetLanguage());
}

TEST(DetailInfo, CloneIsDeep)
{
    auto detail = Example();
    detail->SetOriginalDescriptionFlag(true);
    detail->FillContact(new Contact(Contact::CONTACT_DEALER, "Dealer"));
    std::unique_ptr<DetailInfo> copy(detail->Clone());
    EXPECT_EQ(Describe(*detail), Describe(*copy));
    // Different addresses show that the copy has its own line, entry and contact objects.
    EXPECT_NE(detail->GetItems()[0], copy->GetItems()[0]);
    EXPECT_NE(detail->GetExtendedItem("Description"), copy->GetExtendedItem("Description"));
    ASSERT_NE(nullptr, copy->GetContact());
    EXPECT_NE(detail->GetContact(), copy->GetContact());
    EXPECT_EQ("Dealer", copy->GetContact()->GetName());
    // With the original gone, a line shared between the two would now be freed memory.
    detail.reset();
    EXPECT_EQ("Audi", copy->GetItems()[0]->GetValueText());
}

// All lines get parameter id 1 and value id 0, because filling a contact goes by the map type and
// the texts alone.
DetailInfoItem* Line(int mapType, const wxString& text, const wxString& label = wxString())
{
    auto* item = new DetailInfoItem(1, 0, text);
    item->SetMapType(mapType);
    item->SetValueLabel(label);
    return item;
}

TEST(DetailInfoContact, CopiesTheLinesByMapField)
{
    DetailInfo detail;
    // Each map type leads to one contact field. Type 6 takes the label "München" and not the value
    // text "muc"; types 8 and 19 lead nowhere. Type 2 comes twice, and the later line wins.
    for (DetailInfoItem* item :
         {Line(1, "0"), Line(2, "Autohaus"), Line(3, "DE"), Line(4, "BY"), Line(5, "80331"), Line(6, "muc", "München"),
          Line(7, "089"), Line(8, "ignored"), Line(13, "http://a"), Line(14, "m@a"), Line(15, "sk"), Line(16, "aol"),
          Line(17, "msn"), Line(18, "icq"), Line(19, "ignored"), Line(20, "Street 1"), Line(21, "http://logo"),
          Line(2, "Later name")})
        detail.AddItem(item);
    // Null asks the detail to build the contact from its own lines.
    detail.FillContact(nullptr);
    const Contact* contact = detail.GetContact();
    ASSERT_NE(nullptr, contact);
    EXPECT_EQ(0u, contact->GetId());
    EXPECT_EQ(Contact::CONTACT_DEALER, contact->GetType());
    EXPECT_EQ("Later name", contact->GetName());
    EXPECT_EQ("DE", contact->GetCountry());
    EXPECT_EQ("BY", contact->GetState());
    EXPECT_EQ("80331", contact->GetZipCode());
    EXPECT_EQ("München", contact->GetCity());
    EXPECT_EQ("089", contact->GetPhone1());
    // One phone number fills the first phone field only.
    EXPECT_EQ("", contact->GetPhone2());
    EXPECT_EQ("http://a", contact->GetUrl());
    EXPECT_EQ("m@a", contact->GetMail());
    EXPECT_EQ("sk", contact->GetSkype());
    EXPECT_EQ("aol", contact->GetAol());
    EXPECT_EQ("msn", contact->GetMsn());
    EXPECT_EQ("icq", contact->GetIcq());
    EXPECT_EQ("Street 1", contact->GetAddress());
    EXPECT_EQ("http://logo", contact->GetLogoAddress());
}

struct ContactCase
{
    const char* name;
    // Pairs of map type and value text, in the order in which the detail holds the lines; with
    // several lists this order affects the result.
    std::vector<std::pair<int, const char*>> lines;
    const char* expected; // type|phone1|phone2|mobile1|mobile2|fax1|fax2
};

class DetailContactNumbers : public testing::TestWithParam<ContactCase>
{
};

TEST_P(DetailContactNumbers, SpreadsTheLists)
{
    DetailInfo detail;
    for (const auto& [map, text] : GetParam().lines)
        detail.AddItem(Line(map, text));
    detail.FillContact(nullptr);
    const Contact* c = detail.GetContact();
    ASSERT_NE(nullptr, c);
    // Formatting the type first makes the left operand a wxString, so each plus after it joins
    // strings.
    EXPECT_EQ(GetParam().expected, wxString::Format("%d|", c->GetType()) + c->GetPhone1() + "|" + c->GetPhone2() + "|" +
                                       c->GetMobile1() + "|" + c->GetMobile2() + "|" + c->GetFax1() + "|" +
                                       c->GetFax2())
        << GetParam().name;
}

// A type that is missing or not known gives 2, and an empty one leaves an earlier 0 alone. In a
// mobile list the first two numbers are mobiles, the next two become phones and the fifth is
// dropped. In the fax list phone1 is already taken by "1", so phone2 ends as f4 and f3 is not
// kept. With lists "m1,m2,p1" and "f1,f2,p2", p1 takes phone1 and p2 moves on to phone2. An empty
// first phone keeps its place, so ",222" fills only phone2.
INSTANTIATE_TEST_SUITE_P(
    Cases, DetailContactNumbers,
    testing::Values(
        ContactCase{"type 7", {{1, "7"}}, "2||||||"}, ContactCase{"type 1", {{1, "1"}}, "1||||||"},
        ContactCase{"type no number", {{1, "dealer"}}, "2||||||"},
        ContactCase{"empty type skipped", {{1, "0"}, {1, ""}}, "0||||||"},
        ContactCase{"mobile list", {{9, "111,222,333,444,555"}}, "2|333|444|111|222||"},
        ContactCase{"phone list with empty first", {{7, ",222"}}, "2||222||||"},
        ContactCase{"fax list fills phone2 after phone1", {{7, "1"}, {11, "f1,f2,f3,f4"}}, "2|1|f4|||f1|f2"},
        ContactCase{"mobile then fax then phone", {{9, "m1,m2,p1"}, {11, "f1,f2,p2"}}, "2|p1|p2|m1|m2|f1|f2"},
        ContactCase{"phone list", {{7, "1,2,3"}}, "2|1|2||||"}));

TEST(DetailInfoContact, GivenOrExistingContact)
{
    DetailInfo detail;
    detail.AddItem(Line(2, "From lines"));
    auto* given = new Contact(Contact::CONTACT_PRIVATE, "Given");
    // A given contact is adopted as it is: the same pointer comes back, and the name from the
    // lines does not overwrite "Given".
    detail.FillContact(given);
    EXPECT_EQ(given, detail.GetContact());
    EXPECT_EQ("Given", detail.GetContact()->GetName());
    // Null does not rebuild a contact that is already there.
    detail.FillContact(nullptr);
    EXPECT_EQ(given, detail.GetContact());
    // A contact that is not null replaces the present one.
    detail.FillContact(new Contact(Contact::CONTACT_DEALER, "Other"));
    EXPECT_EQ("Other", detail.GetContact()->GetName());
}

/// A site's parameter list as the site holds it: positions give parameters.
struct ParameterList
{
    // The list owns the parameters; operator[] hands out plain pointers that stay valid as long as
    // the list lives.
    std::vector<std::unique_ptr<Parameter>> items;
    size_t GetCount() const { return items.size(); }
    // The position is not checked and must be below GetCount().
    Parameter* operator[](size_t position) const { return items[position].get(); }
};

TEST(DetailInfoItems, FillResolvesParametersAndValues)
{
    ParameterList parameters;
    ArrayIdsIndexs index;
    // The ids are put in descending order so that neither id nor sort order matches the position:
    // 30 is at 0 and 10 at 1.
    for (size_t id : {30, 10})
    {
        auto parameter = std::make_unique<Parameter>(Parameter::SEND_PARAMETER, 0, "p", nullptr,
                                                     Parameter::RANGE_SIGN_NONE, nullptr, nullptr);
        parameter->SetId(id);
        auto* value = new ParameterValue();
        // The value ids are 31 and 11, each at position 0 of its own parameter.
        value->SetId(id + 1);
        parameter->GetValues().Add(value);
        parameter->GetValuesIndexs().Add(id + 1, 0);
        // Must run before push_back, while the count still equals the position the new parameter
        // will get.
        index.Add(id, parameters.GetCount());
        parameters.items.push_back(std::move(parameter));
    }
    DetailInfoItems items;
    // The four lines cover a full match, a line without a value, a value the parameter lacks and a
    // parameter the list lacks. The middle two must still get their parameter, with a null value.
    DetailInfoItem known(10, 11, "v"), noValue(30, 0, "t"), unknownValue(30, 99, "t"), unknown(20, 21, "u");
    for (DetailInfoItem* item : {&known, &noValue, &unknownValue, &unknown})
        items.Add(item);
    items.Fill(parameters, index);
    EXPECT_EQ(parameters[1], known.GetParameter());
    EXPECT_EQ(parameters[1]->GetValues()[0], known.GetParameterValue());
    EXPECT_EQ(parameters[0], noValue.GetParameter());
    EXPECT_EQ(nullptr, noValue.GetParameterValue());
    EXPECT_EQ(parameters[0], unknownValue.GetParameter());
    EXPECT_EQ(nullptr, unknownValue.GetParameterValue());
    EXPECT_EQ(nullptr, unknown.GetParameter());

    // A cloned line points to the same parameter and value as its original; these are not copied.
    std::unique_ptr<DetailInfoItem> copy(known.Clone());
    EXPECT_EQ(known.GetParameter(), copy->GetParameter());
    EXPECT_EQ(known.GetParameterValue(), copy->GetParameterValue());
}

TEST(DetailInfoItems, SearchFindsTheFirstLineOfAModelType)
{
    DetailInfoItems items;
    // Starts as true so that the check below proves that Search() clears it.
    bool found = true;
    // The result 0 is also a valid position, so only the flag tells a miss from a hit on the first
    // line.
    EXPECT_EQ(0u, items.Search(Parameter::CMT_MARK, found));
    EXPECT_FALSE(found);
    DetailInfoItem a(1, 0, "a"), b(2, 0, "b"), c(3, 0, "c");
    b.SetModelType(Parameter::CMT_PRICE);
    c.SetModelType(Parameter::CMT_PRICE);
    for (DetailInfoItem* item : {&a, &b, &c})
        items.Add(item);
    // Both b and c have this model type; the earlier position, 1, is returned.
    EXPECT_EQ(1u, items.Search(Parameter::CMT_PRICE, found));
    EXPECT_TRUE(found);
    EXPECT_EQ(0u, items.Search(Parameter::CMT_MILEAGE, found));
    EXPECT_FALSE(found);
}

// Saves the document as text and parses it again, so the tests include escaping and parsing and
// not just the tree in memory.
std::unique_ptr<wxXmlDocument> ThroughText(const wxXmlDocument& document)
{
    wxStringOutputStream out;
    EXPECT_TRUE(document.Save(out));
    wxStringInputStream in(out.GetString());
    auto loaded = std::make_unique<wxXmlDocument>();
    EXPECT_TRUE(loaded->Load(in));
    return loaded;
}

TEST(DetailInfoXml, RoundTrips)
{
    auto detail = Example();
    // Markup characters, both kinds of quotes, umlauts and a line break all have to survive the
    // XML text.
    auto* item = new DetailInfoItem(4000000000u, 3, "a < b & \"c\" 'd' äöü\nline");
    item->SetMapType(-1);
    item->SetMeasureGroup(2);
    item->SetName("Name <&>\"");
    item->SetValueLabel("Ž label");
    detail->AddItem(item);
    detail->AddItem(new DetailInfoItem(5, 0, ""));
    detail->AddExtendedItem("Description_2", "Übersetzung", 2);
    detail->SetOriginalDescriptionFlag(true);

    std::unique_ptr<wxXmlDocument> document(DetailInfoHendler::CreateXmlDocument(detail.get()));
    LogCapture log;
    // The loaded document is a temporary that ends with this statement, so the detail must hold
    // its own copies of what it read.
    std::unique_ptr<DetailInfo> read(DetailInfoHendler::CreateDetailInfo(ThroughText(*document).get()));
    ASSERT_TRUE(read);
    EXPECT_EQ(Describe(*detail), Describe(*read));
    EXPECT_TRUE(log.Texts().empty());
}

TEST(DetailInfoXml, ControlCharactersBecomeSpaces)
{
    DetailInfo detail;
    // U+001E and U+0001 are not allowed in XML 1.0 and would make the saved document unreadable.
    // Each becomes a blank, hence the expected "a b " with a blank at its end.
    detail.AddItem(new DetailInfoItem(1, 2, Text("a|b") + wxUniChar(0x01)));
    detail.AddExtendedItem("Description", Text("x#y"), 3);
    std::unique_ptr<wxXmlDocument> document(DetailInfoHendler::CreateXmlDocument(&detail));
    std::unique_ptr<DetailInfo> read(DetailInfoHendler::CreateDetailInfo(ThroughText(*document).get()));
    ASSERT_TRUE(read);
    EXPECT_EQ("1,2,0,0,0,0,0,,,a b ; flag=0 Description=x y@3", Describe(*read));
}

TEST(DetailInfoXml, ReadsTheFixture)
{
    wxXmlDocument document;
    ASSERT_TRUE(document.Load(g_fixtures + "example.xml"));
    std::unique_ptr<DetailInfo> read(DetailInfoHendler::CreateDetailInfo(&document));
    ASSERT_TRUE(read);
    // The two fixtures describe the same detail, so reading the XML and writing it as text must
    // give the bytes of the text fixture.
    EXPECT_EQ(ReadBytes(g_fixtures + "example.txt"),
              std::string(DetailInfoHendler::CreateString(read.get()).utf8_str()));
    // The cast picks the overload for documents, as a bare nullptr would not say which one is
    // meant. A null document gives a null detail.
    EXPECT_EQ(nullptr, DetailInfoHendler::CreateDetailInfo(static_cast<const wxXmlDocument*>(nullptr)));
}

class InvalidDetailXml : public testing::TestWithParam<std::string>
{
};

TEST_P(InvalidDetailXml, IsRejectedWithItsMessage)
{
    // Each case is a pair of files with the same name: the .xml document and a .log whose first
    // line is the expected message.
    const wxString fixture = g_fixtures + "invalid/" + GetParam();
    std::string expected;
    std::getline(std::ifstream((fixture + ".log").utf8_string()), expected);
    LogCapture log;
    wxXmlDocument document;
    {
        // The silence ends with this block, so the message of CreateDetailInfo below still reaches
        // the capture.
        wxLogNull quiet; // the fixture without a root cannot be parsed at all
        document.Load(fixture + ".xml");
    }
    EXPECT_EQ(nullptr, DetailInfoHendler::CreateDetailInfo(&document));
    // Comparing the whole list also proves that nothing else was logged.
    EXPECT_EQ(std::vector<wxString>({wxString::FromUTF8(expected)}), log.Texts());
}

INSTANTIATE_TEST_SUITE_P(Fixtures, InvalidDetailXml,
                         testing::ValuesIn(
                             []
                             {
                                 // The cases come from the directory, so a new pair of fixture
                                 // files becomes a test without a change here.
                                 std::vector<std::string> names;
                                 wxDir dir(g_fixtures + "invalid");
                                 wxString name;
                                 for (bool more = dir.GetFirst(&name, "*.xml"); more; more = dir.GetNext(&name))
                                     names.push_back(wxFileName(name).GetName().utf8_string());
                                 // The order in which a directory is listed depends on the file
                                 // system; sorting gives the cases a fixed order.
                                 std::sort(names.begin(), names.end());
                                 return names;
                             }()));

} // namespace
