#pragma once

#include <array>
#include <wx/string.h>

namespace Dravnel::Core
{
class SearchCriteriaParameter;
}

namespace Dravnel::UI
{

/// The automatic name of a search request, built from the texts of eight well-known
/// parameters (mark, model, variant, category, colour, metallic, fuel type, gearbox), for
/// example "Audi A4 Avant, Sedan, Black metallic, Diesel, Manual". Each parameter fills one
/// slot, which keeps its text until the same slot is set again. Not thread-safe; the
/// criteria editor owns one and uses it on the main thread.
class SearchCriteriaNameBuilder
{
public:
    static constexpr size_t SLOT_COUNT = 9;

    /// Nine empty slots.
    SearchCriteriaNameBuilder() = default;

    /// The slot of a site parameter's model type; -1 for a type that never changes the name.
    static int SlotOf(int modelType);
    /// Stores the text in the slot of the parameter's model type; a parameter without such a
    /// slot changes nothing.
    void SetPart(const Core::SearchCriteriaParameter* parameter, const wxString& text);
    /// The name from the slots: groups joined by ", ", empty groups and trailing commas
    /// dropped; empty when every slot is.
    wxString GetName() const;

private:
    std::array<wxString, SLOT_COUNT> m_parts;
};

} // namespace Dravnel::UI
