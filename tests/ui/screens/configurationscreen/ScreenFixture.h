#pragma once

// The settings screen in the test frame over the program's own options map, and the input
// of a user on its pages: clicks, spins, Save and Cancel as the controls report them.

#include "configuration/MapGroup.h"
#include "configuration/MapGroupHendler.h"
#include "configuration/MapItem.h"
#include "configuration/MapPart.h"
#include "configuration/Settings.h"
#include "support/GuiTest.h"
#include "support/TestPaths.h"
#include "ui/screens/configurationscreen/ConfigurationScreen.h"

#include <memory>
#include <wx/button.h>
#include <wx/spinctrl.h>
#include <wx/xml/xml.h>

namespace Dravnel::Test
{

class ScreenFixture : public GuiTest
{
protected:
    /// Reads the options map and makes the screen; the settings must exist by then.
    void MakeScreen()
    {
        SetFrameClientSize(wxSize(640, 760));
        wxXmlDocument document;
        if (document.Load(DRAVNEL_RC_DIR "/mapping.xml", "UTF-8"))
            m_map.reset(Configuration::MapGroupHendler::CreateMapGroup(
                document.GetRoot(), Configuration::Settings::GetInstance(), DRAVNEL_SOURCE_DIR));
        m_screen = new UI::ConfigurationScreen(GetFrame(), wxID_ANY, wxDefaultPosition, wxSize(1, 1));
        m_screen->SetSize(GetFrame()->GetClientSize());
    }
    /// Destroys the screen and the options map, before the settings go.
    void DropScreen()
    {
        if (m_screen)
            m_screen->Destroy();
        m_screen = nullptr;
        m_map.reset();
    }

    static Configuration::FieldInfo* Field(const wxString& className, const wxString& name)
    {
        return Configuration::Settings::GetInstance()->GetField(className, name);
    }

    void Show(const wxString& name)
    {
        ASSERT_NE(m_map, nullptr) << "the options map did not load";
        for (const Configuration::MapPart* part : m_map->GetArray())
            if (Configuration::MapItem* item = part->GetItem(); item && item->GetName() == name)
                m_screen->ShowScreen(item);
        m_screen->Layout();
    }
    template <class T = wxWindow> T* Find(const wxString& name) const
    {
        return dynamic_cast<T*>(m_screen->FindControl(name));
    }
    /// A click as the control reports it.
    template <class T> void Click(const wxString& name, wxEventType type, bool value = true)
    {
        T* control = Find<T>(name);
        ASSERT_NE(control, nullptr) << name;
        control->SetValue(value);
        wxCommandEvent event(type, control->GetId());
        event.SetEventObject(control);
        event.SetInt(value);
        control->GetEventHandler()->ProcessEvent(event);
    }
    /// A press of the button as the toolkit reports it.
    static void Press(wxWindow* button)
    {
        ASSERT_NE(button, nullptr);
        wxCommandEvent press(wxEVT_BUTTON, button->GetId());
        press.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(press);
    }
    void Spin(const wxString& name, int value)
    {
        auto* spin = Find<wxSpinCtrl>(name);
        ASSERT_NE(spin, nullptr) << name;
        spin->SetValue(value);
        wxSpinEvent event(wxEVT_SPINCTRL, spin->GetId());
        event.SetEventObject(spin);
        event.SetPosition(value);
        spin->GetEventHandler()->ProcessEvent(event);
    }
    void Save() { Press(m_screen->GetSaveButton()); }
    void Cancel()
    {
        wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
        m_screen->GetEventHandler()->ProcessEvent(cancel);
    }

    std::unique_ptr<Configuration::MapGroup> m_map;
    UI::ConfigurationScreen* m_screen = nullptr;
};

} // namespace Dravnel::Test
