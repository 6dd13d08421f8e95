#pragma once

#include <wx/dynarray.h>
#include <wx/string.h>

namespace Dravnel::Configuration
{

class FieldInfo;

/// One binding of an options page: a control (by its XRC name) to a settings field.
class MapMerge
{
public:
    /// `fullFieldName` is the class name, a full stop and the field name; `field` is not owned.
    MapMerge(const wxString& fullFieldName, const wxString& ctrlName, FieldInfo* field)
        : m_field(field), m_fullFieldName(fullFieldName), m_ctrlName(ctrlName)
    {
    }

    wxString GetFullFieldName() const { return m_fullFieldName; }
    wxString GetCtrlName() const { return m_ctrlName; }
    FieldInfo* GetField() const { return m_field; }

private:
    FieldInfo* m_field; // not owned: a field of the settings store
    wxString m_fullFieldName;
    wxString m_ctrlName;
};

/// Merges in file order; owned only where the holder says so.
WX_DEFINE_ARRAY_PTR(MapMerge*, MapMergeArray);

} // namespace Dravnel::Configuration
