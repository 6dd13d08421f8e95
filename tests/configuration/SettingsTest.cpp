/*
 * Checks how a settings field reacts to a new value: when its listeners are asked, whose answer
 * counts and how a value of another type is converted. Each case starts from a store with one
 * class, Mailing, holding one field, Port, of type long and value 25, and the store is deleted
 * afterwards. Listeners live on the test's stack and record their calls, so a case can compare
 * what was offered with what the field holds. The last cases cover lookup, recreation and
 * replacement by name.
 */
#include "configuration/Settings.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace Dravnel::Configuration;
using Dravnel::Test::LogCapture;

namespace
{

// A listener that accepts or refuses as told and counts the calls it gets.
class Listener : public wxObject
{
public:
    Listener(bool accept, const wxString& message) : m_accept(accept), m_message(message) {}

    bool OnSet(const wxVariant& proposed)
    {
        ++calls;
        seenProposed = proposed;
        return m_accept;
    }
    wxString OnError() { return m_message; }

    int calls = 0;
    wxVariant seenProposed;

private:
    bool m_accept;
    wxString m_message;
};

class SettingsStore : public testing::Test
{
protected:
    void SetUp() override
    {
        auto* info = new ConfigurationClassInfo();
        info->AddField("Port", new FieldInfo(wxVariant(25L)));
        Settings::GetInstance()->AddClass("Mailing", info);
        field = Settings::GetInstance()->GetField("Mailing", "Port");
    }
    // The store is a singleton, so without the delete its values and listeners would reach the
    // next case. This also works when a case has deleted the store itself, as GetInstance then
    // returns the new one.
    void TearDown() override { delete Settings::GetInstance(); }

    FieldInfo* field = nullptr;
};

} // namespace

TEST_F(SettingsStore, EqualValueCallsNoListener)
{
    Listener listener(false, "no");
    field->AddListener(&listener, &Listener::OnSet, &Listener::OnError);
    // The listener would refuse, so true shows that 25 against 25 is settled before it is asked.
    EXPECT_TRUE(field->SetValue(wxVariant(25L)));
    EXPECT_EQ(0, listener.calls);
}

TEST_F(SettingsStore, RefusalKeepsValueAndGivesMessage)
{
    Listener listener(false, "Port is busy");
    field->AddListener(&listener, &Listener::OnSet, &Listener::OnError);
    EXPECT_FALSE(field->SetValue(wxVariant(587L)));
    EXPECT_EQ(25, field->GetValue().GetLong());
    EXPECT_EQ("Port is busy", field->GetErrorMessage());
    EXPECT_EQ(587, listener.seenProposed.GetLong());
}

TEST_F(SettingsStore, LaterAcceptanceOverrulesEarlierRefusal)
{
    Listener refuses(false, "first"), accepts(true, "second");
    field->AddListener(&refuses, &Listener::OnSet, &Listener::OnError);
    field->AddListener(&accepts, &Listener::OnSet, &Listener::OnError);
    // Both listeners are called although the first refuses, and a true after a false is enough to
    // store 587. The message is the second listener's even though the change succeeded.
    EXPECT_TRUE(field->SetValue(wxVariant(587L)));
    EXPECT_EQ(587, field->GetValue().GetLong());
    EXPECT_EQ(1, refuses.calls);
    EXPECT_EQ(1, accepts.calls);
    EXPECT_EQ("second", field->GetErrorMessage());
}

TEST_F(SettingsStore, ListenersRunBeforeTheValueIsStored)
{
    struct Watcher : wxObject
    {
        FieldInfo* watched = nullptr;
        long seen = 0;
        bool OnSet(const wxVariant&)
        {
            seen = watched->GetValue().GetLong();
            return true;
        }
    } watcher;
    watcher.watched = field;
    field->AddListener(&watcher, &Watcher::OnSet);
    EXPECT_TRUE(field->SetValue(wxVariant(465L)));
    EXPECT_EQ(25, watcher.seen);
    EXPECT_EQ(465, field->GetValue().GetLong());
}

TEST_F(SettingsStore, ListenersWithoutSetterAcceptEverything)
{
    Listener listener(false, "ignored");
    field->AddSetObject(&listener);
    EXPECT_TRUE(field->SetValue(wxVariant(2525L)));
    EXPECT_EQ(0, listener.calls);
    EXPECT_EQ("", field->GetErrorMessage());
}

TEST_F(SettingsStore, OtherTypeIsConvertedThroughTextWithoutListeners)
{
    Listener listener(false, "no");
    field->AddListener(&listener, &Listener::OnSet);

    struct Case
    {
        wxString text;
        long expected;
    };
    // The leading number counts and the rest is dropped: "25x" gives 25, "abc" gives 0, " -7"
    // gives -7. The listener would be called if these were offered, but its count stays 0.
    for (const Case& c : {Case{"25x", 25}, Case{"587", 587}, Case{"abc", 0}, Case{" -7", -7}})
    {
        EXPECT_TRUE(field->SetValue(wxVariant(c.text))) << c.text;
        EXPECT_EQ("long", field->GetValue().GetType());
        EXPECT_EQ(c.expected, field->GetValue().GetLong()) << c.text;
    }
    EXPECT_EQ(0, listener.calls);

    wxVariant list;
    list.NullList();
    EXPECT_FALSE(field->SetValue(list));
    EXPECT_EQ(-7, field->GetValue().GetLong());
}

TEST_F(SettingsStore, RemoveSetObjectRemovesOneRegistration)
{
    Listener listener(true, "");
    field->AddListener(&listener, &Listener::OnSet);
    field->AddSetObject(&listener);
    field->RemoveSetObject(&listener);
    // The callback still runs, so the removal took the later registration, the one without a
    // callback.
    EXPECT_TRUE(field->SetValue(wxVariant(1L)));
    EXPECT_EQ(1, listener.calls);
    field->RemoveSetObject(&listener);
    // Nothing is registered any more, and a further removal is harmless.
    field->RemoveSetObject(&listener);
    EXPECT_TRUE(field->SetValue(wxVariant(2L)));
    EXPECT_EQ(1, listener.calls);
}

TEST_F(SettingsStore, MissingNamesGiveNullAndOnlyMissingClassesLog)
{
    LogCapture log;
    EXPECT_EQ(nullptr, Settings::GetInstance()->GetClass("mailing"));
    EXPECT_EQ(std::vector<wxString>{"Cannot find 'mailing' in setting."}, log.Texts());
    log.Clear();
    EXPECT_EQ(nullptr, Settings::GetInstance()->GetClass("Mailing")->GetField("port"));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SettingsStore, DeletedStoreIsRecreatedEmpty)
{
    Settings* first = Settings::GetInstance();
    delete first;
    Settings* second = Settings::GetInstance();
    // Judged by content, since the allocator may give the new store the old address.
    EXPECT_TRUE(second->GetHash().empty());
}

TEST_F(SettingsStore, AddingUnderAnExistingNameReplaces)
{
    auto* info = Settings::GetInstance()->GetClass("Mailing");
    info->AddField("Port", new FieldInfo(wxVariant(wxString("smtp"))));
    // Read through the class again, because `field` still refers to the replaced object.
    EXPECT_EQ("string", info->GetField("Port")->GetValue().GetType());
    auto* replacement = new ConfigurationClassInfo();
    replacement->AddField("Other", new FieldInfo(wxVariant(true)));
    Settings::GetInstance()->AddClass("Mailing", replacement);
    EXPECT_EQ(replacement, Settings::GetInstance()->GetClass("Mailing"));
}
