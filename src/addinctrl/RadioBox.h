#pragma once

#include <memory>
#include <wx/radiobox.h>

namespace Dravnel::UI::Controls
{

/// A radio box that carries a value id for each item. Main thread only.
class RadioBox : public wxRadioBox
{
public:
    RadioBox() = default;
    RadioBox(wxWindow* parent, int id, const wxString& label, const wxPoint& pos, const wxSize& size, int n,
             const wxString choices[], const unsigned long ids[], int majorDim = 0, long style = wxRA_SPECIFY_COLS,
             const wxValidator& validator = wxDefaultValidator, const wxString& name = wxRadioBoxNameStr);
    RadioBox(wxWindow* parent, int id, const wxString& label, const wxPoint& pos, const wxSize& size,
             const wxArrayString& choices, const unsigned long ids[], int majorDim = 0, long style = wxRA_SPECIFY_COLS,
             const wxValidator& validator = wxDefaultValidator, const wxString& name = wxRadioBoxNameStr);

    /// Makes the id array (one per item, copied from `ids` when given, else 0) whether or
    /// not the toolkit created the window; callers do not learn which.
    void Create(wxWindow* parent, int id, const wxString& label, const wxPoint& pos, const wxSize& size, int n,
                const wxString choices[], const unsigned long ids[], int majorDim = 0, long style = wxRA_SPECIFY_COLS,
                const wxValidator& validator = wxDefaultValidator, const wxString& name = wxRadioBoxNameStr);
    void Create(wxWindow* parent, int id, const wxString& label, const wxPoint& pos, const wxSize& size,
                const wxArrayString& choices, const unsigned long ids[], int majorDim = 0,
                long style = wxRA_SPECIFY_COLS, const wxValidator& validator = wxDefaultValidator,
                const wxString& name = wxRadioBoxNameStr);

    /// The id of item `index`; 0 at or past the item count.
    unsigned long GetValueId(size_t index) const;
    /// The number of items given at creation.
    int GetItemCount() const { return m_count; }

private:
    void MakeIds(int count, const unsigned long ids[]);

    int m_count = 0;
    std::unique_ptr<unsigned long[]> m_valueIds;

    wxDECLARE_DYNAMIC_CLASS(RadioBox);
};

} // namespace Dravnel::UI::Controls
