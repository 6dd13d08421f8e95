#pragma once

#include "commands/DownloadLimits.h"
#include "data/CatalogItem.h"

namespace Dravnel::Core
{

// Bits of an offer's progress that the site commands set and test.
/// The offer's catalog entry was read.
constexpr int ProgressCatalogRead = 1;
/// The offer's detail page was read.
constexpr int ProgressDetailRead = 2;
/// All photos of the offer are being fetched.
constexpr int ProgressAllPhotos = 4;
/// The offer was stored from its detail page without a value whose picture (a phone number)
/// the site did not give: the picture is asked again alone (`RefusedFiles`).
constexpr int ProgressPicturesLater = CatalogItem::PROGRESS_PICTURES_LATER;
/// The offer is in a workflow.
constexpr int ProgressInWorkflow = CatalogItem::PROGRESS_IN_PROCESS;
/// The offer's processing is unfinished (as a failed download leaves it).
using DownloadLimits::ProgressUnfinished;
/// The offer's photos are fetched later.
constexpr int ProgressPhotosLater = 64;
/// The whole progress of an offer given up for good: its detail page was refused for what
/// it is (larger than an offer's page may be, or a pattern search over its limits) at
/// `RefusedFiles::MaxStarts` starts. Neither the catalog bit nor the detail bit is set, so
/// no pass or start reads it again; the lists show it as an offer whose download failed.
constexpr int ProgressGivenUp = 32;
/// The site answered the offer's detail page as gone (the offer expired, or the page is not
/// found): asking it again at every start would get the same answer. The offer keeps its
/// other bits, and how the lists show it; no pass or start reads it again, but the user's
/// own refresh (opening the offer) does, and a page read then clears the bit.
constexpr int ProgressGone = 256;
/// The offer's detail page was refused for what it is at fewer starts than that: a page may
/// be refused for a busy machine, or for a site's passing fault. Set with
/// `ProgressPageRefusedNow`, so that the next start reads the page again as an unfinished
/// offer's, and the lists show its download failed; its starts are counted with the offer as
/// a refused file's (`RefusedFiles`).
/// (`CatalogItem::WaitsForRefusedFile` knows the bit.)
constexpr int ProgressPageRefused = 512;
/// The whole progress of an offer whose detail page is read again at a later start.
constexpr int ProgressPageRefusedNow = ProgressCatalogRead | ProgressUnfinished | ProgressPageRefused;

} // namespace Dravnel::Core
