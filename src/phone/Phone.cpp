/*
 * Turns the stored tool number into a way of dialling: the constructor applies the setting's value
 * and then listens for changes, SetToolAction stores the tool and makes the link object it needs,
 * and Call picks the route from the stored tool. A link object is made when its tool is first
 * chosen and kept until Phone is destroyed.
 */
#include "phone/Phone.h"

#include "configuration/FieldInfo.h"
#include "configuration/Settings.h"
#include "phone/Phoner.h"
#include "phone/Skype.h"
#include "ui/controls/UrlLauncher.h"

#include <wx/intl.h>
#include <wx/log.h>

namespace Dravnel
{

Phone* Phone::m_instance = nullptr;

Phone* Phone::GetInstance()
{
    if (!m_instance)
        m_instance = new Phone();
    return m_instance;
}

Phone::Phone()
{
    m_field = Configuration::Settings::GetInstance()->GetField("Application", "Phone");
    if (!m_field)
    {
        wxLogError("The setting \"Application\".\"Phone\" is missing: calls use \"tel:\" addresses.");
        return;
    }
    // Applied by hand once, before the listener is added; a refusal here is ignored and Phone is
    // still made.
    SetToolAction(m_field->GetValue());
    m_field->AddListener(this, &Phone::SetToolAction, &Phone::GetErrorMessage);
}

Phone::~Phone()
{
    if (m_field)
        m_field->RemoveSetObject(this);
    // Lets the next GetInstance make a new object instead of returning a dangling pointer.
    if (m_instance == this)
        m_instance = nullptr;
}

bool Phone::SetToolAction(const wxVariant& value)
{
    // wxVariant reads any text as a number (0 when it holds none); a text must be one.
    long action = 0;
    // ToLong wants the whole text to be a number: "3" selects SkypeCall, "3x" is refused.
    const bool number = value.GetType() == "string" ? value.GetString().ToLong(&action) : value.Convert(&action);
    if (!number)
        return false;
    return SetToolAction(static_cast<ToolAction>(action));
}

bool Phone::SetToolAction(ToolAction action)
{
    m_toolAction = action;
    m_errorMessage.clear();
    if (action == PhonerLink && !m_phoner)
    {
        // The link made for the check stays, so a second choice is taken without one.
        m_phoner.reset(Phoner::GetInstance());
        if (!m_phoner->IsConnected())
        {
            m_errorMessage = _("Be sure that you have installed Phoner.");
            return false;
        }
    }
    else if (action == SkypeLink && !m_skype)
    {
        m_skype.reset(Skype::GetInstance());
        // The result is not checked: the choice is accepted even without a connection, and Call
        // then returns false.
        m_skype->Connect();
    }
    return true;
}

wxString Phone::GetErrorMessage() { return m_errorMessage; }

bool Phone::Call(const wxString& number)
{
    using UI::Controls::UrlLauncher;
    switch (m_toolAction)
    {
    case CallTo:
        UrlLauncher::OpenCall("callto:" + number);
        return true;
    case SkypeLink:
        return m_skype && m_skype->Call(number);
    case PhonerLink:
        return m_phoner && m_phoner->Call(number);
    case SkypeCall:
        UrlLauncher::OpenCall("skype:" + number + "?call");
        return true;
    case Tel:
        UrlLauncher::OpenCall("tel:" + number);
        return true;
    default:
        return false;
    }
}

} // namespace Dravnel
