/*
 * Holds the auto-complete entries in memory for the life of a single instance. The constructor
 * fills them from a settings field and the destructor writes them back, so Free must run while the
 * settings still exist.
 */
#include "configuration/SearchCtrlConfig.h"

#include "configuration/Settings.h"

namespace Dravnel::Configuration
{

SearchCtrlConfig* SearchCtrlConfig::m_instance = nullptr;

SearchCtrlConfig* SearchCtrlConfig::GetInstance()
{
    if (!m_instance)
        m_instance = new SearchCtrlConfig();
    return m_instance;
}

void SearchCtrlConfig::Free() { delete m_instance; }

SearchCtrlConfig::SearchCtrlConfig() : m_field(Settings::GetInstance()->GetField("SearchControl", "AutoComplete"))
{
    Restore();
}

SearchCtrlConfig::~SearchCtrlConfig()
{
    Store();
    // Lets a later GetInstance create a new instance, and makes a second Free harmless.
    if (m_instance == this)
        m_instance = nullptr;
}

void SearchCtrlConfig::Restore()
{
    if (!m_field || m_field->GetValue().GetType() != "list")
        return;
    const wxVariant& list = m_field->GetValue();
    for (size_t i = 0; i < list.GetCount(); ++i)
        m_autoComplete.Add(list[i].GetString());
}

void SearchCtrlConfig::Store()
{
    if (!m_field || m_field->GetValue().GetType() != "list")
        return;
    // A reference, so the edits change the field's own value in place.
    wxVariant& list = m_field->GetValue();
    list.ClearList();
    for (const wxString& entry : m_autoComplete)
        list.Append(wxVariant(entry));
}

} // namespace Dravnel::Configuration
