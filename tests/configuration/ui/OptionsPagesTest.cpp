/*
 * Loads the options pages from the real map file and inspects the live wx controls they produce.
 * The fixture fills the shared settings object with defaults, builds the map over that same object
 * and attaches a loader to the test frame. A test looks up a map item by page name, hands it to
 * the loader and then finds windows by name inside the loader's panel. The loader is reused from
 * page to page, so panels, controls and bindings are fetched again after each load. A log capture
 * spans the whole fixture, and two of the tests require it to stay empty.
 */
#include "configuration/ConfigurationClassInfo.h"
#include "configuration/MapGroup.h"
#include "configuration/MapGroupHendler.h"
#include "configuration/MapItem.h"
#include "configuration/MapPart.h"
#include "configuration/Settings.h"
#include "configuration/SettingsFile.h"
#include "configuration/ui/CtrlXrc.h"
#include "configuration/ui/ObjectXrc.h"
#include "support/GuiTest.h"
#include "support/LogCapture.h"
#include "support/TestPaths.h"
#include "ui/DravnelArtProvider.h"

#include <cstring>
#include <memory>
#include <tuple>
#include <wx/artprov.h>
#include <wx/combobox.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>
#include <wx/xml/xml.h>

using namespace Dravnel::Configuration;

namespace
{

/// The program's own options map and the five page layouts it names, loaded with the
/// built-in default settings.
class OptionsPagesTest : public Dravnel::Test::GuiTest
{
protected:
    // Leaves m_map null when the document can't be loaded. The tests therefore begin by asserting
    // m_map, because Page dereferences it without a check.
    OptionsPagesTest() : m_loader(GetFrame())
    {
        SettingsFile::CompleteFromDefault(Settings::GetInstance());
        SetFrameClientSize(wxSize(640, 760));
        wxXmlDocument document;
        if (document.Load(DRAVNEL_RC_DIR "/mapping.xml", "UTF-8"))
            m_map.reset(
                MapGroupHendler::CreateMapGroup(document.GetRoot(), Settings::GetInstance(), DRAVNEL_SOURCE_DIR));
    }
    // Tears down in the reverse order of use: the loaded page, the map it came from, then the
    // settings the map was built over. The explicit calls are needed because member destructors
    // run only after this body, when the settings are already deleted.
    ~OptionsPagesTest() override
    {
        m_loader.Unload();
        m_map.reset();
        // Each test gets its own fixture, whose constructor asks for the instance again and fills
        // in the defaults, so values changed by one test aren't carried on by this object.
        delete Settings::GetInstance();
    }

    // Walks the map's parts in order and returns the first item with this name. Parts without an
    // item are skipped, and an unknown name gives null, which callers must allow for.
    MapItem* Page(const wxString& name) const
    {
        for (const MapPart* part : m_map->GetArray())
            if (MapItem* item = part->GetItem(); item && item->GetName() == name)
                return item;
        return nullptr;
    }

    // Searches the loaded panel and its descendants, so a page must be loaded first. The result is
    // null for an unknown name; otherwise it belongs to the panel's window tree and not to the
    // caller.
    wxWindow* Find(const wxString& name) const { return m_loader.GetPanel()->FindWindow(name); }

    // Declared first, so it is constructed before the loader and before the constructor body runs.
    // Messages from completing the settings and reading the map are therefore captured too.
    Dravnel::Test::LogCapture m_log;
    std::unique_ptr<MapGroup> m_map;
    ObjectXrc m_loader;
};

TEST_F(OptionsPagesTest, EveryPageLoadsWithItsTitleAndBindsEveryMappedControl)
{
    ASSERT_TRUE(m_map);
    for (const char* name : {"General", "Search", "Language", "CallNotifications", "Account"})
    {
        // Adds the page name to any failure reported in this round, as the assertions below don't
        // print it themselves.
        SCOPED_TRACE(name);
        MapItem* item = Page(name);
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(m_loader.Load(item));
        wxWindow* panel = m_loader.GetPanel();
        EXPECT_EQ(panel->GetToolTipText(), item->GetTitle());
        const CtrlXrcArray controls = m_loader.GetControls();
        // One binding is expected for each merged map entry, so an entry that ends up without a
        // control shows as a difference in the counts.
        EXPECT_EQ(controls.GetCount(), item->GetMapMergeArray().GetCount());
        for (size_t i = 0; i < controls.GetCount(); ++i)
            EXPECT_TRUE(controls[i]->SetControlValue()) << controls[i]->GetCtrl()->GetName();
        // The panel takes the frame's client size and is laid out before it settles and is shot,
        // so the picture shows the arrangement at 640 by 760.
        panel->SetSize(GetFrame()->GetClientSize());
        panel->Layout();
        Settle(panel);
        Shoot(panel);
    }
    // The streamed part is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(m_log.Texts().empty()) << m_log.Texts().front();
}

TEST_F(OptionsPagesTest, EverySectionBarShowsItsPictureFromTheProgramsArtProvider)
{
    ASSERT_TRUE(m_map);
    // Push hands the provider over to wxArtProvider, which is why a raw pointer is kept here only
    // to name it again in Delete at the end.
    auto* provider = new Dravnel::DravnelArtProvider();
    wxArtProvider::Push(provider);
    // Each row gives the page, the bar's window name and the art id its icon must match. "General"
    // has two bars and so two rows, and it is loaded afresh for each.
    const std::vector<std::tuple<const char*, const char*, const char*>> bars = {
        {"General", "GeneralBarPanel", "wxART_DRAVNEL_OPTIONS_DATABASE"},
        {"General", "GeneralBarPanel2", "wxART_DRAVNEL_OPTIONS_ADV"},
        {"Search", "BarPanelSearch", "wxART_DRAVNEL_OPTIONS_ADV"},
        {"Language", "BarPanelLang", "wxART_DRAVNEL_OPTIONS_WEBSITES"},
        {"CallNotifications", "BarPanelNotif", "wxART_DRAVNEL_OPTIONS_NOTIFY"},
        {"Account", "AccountBarPanel", "wxART_DRAVNEL_OPTIONS_WEBSITES"},
    };
    for (const auto& [page, bar, art] : bars)
    {
        SCOPED_TRACE(bar);
        ASSERT_TRUE(m_loader.Load(Page(page)));
        wxWindow* panel = Find(bar);
        ASSERT_NE(panel, nullptr);
        // The bar's first picture is its icon; the last one, its open or closed mark.
        auto* picture = dynamic_cast<wxStaticBitmap*>(panel->GetChildren().GetFirst()->GetData());
        ASSERT_NE(picture, nullptr);
        const wxBitmap expected = wxArtProvider::GetBitmap(art, wxART_OTHER);
        ASSERT_TRUE(expected.IsOk());
        const wxBitmap shown = picture->GetBitmap();
        ASSERT_TRUE(shown.IsOk());
        EXPECT_EQ(expected.GetSize(), shown.GetSize());
        const wxImage a = expected.ConvertToImage(), b = shown.ConvertToImage();
        // wxImage stores red, green and blue as three bytes per pixel, with alpha in a separate
        // array. A 16 by 16 icon thus compares 768 bytes.
        EXPECT_EQ(0, memcmp(a.GetData(), b.GetData(), static_cast<size_t>(a.GetWidth() * a.GetHeight() * 3)));
        // The conversion to wxString makes this a comparison of text; two plain char pointers
        // would be compared by address.
        if (wxString(bar) == "GeneralBarPanel")
        {
            m_loader.GetPanel()->SetSize(GetFrame()->GetClientSize());
            Settle(m_loader.GetPanel());
            Shoot(m_loader.GetPanel()).Save();
        }
    }
    // The page goes before the provider that supplied its pictures is removed and deleted.
    m_loader.Unload();
    wxArtProvider::Delete(provider);
    EXPECT_TRUE(m_log.Texts().empty()) << m_log.Texts().front();
}

TEST_F(OptionsPagesTest, ControlsTheScreenAddressesHaveTheirKinds)
{
    ASSERT_TRUE(m_map);
    const std::vector<std::pair<const char*, std::vector<std::pair<const char*, const char*>>>> pages = {
        {"General",
         {{"DataFilesPath", "wxTextCtrl"},
          {"ButtonOpen", "wxButton"},
          {"OptimizeBase", "wxButton"},
          {"MessageOnTop", "CheckBox"},
          {"AutoScrollOnTop", "CheckBox"}}},
        {"Search",
         {{"SearchResultTypeFast", "wxRadioButton"},
          {"TypeMessage", "StaticText"},
          {"LessPrice", "wxSpinCtrl"},
          {"LessPriceCurrency", "StaticText"},
          {"DetailPoolSize", "wxSpinCtrl"}}},
        {"Language",
         {{"LanguageCombo", "ComboBox"},
          {"MetEuro", "wxRadioButton"},
          {"MetUsa", "wxRadioButton"},
          {"Weight", "ComboBox"},
          {"ExchangeButton", "wxButton"},
          {"LastUpdateTime", "StaticText"},
          {"Link", "wxHyperlinkCtrl"},
          {"LinkStatic", "StaticText"}}},
        {"CallNotifications",
         {{"Recipient", "wxTextCtrl"},
          {"SmtpPort", "wxSpinCtrl"},
          {"Password", "wxTextCtrl"},
          {"PasswordStatic", "StaticText"},
          {"SendTestMailButton", "wxButton"},
          {"DravnelAccount", "wxRadioButton"}}},
        {"Account",
         {{"EditUser", "wxButton"},
          {"CompamyNameLabel", "StaticText"},
          {"TitleCompany", "StaticText"},
          {"SitesFilter", "SitesFilter"}}},
    };
    for (const auto& [page, controls] : pages)
    {
        ASSERT_TRUE(m_loader.Load(Page(page))) << page;
        for (const auto& [name, kind] : controls)
        {
            wxWindow* control = Find(name);
            ASSERT_NE(control, nullptr) << page << " " << name;
            // The runtime class name is the exact class, not a base. "CheckBox" and "wxCheckBox"
            // therefore count as different kinds, and swapping one for the other in a layout fails
            // here.
            EXPECT_EQ(wxString(control->GetClassInfo()->GetClassName()), kind) << page << " " << name;
        }
    }

    // The loop above ended on "Account", so the page has to be loaded again before its controls
    // can be found.
    ASSERT_TRUE(m_loader.Load(Page("CallNotifications")));
    EXPECT_TRUE(Find("Password")->HasFlag(wxTE_PASSWORD));
    const CtrlXrcArray bindings = m_loader.GetControls();
    for (size_t i = 0; i < bindings.GetCount(); ++i)
        EXPECT_NE(bindings[i]->GetCtrl()->GetName(), "Recipient") << "filled from the account, never stored";

    // Unit lists in the order of the unit ids, so the presets' indexes pick these units.
    ASSERT_TRUE(m_loader.Load(Page("Language")));
    const std::vector<std::pair<const char*, std::vector<const char*>>> units = {
        {"Distance", {"km", "mi"}},
        {"Size", {"mm", "cm", "dm", "m", "in", "ft", "yd"}},
        {"Torque", {"Nm", "lb-ft"}},
        {"Weight", {"kg", "t", "oz", "lb"}},
        {"Currency", {"USD", "EUR", "RUB"}}};
    for (const auto& [name, entries] : units)
    {
        // The cast also accepts classes derived from wxComboBox, such as the "ComboBox" kind
        // expected for "Weight" above.
        auto* combo = dynamic_cast<wxComboBox*>(Find(name));
        ASSERT_NE(combo, nullptr) << name;
        // A fatal check, because the loop below reads by index up to the expected length. With
        // equal counts, index 2 of "Weight" is read safely and must be "oz".
        ASSERT_EQ(combo->GetCount(), entries.size()) << name;
        for (size_t i = 0; i < entries.size(); ++i)
            EXPECT_EQ(combo->GetString(static_cast<unsigned int>(i)), entries[i]) << name;
    }
}

} // namespace
