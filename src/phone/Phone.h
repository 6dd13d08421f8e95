#pragma once

#include <memory>
#include <wx/object.h>
#include <wx/string.h>
#include <wx/variant.h>

namespace Dravnel
{

namespace Configuration
{
class FieldInfo;
}

class Phoner;
class Skype;

/// Places a call to a seller's number with the tool chosen in the setting
/// "Application"."Phone": a "callto:", "skype:" or "tel:" address handed to the desktop
/// through the program's address launcher, or a direct link to a telephone program. Listens
/// on that setting and may refuse a change. One instance per process, made after the
/// settings store is filled (the store must outlive it); its owner deletes it. Main thread
/// only.
class Phone : public wxObject
{
public:
    enum ToolAction : int
    {
        CallTo = 0,     ///< "callto:" and the number
        SkypeLink = 1,  ///< the Skype link
        PhonerLink = 2, ///< the Phoner link
        SkypeCall = 3,  ///< "skype:", the number and "?call"
        Tel = 4,        ///< "tel:" and the number
    };

    static Phone* GetInstance();
    ~Phone() override;
    Phone(const Phone&) = delete;
    Phone& operator=(const Phone&) = delete;

    /// The setting's listener: a value that converts to a number is applied by
    /// SetToolAction(ToolAction); anything else is refused.
    bool SetToolAction(const wxVariant& value);
    /// Takes the tool. The first choice of the Phoner link is refused, with the reason kept
    /// for GetErrorMessage, when the program is not there; values outside the tools are
    /// taken (and then call nothing).
    bool SetToolAction(ToolAction action);
    int GetToolAction() const { return m_toolAction; }
    /// The reason of the last refused choice; empty otherwise.
    wxString GetErrorMessage();

    /// Calls the number with the chosen tool. True when an address went to the desktop,
    /// whatever the desktop then made of it; the links answer for themselves.
    bool Call(const wxString& number);

private:
    Phone();

    wxString m_errorMessage;
    int m_toolAction = Tel;
    std::unique_ptr<Skype> m_skype;
    std::unique_ptr<Phoner> m_phoner;
    Configuration::FieldInfo* m_field = nullptr; // not owned; null when the store lacks it

    static Phone* m_instance;
};

} // namespace Dravnel
