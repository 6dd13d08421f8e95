// Process-wide set-up of the controls tests: the built-in settings the lists read, the
// application core's double, and the shared button pictures freed at the end, as the
// application object does at exit.
#include "ControlsHostDouble.h"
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
        Dravnel::UI::Controls::IControlsHost::Set(&m_host);
    }
    void TearDown() override
    {
        Dravnel::UI::Controls::IControlsHost::Set(nullptr);
        Dravnel::UI::Controls::ClearHtmlButtonBitMaps();
    }

private:
    Dravnel::Test::ControlsHostDouble m_host;
};

[[maybe_unused]] testing::Environment* const environment = testing::AddGlobalTestEnvironment(new ControlsEnvironment);

} // namespace
