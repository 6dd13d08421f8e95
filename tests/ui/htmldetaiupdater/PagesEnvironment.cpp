// Process-wide set-up of the filler tests: a temporary user data folder (the paths object
// creates it) and the built-in settings that the account profile reads.
#include "configuration/Settings.h"
#include "configuration/SettingsFile.h"
#include "data/StandardPaths.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <memory>

namespace
{

class PagesEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        m_home = std::make_unique<Dravnel::Test::TempDir>(true);
        Dravnel::Configuration::SettingsFile::CompleteFromDefault(Dravnel::Configuration::Settings::GetInstance());
        Dravnel::Core::StandardPaths::GetInstance();
    }
    void TearDown() override { m_home.reset(); }

private:
    std::unique_ptr<Dravnel::Test::TempDir> m_home;
};

[[maybe_unused]] testing::Environment* const environment = testing::AddGlobalTestEnvironment(new PagesEnvironment);

} // namespace
