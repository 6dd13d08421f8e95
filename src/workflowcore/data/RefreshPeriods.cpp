/*
 * Maps a period index to seconds and to a label through two parallel lists, a number array and one
 * comma-joined text that is split on each label call.
 */
#include "workflowcore/data/RefreshPeriods.h"

#include <algorithm>
#include <wx/intl.h>
#include <wx/tokenzr.h>

namespace Dravnel::Core
{

namespace
{

/// 10 s to 6 h, in the order of the labels below.
constexpr int64_t Seconds[RefreshPeriods::COUNT] = {10,  15,  20,   30,   60,   120,  180,   300,
                                                    600, 900, 1800, 2700, 3600, 7200, 10800, 21600};

// The macro only marks the text for the translation catalogue; the lookup happens in
// `GetTranslatedLabels`. Its pieces must stay in step with `Seconds`, as only the position links
// the two.
const char* const Labels =
    wxTRANSLATE("10 sec,15 sec,20 sec,30 sec,1 min,2 min,3 min,5 min,10 min,15 min,30 min,45 min,1 h,2 h,3 h,6 h");

wxArrayString Split(const wxString& text)
{
    // Every piece counts, empty ones too, as the labels of a slider's text are split.
    return wxStringTokenize(text, ",", wxTOKEN_RET_EMPTY_ALL);
}

} // namespace

// An index of -3 gives 0, and 20 gives 15.
int RefreshPeriods::Clamp(int index) { return std::clamp(index, 0, COUNT - 1); }

int64_t RefreshPeriods::GetSeconds(int index) { return index >= 0 && index < COUNT ? Seconds[index] : 0; }

const char* RefreshPeriods::GetLabelsText() { return Labels; }

wxString RefreshPeriods::GetLabel(int index)
{
    const wxArrayString labels = Split(Labels);
    return index >= 0 && static_cast<size_t>(index) < labels.GetCount() ? labels[static_cast<size_t>(index)]
                                                                        : wxString();
}

wxArrayString RefreshPeriods::GetTranslatedLabels()
{
    wxArrayString labels = Split(wxGetTranslation(Labels));
    const wxArrayString english = Split(Labels);
    // Positions carry the meaning, so gaps are filled in place: a translation of 14 pieces gets
    // the English labels 14 and 15 appended, and an empty piece 3 becomes "30 sec".
    for (size_t position = 0; position < english.GetCount(); ++position)
        if (position >= labels.GetCount())
            labels.Add(english[position]);
        else if (labels[position].empty())
            labels[position] = english[position];
    return labels;
}

} // namespace Dravnel::Core
