#pragma once

#include <cstddef>
#include <vector>
#include <wx/string.h>

namespace Dravnel::Core
{

class CatalogItem;
class DetailInfo;

/// The files of an offer that the site did not give: the picture of a value (a phone number
/// drawn as a picture), whose offer is stored from its detail page without that value and
/// asks the picture again alone, the first photo, and the detail page refused for what it
/// is (its size, or a pattern search over its limits). Each is asked again at later starts
/// and given up, with a log line, once it was asked at `MaxStarts` starts, so that the work
/// of a start does not grow with every offer ever found. The starts are counted with the
/// offer (`CatalogItem::GetRefusedFileStarts`, kept in its stored progress).
///
/// Threads: works on one offer, on the thread that owns it at the time.
namespace RefusedFiles
{

/// The starts at which a refused file is asked; at the last it is given up.
constexpr unsigned MaxStarts = 3;

/// A value's picture still to be read: the parameter's id and the picture's address.
struct Picture
{
    size_t parameterId = 0;
    wxString address;
};

/// A run that asks an offer's refused files again counts its start, once, as it begins.
void CountStart(CatalogItem& offer);

/// A file of the offer was not got in this run (`what` names it in the log line): a first
/// refusal counts this run as the offer's first start. True, logged, when the file is given
/// up now: it was asked at `MaxStarts` starts.
bool GiveUp(CatalogItem& offer, const wxString& what);

/// The offer's detail page at `url` was refused for what it is (`reason`): the offer waits to
/// be read again at a later start (`ProgressPageRefusedNow`) or, once its page was refused at
/// `MaxStarts` starts, is given up for good (`ProgressGivenUp`). Sets the offer's progress
/// and logs the refusal; true when the offer is given up.
bool RefusePage(CatalogItem& offer, const wxString& url, const wxString& reason);
/// Whether the progress is one that `RefusePage` sets.
bool IsPageRefused(int progress);

/// Keeps the pictures to read again with the offer's detail, replacing those kept before;
/// none: forgets them.
void KeepPictures(DetailInfo& detail, const std::vector<Picture>& pictures);
/// The pictures the detail keeps to read again, in the order kept.
std::vector<Picture> KeptPictures(const DetailInfo& detail);

} // namespace RefusedFiles

} // namespace Dravnel::Core
