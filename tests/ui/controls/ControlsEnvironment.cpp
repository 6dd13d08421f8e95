// Process-wide set-up of the controls tests: the built-in settings the lists read, and
// the shared button pictures freed at the end, as the application object does at exit.
#include "configuration/Settings.h"
#include "configuration/SettingsFile.h"
#include "ui/controls/HtmlButtonBitmaps.h"

#include <gtest/gtest.h>

namespace
{

class ControlsEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        Dravnel::Configuration::SettingsFile::CompleteFromDefault(Dravnel::Configuration::Settings::GetInstance());
    }
    void TearDown() override { Dravnel::UI::Controls::ClearHtmlButtonBitMaps(); }
};

[[maybe_unused]] testing::Environment* const environment = testing::AddGlobalTestEnvironment(new ControlsEnvironment);

} // namespace
