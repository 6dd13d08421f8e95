#include "commands/RefusedFiles.h"

#include "commands/OfferProgress.h"
#include "data/CatalogItem.h"
#include "data/DetailInfo.h"

#include <wx/log.h>
#include <wx/tokenzr.h>

namespace Dravnel::Core::RefusedFiles
{

namespace
{

/// The detail's entry of the pictures to read again: one line "<parameter id> <address>" a
/// picture. A named entry of the detail that no view shows (they show the descriptions), so
/// that the stored offer carries it without a column of its own; an older program keeps it
/// as it keeps any entry.
const char* const PicturesEntry = "PicturesToRead";

} // namespace

void CountStart(CatalogItem& offer) { offer.SetRefusedFileStarts(offer.GetRefusedFileStarts() + 1); }

bool GiveUp(CatalogItem& offer, const wxString& what)
{
    if (offer.GetRefusedFileStarts() == 0)
        offer.SetRefusedFileStarts(1);
    const unsigned starts = offer.GetRefusedFileStarts();
    if (starts < MaxStarts)
        return false;
    wxLogWarning("The offer '%s' gives up %s: it was not got at %u starts", offer.GetDetailUrls(), what, starts);
    return true;
}

bool RefusePage(CatalogItem& offer, const wxString& url, const wxString& reason)
{
    if (offer.GetRefusedFileStarts() == 0)
        offer.SetRefusedFileStarts(1);
    const unsigned starts = offer.GetRefusedFileStarts();
    if (starts >= MaxStarts)
    {
        offer.SetProgressStateId(ProgressGivenUp);
        wxLogError("The offer page '%s' is refused and its offer given up: %s (refused at %u starts)", url, reason,
                   starts);
        return true;
    }
    offer.SetProgressStateId(ProgressPageRefusedNow);
    wxLogWarning("The offer page '%s' is refused: %s; it is read again at a later start (refused at %u of %u starts)",
                 url, reason, starts, MaxStarts);
    return false;
}

bool IsPageRefused(int progress) { return progress == ProgressGivenUp || progress == ProgressPageRefusedNow; }

void KeepPictures(DetailInfo& detail, const std::vector<Picture>& pictures)
{
    if (pictures.empty())
    {
        detail.RemoveExtendedItem(PicturesEntry);
        return;
    }
    wxString text;
    for (const Picture& picture : pictures)
        text << wxString::Format("%zu ", picture.parameterId) << picture.address << "\n";
    detail.AddExtendedItem(PicturesEntry, text, 0);
}

std::vector<Picture> KeptPictures(const DetailInfo& detail)
{
    std::vector<Picture> pictures;
    const ExtendedData* entry = detail.GetExtendedItem(PicturesEntry);
    if (!entry)
        return pictures;
    for (const wxString& line : wxStringTokenize(entry->GetText(), "\n"))
    {
        unsigned long id = 0;
        const wxString address = line.AfterFirst(' ');
        if (!line.BeforeFirst(' ').ToULong(&id) || address.empty())
        {
            wxLogError("A picture to read again is kept unreadably: '%s'", line);
            continue;
        }
        pictures.push_back({static_cast<size_t>(id), address});
    }
    return pictures;
}

} // namespace Dravnel::Core::RefusedFiles
