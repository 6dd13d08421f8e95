#pragma once

#include <vector>
#include <wx/arrstr.h>
#include <wx/bitmap.h>

namespace Dravnel::UI
{

/// The central pane's captions saved while a secondary screen covers a navigator page's offer
/// screen: the page pushes its caption when the screen opens and pops it when the screen ends.
/// Texts and bitmaps are pushed in pairs, so the two halves never drift apart however many
/// screens are stacked. Main thread only.
class CaptionStack
{
public:
    void Push(const wxString& text, const wxBitmap& bitmap)
    {
        m_texts.Add(text);
        m_bitmaps.push_back(bitmap);
    }

    /// Takes the newest caption back; false, leaving both arguments alone, when nothing is saved.
    bool Pop(wxString& text, wxBitmap& bitmap)
    {
        if (m_texts.IsEmpty())
            return false;
        text = m_texts.Last();
        m_texts.RemoveAt(m_texts.GetCount() - 1);
        bitmap = m_bitmaps.back();
        m_bitmaps.pop_back();
        return true;
    }

    size_t GetDepth() const { return m_texts.GetCount(); }
    bool IsEmpty() const { return m_texts.IsEmpty(); }

private:
    wxArrayString m_texts;
    std::vector<wxBitmap> m_bitmaps;
};

} // namespace Dravnel::UI
