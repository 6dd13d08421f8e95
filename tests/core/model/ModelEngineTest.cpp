/*
 * Checks how configured values reach the monitoring engine that a model builds, and how later
 * edits reach it while it exists. Tests write a value straight into a field before CreateEngine,
 * call SetValue on the field afterwards, or hand a value to the model's own setters. They then
 * read the outcome from the manager's settings, its context, its thread groups and the static
 * command pools. CreateEngine has to succeed before any of these are read. The last two tests
 * destroy the model and tell from the log whether it had a running engine to stop.
 */
#include "ModelFixture.h"
#include "configuration/FieldInfo.h"
#include "configuration/Settings.h"
#include "factory/commands/AbstractCommand.h"
#include "factory/commands/ThreadPool.h"
#include "support/LogCapture.h"
#include "workflowcore/Manager.h"
#include "workflowcore/WorkFlowCore.h"
#include "workflowcore/data/CoreContext.h"
#include "workflowcore/threads/GroupWorkflowThreads.h"
#include "workflowcore/threads/WorkflowThreadInformation.h"

#include <wx/filename.h>

namespace Dravnel::Test
{

namespace
{

using Configuration::FieldInfo;

class ModelEngineTest : public ModelFixture
{
protected:
    // Callers use the returned pointer unchecked, so className and name have to match a known
    // field. A field outside "Model" needs the second argument, as HideLocalSites does with
    // "FilterTree".
    static FieldInfo* Field(const wxString& name, const wxString& className = "Model")
    {
        return Configuration::Settings::GetInstance()->GetField(className, name);
    }
    // Looked up through the model again on each call, so the fixture keeps no reference that could
    // outlive a model reset by a test.
    Core::Manager& Manager() { return *Model().GetCore()->GetFlowManager(); }
    Core::ManagerSettings& Settings() { return Manager().GetSettings(); }
    Core::CoreContext& Context() { return *Manager().GetContext(); }
};

TEST_F(ModelEngineTest, EngineStartsWithTheStoredSettings)
{
    // Assigning through GetValue replaces the stored value while there is no engine yet to pass it
    // to, so CreateEngine has to pick these values up itself.
    Field("IsolatedThreads")->GetValue() = wxVariant(2L);
    Field("GroupsThreads")->GetValue() = wxVariant(1L);
    Field("HtmlPoolSize")->GetValue() = wxVariant(4L);
    Field("DownCarPhoto")->GetValue() = wxVariant(false);
    Field("MorePrice")->GetValue() = wxVariant(5000L);
    Field("HideLocalSites", "FilterTree")->GetValue() = wxVariant(true);
    ASSERT_TRUE(Model().CreateEngine());

    EXPECT_EQ(2, Settings().isolatedThreads);
    EXPECT_EQ(1, Settings().groupsThreads);
    EXPECT_EQ(2u, Manager().GetIsolatedGroup().GetInformation().GetCount());
    EXPECT_EQ(1u, Manager().GetSharedGroup().GetInformation().GetCount());
    EXPECT_EQ(4, Core::AbstractCommand::GetHtmlPool()->GetPoolSize());
    // The switch is inverted on its way: DownCarPhoto false means that images are not downloaded,
    // so this flag becomes true.
    EXPECT_TRUE(Settings().disableDownloadImages);
    EXPECT_TRUE(Settings().priceFilter);
    // LessPrice was not written above, so the lower bound is its default of 1, while the upper one
    // is the 5000 stored here.
    EXPECT_EQ(1, Settings().lessPrice);
    EXPECT_EQ(5000, Settings().morePrice);
    EXPECT_TRUE(Settings().hideLocalSites);
    EXPECT_FALSE(Settings().usedShortWorkFlows);
}

TEST_F(ModelEngineTest, MissingDataFolderIsMadeWhenTheEngineIsCreated)
{
    const wxString folder = Home() + "files";
    // The folder must be absent first, or the check after CreateEngine would pass without anything
    // having been made.
    ASSERT_FALSE(wxDirExists(folder));
    ASSERT_TRUE(Model().CreateEngine());
    EXPECT_TRUE(wxDirExists(folder));
    EXPECT_EQ(folder + wxFileName::GetPathSeparator(), Settings().filesPath);
}

TEST_F(ModelEngineTest, RelativeDataFolderIsStoredResolved)
{
    ASSERT_TRUE(wxFileName::Mkdir(Home() + "files"));
    // The field starts as the bare name. CreateEngine joins it to the home folder, adds the
    // trailing separator and writes the result back, so the field and the engine hold the same
    // full path.
    ASSERT_EQ("files", Field("DataFilesPath")->GetValue().GetString());
    ASSERT_TRUE(Model().CreateEngine());
    const wxString resolved = Home() + "files" + wxFileName::GetPathSeparator();
    EXPECT_EQ(resolved, Field("DataFilesPath")->GetValue().GetString());
    EXPECT_EQ(resolved, Settings().filesPath);

    // A run under way works on a copy of the context taken when it began: it writes into the
    // new folder all the same.
    const Core::AbstractContext running(Context());
    ASSERT_TRUE(Field("DataFilesPath")->SetValue(wxVariant("/elsewhere/")));
    EXPECT_EQ("/elsewhere/", Settings().filesPath);
    EXPECT_EQ("/elsewhere/", Context().GetFilesRootPath());
    // The copy was taken while the path was still the resolved one, so it can answer "/elsewhere/"
    // only by reading the path from a place it shares with the original.
    EXPECT_EQ("/elsewhere/", running.GetFilesRootPath()) << "a run under way kept the old folder";
}

TEST_F(ModelEngineTest, SwitchesAndPricesReachSettingsAndContextAtOnce)
{
    ASSERT_TRUE(Model().CreateEngine());
    // The flag has to be off beforehand, since only a change from false to true shows that
    // SetValue was passed on.
    ASSERT_FALSE(Context().IsDisableDownloadImages());
    ASSERT_TRUE(Field("DownCarPhoto")->SetValue(wxVariant(false)));
    EXPECT_TRUE(Settings().disableDownloadImages);
    EXPECT_TRUE(Context().IsDisableDownloadImages());

    ASSERT_TRUE(Field("SearchResultTypeFast")->SetValue(wxVariant(true)));
    // ExcludePrice false turns the price filter off, yet the bounds set next are still taken over:
    // 700 and 9000 arrive in both places while the filter flag is false.
    ASSERT_TRUE(Field("ExcludePrice")->SetValue(wxVariant(false)));
    ASSERT_TRUE(Field("LessPrice")->SetValue(wxVariant(700L)));
    ASSERT_TRUE(Field("MorePrice")->SetValue(wxVariant(9000L)));
    EXPECT_TRUE(Settings().usedShortWorkFlows);
    EXPECT_TRUE(Context().IsUsedShortWorkFlows());
    EXPECT_FALSE(Settings().priceFilter);
    EXPECT_FALSE(Context().IsPriceFilterUsed());
    EXPECT_EQ(700, Settings().lessPrice);
    EXPECT_EQ(700, Context().GetLessPrice());
    EXPECT_EQ(9000, Settings().morePrice);
    EXPECT_EQ(9000, Context().GetMorePrice());
}

TEST_F(ModelEngineTest, ThreadCountChangeReappliesEveryCountAndSize)
{
    ASSERT_TRUE(Model().CreateEngine());
    // Six is the default count, so the 8 set below is a real change to the group.
    ASSERT_EQ(6u, Manager().GetIsolatedGroup().GetInformation().GetCount());
    // Sizes changed behind the settings' back come back with any count change.
    Core::AbstractCommand::GetHtmlPool()->SetPoolSize(1);
    Core::AbstractCommand::GetDetailPool()->SetPoolSize(2);
    // Changing the thread count applies the pool sizes as well: the pools forced to 1 and 2 return
    // to the configured 15.
    ASSERT_TRUE(Field("IsolatedThreads")->SetValue(wxVariant(8L)));
    EXPECT_EQ(8, Settings().isolatedThreads);
    EXPECT_EQ(8u, Manager().GetIsolatedGroup().GetInformation().GetCount());
    EXPECT_EQ(15, Core::AbstractCommand::GetHtmlPool()->GetPoolSize());
    EXPECT_EQ(15, Core::AbstractCommand::GetDetailPool()->GetPoolSize());

    // A new pool size must not disturb the thread group, which stays at the 8 set above instead of
    // falling back to 6.
    ASSERT_TRUE(Field("FilePoolSize")->SetValue(wxVariant(3L)));
    EXPECT_EQ(3, Core::AbstractCommand::GetFilePool()->GetPoolSize());
    EXPECT_EQ(8u, Manager().GetIsolatedGroup().GetInformation().GetCount());
}

TEST_F(ModelEngineTest, ValueOfTheWrongTypeIsRefusedAndChangesNothing)
{
    ASSERT_TRUE(Model().CreateEngine());
    const wxVariant text("many");
    // The setters are called directly so that their own result shows the refusal. "many" is text
    // where a switch, a price and a count are wanted, and the path gets a number where text is
    // wanted.
    EXPECT_FALSE(Model().SetDownCarPhoto(text));
    EXPECT_FALSE(Model().SetLessPrice(text));
    EXPECT_FALSE(Model().SetIsolatedThreads(text));
    EXPECT_FALSE(Model().SetDataPath(wxVariant(5L)));
    EXPECT_FALSE(Settings().disableDownloadImages);
    EXPECT_FALSE(Context().IsDisableDownloadImages());
    // The defaults 1 and 6 still stand, in the settings as well as in the context or the live
    // thread group, so a refused value is not half applied.
    EXPECT_EQ(1, Settings().lessPrice);
    EXPECT_EQ(1, Context().GetLessPrice());
    EXPECT_EQ(6, Settings().isolatedThreads);
    EXPECT_EQ(6u, Manager().GetIsolatedGroup().GetInformation().GetCount());
}

TEST_F(ModelEngineTest, DestroyingAModelWaitsForItsRunningEngine)
{
    ASSERT_TRUE(Model().CreateEngine());
    Core::WorkFlowCore* engine = Model().GetCore();
    ASSERT_TRUE(engine->Start());
    ASSERT_TRUE(engine->IsRunning());
    // The capture begins after Start and before the reset, so a stop message found in it comes
    // from destroying the model. That message is the sign that the running engine was noticed.
    LogCapture log;
    m_model.reset();
    EXPECT_TRUE(log.Contains("Stopping the monitoring engine.", wxLOG_Message));
}

TEST_F(ModelEngineTest, DestroyingAModelWhoseEngineNeverStartedDoesNotWait)
{
    // The engine exists but Start is not called, so creating one must not be enough to bring up
    // the stop message.
    ASSERT_TRUE(Model().CreateEngine());
    LogCapture log;
    m_model.reset();
    EXPECT_FALSE(log.Contains("Stopping the monitoring engine.", wxLOG_Message));
}

} // namespace

} // namespace Dravnel::Test
