/*
 * Extends the toolkit's radio box with a parallel array that maps an item index to a numeric id.
 * Both Create overloads record the item count, create the control and let MakeIds fill the array;
 * GetValueId reads it back within that same count. A default-constructed box has no ids until
 * Create is called.
 */
#include "addinctrl/RadioBox.h"

#include <algorithm>

namespace Dravnel::UI::Controls
{

wxIMPLEMENT_DYNAMIC_CLASS(RadioBox, wxRadioBox);

RadioBox::RadioBox(wxWindow* parent, int id, const wxString& label, const wxPoint& pos, const wxSize& size, int n,
                   const wxString choices[], const unsigned long ids[], int majorDim, long style,
                   const wxValidator& validator, const wxString& name)
{
    Create(parent, id, label, pos, size, n, choices, ids, majorDim, style, validator, name);
}

RadioBox::RadioBox(wxWindow* parent, int id, const wxString& label, const wxPoint& pos, const wxSize& size,
                   const wxArrayString& choices, const unsigned long ids[], int majorDim, long style,
                   const wxValidator& validator, const wxString& name)
{
    Create(parent, id, label, pos, size, choices, ids, majorDim, style, validator, name);
}

void RadioBox::Create(wxWindow* parent, int id, const wxString& label, const wxPoint& pos, const wxSize& size, int n,
                      const wxString choices[], const unsigned long ids[], int majorDim, long style,
                      const wxValidator& validator, const wxString& name)
{
    m_count = n;
    wxRadioBox::Create(parent, id, label, pos, size, n, choices, majorDim, style, validator, name);
    MakeIds(n, ids);
}

void RadioBox::Create(wxWindow* parent, int id, const wxString& label, const wxPoint& pos, const wxSize& size,
                      const wxArrayString& choices, const unsigned long ids[], int majorDim, long style,
                      const wxValidator& validator, const wxString& name)
{
    m_count = static_cast<int>(choices.size());
    wxRadioBox::Create(parent, id, label, pos, size, choices, majorDim, style, validator, name);
    MakeIds(m_count, ids);
}

void RadioBox::MakeIds(int count, const unsigned long ids[])
{
    // make_unique zeroes the array, which is what a null ids relies on. A negative count gives an
    // empty array; otherwise ids must hold at least count entries.
    m_valueIds = std::make_unique<unsigned long[]>(std::max(count, 0));
    if (ids)
        std::copy(ids, ids + std::max(count, 0), m_valueIds.get());
}

unsigned long RadioBox::GetValueId(size_t index) const
{
    // The clamp precedes the cast because a negative count would become a huge unsigned limit.
    // With ids {10, 20}, index 1 gives 20 and index 2 gives 0, the same as a stored 0.
    return m_valueIds && index < static_cast<size_t>(std::max(m_count, 0)) ? m_valueIds[index] : 0;
}

} // namespace Dravnel::UI::Controls
