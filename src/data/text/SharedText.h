#pragma once

#include <wx/string.h>

namespace Dravnel::Core
{

/// A text that many offers hold alike (a make, a model, a postal code, a category), kept once
/// for the whole program: the object is a pointer to the one copy. A million listed offers
/// share a few thousand such texts, so the list holds a pointer per offer and text instead of
/// a string and its buffer.
///
/// The copies are never changed or freed, so an object may be copied and read on any thread;
/// setting one takes the pool's lock unless the thread met the text a moment ago. The pool
/// keeps every text it was given until the program ends: it grows with the different values
/// of these fields, not with the offers.
class SharedText
{
public:
    SharedText();
    explicit SharedText(const wxString& text);
    SharedText& operator=(const wxString& text);

    const wxString& Get() const { return *m_text; }
    operator const wxString&() const { return *m_text; }
    bool empty() const { return m_text->empty(); }

private:
    /// The pool's copy of the text.
    static const wxString* Find(const wxString& text);

    const wxString* m_text; // the pool's, never null
};

} // namespace Dravnel::Core
