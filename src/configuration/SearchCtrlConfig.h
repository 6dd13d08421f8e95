#pragma once

#include <wx/arrstr.h>

namespace Dravnel::Configuration
{

class FieldInfo;

/// The autocomplete history of the search boxes, kept in "SearchControl"."AutoComplete".
/// Loaded when the single instance is made, written back when it is deleted; the search
/// boxes work on the array directly. The settings store must be filled before the first
/// GetInstance() and outlive the instance. Main thread only.
class SearchCtrlConfig
{
public:
    static SearchCtrlConfig* GetInstance();
    /// Deletes the single instance, which stores the history first.
    static void Free();
    ~SearchCtrlConfig();
    SearchCtrlConfig(const SearchCtrlConfig&) = delete;
    SearchCtrlConfig& operator=(const SearchCtrlConfig&) = delete;

    /// The history itself, most recent first as the search boxes keep it.
    wxArrayString& GetAutoComplete() { return m_autoComplete; }
    /// Appends the stored entries to the history; a field that is not a list adds nothing.
    void Restore();
    /// Replaces the stored list by the history; a field that is not a list is left alone.
    void Store();

private:
    SearchCtrlConfig();

    wxArrayString m_autoComplete;
    FieldInfo* m_field; // not owned; null only when the store lacks the field
    static SearchCtrlConfig* m_instance;
};

} // namespace Dravnel::Configuration
