#pragma once

#include <wx/object.h>
#include <wx/variant.h>

#include <vector>

namespace Dravnel::Configuration
{

/// One typed settings field. Listeners registered on it are asked before a change
/// and may refuse it. Main thread only.
class FieldInfo
{
public:
    /// A listener's setter: takes the proposed value, true accepts it.
    typedef bool (wxObject::*SetFunction)(const wxVariant&);
    /// A listener's explanation of its last refusal.
    typedef wxString (wxObject::*ErrorMessageFunction)();

    FieldInfo() = default;
    explicit FieldInfo(const wxVariant& value) : m_value(value) {}
    ~FieldInfo() = default;
    FieldInfo(const FieldInfo&) = delete;
    FieldInfo& operator=(const FieldInfo&) = delete;

    /// The value itself; changing it in place calls no listener.
    wxVariant& GetValue() { return m_value; }
    /// Changes the value with the listeners' consent. A value of another type is
    /// converted through its text form into the field's own type, asking no listener.
    bool SetValue(const wxVariant& value);
    /// Asks the listeners whether the value may be stored; changes nothing.
    bool SetField(const wxVariant& value);
    wxString GetErrorMessage();

    /// Appends a listener (not owned); the same object may be added twice.
    void AddSetObject(wxObject* object) { m_setObjects.push_back(object); }
    /// Removes the first registration of the listener, if any.
    void RemoveSetObject(wxObject* object);

    /// Every listener of a field is of one class; these store its member functions.
    void SetSetFunction(SetFunction function) { m_setFunction = function; }
    void SetErrorMessageFunction(ErrorMessageFunction function) { m_errorMessageFunction = function; }

    /// Registers `object` with its class's setter and, optionally, error-message getter.
    template <class T>
    void AddListener(T* object, bool (T::*setter)(const wxVariant&), wxString (T::*error)() = nullptr)
    {
        m_setFunction = static_cast<SetFunction>(setter);
        if (error)
            m_errorMessageFunction = static_cast<ErrorMessageFunction>(error);
        AddSetObject(object);
    }

private:
    SetFunction m_setFunction = nullptr;
    ErrorMessageFunction m_errorMessageFunction = nullptr;
    std::vector<wxObject*> m_setObjects; // not owned
    wxVariant m_value;
};

} // namespace Dravnel::Configuration
