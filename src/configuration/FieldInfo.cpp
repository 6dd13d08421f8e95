/*
 * Changes a setting's value and puts the question to its listeners. A value of the field's own
 * type goes through SetField to them, while one of another type is converted without them. Either
 * way m_value is assigned last, so a failed change keeps the old value.
 */
#include "configuration/FieldInfo.h"

#include "configuration/wxVariantHendler.h"

#include <algorithm>

namespace Dravnel::Configuration
{

bool FieldInfo::SetValue(const wxVariant& value)
{
    if (value.GetType() == m_value.GetType())
    {
        if (m_value == value)
            return true;
        if (!SetField(value))
            return false;
        // Assigned after the listeners ran, since one may rewrite the value's shared data:
        // MailingConfig::SetPassword puts its marker there in place of a non-empty password.
        m_value = value;
        return true;
    }

    // Another type: keep the field's own type by going through the text form.
    wxString text;
    if (value.IsNull() || m_value.IsNull() || !wxVariantHendler::WriteText(value, text))
        return false;
    wxVariant converted;
    if (!wxVariantHendler::ReadText(m_value.GetType(), text, converted))
        return false;
    m_value = converted;
    return true;
}

bool FieldInfo::SetField(const wxVariant& value)
{
    if (!m_setFunction)
        return true;
    bool result = true;
    for (wxObject* object : m_setObjects)
        result = (object->*m_setFunction)(value);
    return result;
}

wxString FieldInfo::GetErrorMessage()
{
    wxString message;
    if (!m_errorMessageFunction)
        return message;
    for (wxObject* object : m_setObjects)
        message = (object->*m_errorMessageFunction)();
    return message;
}

void FieldInfo::RemoveSetObject(wxObject* object)
{
    auto found = std::find(m_setObjects.begin(), m_setObjects.end(), object);
    if (found != m_setObjects.end())
        m_setObjects.erase(found);
}

} // namespace Dravnel::Configuration
