/*
 * Shows an offer's photos as a page of cards, three to a row, and lets the user enlarge, turn,
 * delete or promote a photo. SetCatalog builds the page from the offer's image list; links on it
 * open the large viewer, and button clicks reach one of three photo actions. Each action takes a
 * snapshot, changes the offer in memory, and has StoreImages write it to the database and rebuild
 * the page; a refusal puts the snapshot back. Photo files that are no longer named are deleted
 * only after the new names are stored, so stored names do not point to files already removed.
 */
#include "ui/midleimagedetail/MidleImagesDetail.h"

#include "core/model/ModelApp.h"
#include "data/CatalogItem.h"
#include "data/CatalogItemImages.h"
#include "data/PrivateFiles.h"
#include "database/DataBaseProvider.h"
#include "imaging/ImgConvertor.h"
#include "ui/bigimage/BigImage.h"
#include "ui/controls/HtmlButtonImageCell.h"
#include "ui/htmldetaiupdater/HtmlPageText.h"
#include "ui/messagedetail/IOfferViewsHost.h"
#include "ui/midleimagedetail/IPhotoPageHost.h"

#include <vector>
#include <wx/colour.h>
#include <wx/filefn.h>
#include <wx/html/htmlwin.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/thread.h>

namespace Dravnel::UI
{

namespace
{

using Images = Core::CatalogItemImages;

const int kIgnoreLinksMs = 200;
// A photo is stored once in each of these sizes, so whatever copies, turns or deletes a photo has
// to go through all three.
const Images::ImageType kSizes[] = {Images::IMAGE_SMALL, Images::IMAGE_MEDIUM, Images::IMAGE_FULL};

/// A picture of the resources folder as the card formats hold it: their percent signs
/// doubled, since the cards are printf formats.
wxString Picture(const wxString& relative)
{
    wxString url = HtmlPageText::PictureUrl("rc/img/" + relative);
    url.Replace("%", "%%");
    return url;
}

// The card of the main photo, a printf format taking in order the photo index, its URL, the
// buttons and the label. A literal percent sign in it must be doubled, as in width=100%%. Its
// checkbox carries the fixed index -1, so it takes no fifth argument.
wxString BuildDefaultCard()
{
    const wxString green = "bgcolor=#60945d";
    wxString card;
    card << "<table border=0 cellpadding=0 cellspacing=0>"
         << "<tr><td><img src='" << Picture("compare/lt_rect.png") << "' width=4 height=4></td><td " << green
         << "></td><td><img src='" << Picture("compare/rt_rect.png") << "' width=4 height=4></td></tr>"
         << "<tr><td " << green << "></td><td align=center><a href='big_%d'><img src='%s' WIDTH=256 HEIGHT=182></a>"
         << "</td><td " << green << "></td></tr>"
         << "<tr><td><img src='" << Picture("compare/lb_rect.png") << "' width=4 height=4></td><td " << green
         << "></td><td " << green << "></td></tr>"
         << "<tr><td></td><td align=right><table width=100%% border=0 cellpadding=0 cellspacing=0><tr>"
         << "<td nowrap width=20%%>%s</td><td><img src='" << Picture("compare/lfooter_rect.png")
         << "' width=13 height=22></td><td align=right " << green
         << "><font size=3 face=\"Arial, Lucida Sans, Helvetica\" color=#ffffff>%s</font></td><td " << green
         << " width=30><CHECKED HOVER INDEX='-1' /></td></tr></table></td><td " << green << "></td></tr></table>";
    return card;
}

/// The frame of the other cards around a photo cell, its footer given.
wxString GreyCard(const wxString& photoCell, const wxString& footer)
{
    // The photo cell and footer are inserted unchanged, so their percent signs must already be
    // doubled when the card is to be used as a format.
    const wxString grey = "bgcolor=#a7a0a0";
    const wxString corner = "<img src='" + Picture("compare/corner.png") + "' width=1 height=1>";
    wxString card;
    card << "<table border=0 cellpadding=0 cellspacing=0>"
         << "<tr><td>" << corner << "</td><td " << grey << "></td><td>" << corner << "</td></tr>"
         << "<tr><td " << grey << "></td><td align=center>" << photoCell << "</td><td " << grey << "></td></tr>"
         << "<tr><td>" << corner << "</td><td " << grey << "></td><td>" << corner << "</td></tr>"
         << "<tr><td></td><td><img src='" << Picture("compare/corner.png") << "'></td><td></td></tr>"
         << "<tr><td></td><td align=right>" << footer << "</td><td></td></tr></table>";
    return card;
}

// The card of a photo that is not the main one. It takes the arguments of the default card plus
// the photo index once more at the end, for its checkbox.
wxString BuildCard()
{
    return GreyCard("<a href='big_%d'><img src='%s' WIDTH=256 HEIGHT=182></a>",
                    "<table width=100%% border=0 cellpadding=0 cellspacing=0><tr><td nowrap width=25%%>%s</td>"
                    "<td nowrap align=right><font size=3 color=#4e4e4e>%s</font></td>"
                    "<td width=30><CHECKED INDEX=%d /></td></tr></table>");
}

/// The file of a stored photo name at a size, whether it exists or not.
wxString PhotoFile(const Images& images, Images::ImageType size, const wxString& name)
{
    return images.GetImageDir() + Images::GetFilePreffix(size) + name + ".jpg";
}

/// Every file a stored photo name stands for: the four turns of each size once turned.
std::vector<wxString> FilesOfPhoto(const Images& images, const wxString& name)
{
    std::vector<wxString> files;
    // A name with "_r" ends in the digit of its turn. From "a_r2" the stem "a_r" gives a_r0 to
    // a_r3, in three sizes 12 files; a name never turned gives 3.
    if (name.Contains("_r"))
    {
        const wxString stem = name.Left(name.length() - 1);
        for (int turn = 0; turn < 4; ++turn)
            for (const Images::ImageType size : kSizes)
                files.push_back(PhotoFile(images, size, stem + wxString::Format("%d", turn)));
    }
    else
        for (const Images::ImageType size : kSizes)
            files.push_back(PhotoFile(images, size, name));
    return files;
}

/// Deletes the files that exist; false when one of them stays.
bool RemoveExisting(const std::vector<wxString>& files)
{
    // Goes on after a failed deletion, so one stuck file does not keep the others. A file that
    // does not exist counts as removed.
    bool removed = true;
    for (const wxString& file : files)
        if (wxFileExists(file) && !wxRemoveFile(file))
        {
            wxLogWarning("Cannot delete the photo file '%s'", file);
            removed = false;
        }
    return removed;
}

// Null when the host, its model or the model's provider is missing; StoreImages treats that like a
// refused query.
Core::DataBaseProvider* Provider()
{
    IOfferViewsHost* host = IOfferViewsHost::Get();
    Core::ModelApp* model = host ? host->GetModel() : nullptr;
    return model ? model->GetDataBaseProvider() : nullptr;
}

/// What a button action may change of an offer's pictures, to be put back when a step fails.
struct ImagesState
{
    wxArrayString names;
    size_t main = 0;
    wxString listPicture;
    wxString image;
    wxString imagesText;

    // Copies the values, so that later changes to the offer do not reach the snapshot. The offer
    // must have an image list, which DoButtonAction checks before any action starts.
    explicit ImagesState(const Core::CatalogItem& offer)
        : names(offer.GetImageList()->GetRawNames()), main(offer.GetImageList()->GetDefault()),
          listPicture(offer.GetImageList()->GetCatalogImageName()), image(offer.GetImage()),
          imagesText(offer.GetImages())
    {
    }
    // Puts back the memory side only; files and database are left alone.
    void Restore(Core::CatalogItem& offer) const
    {
        Images* images = offer.GetImageList();
        images->SetRawNames(names);
        images->SetDefaultIndex(main);
        images->SetCatalogImageName(listPicture);
        offer.SetImage(image);
        offer.SetImages(imagesText);
    }
    /// The separate list picture's file, which goes once a main photo is chosen.
    wxString ListPictureFile(const Core::CatalogItem& offer) const
    {
        // Empty when the offer had no separate list picture. The name comes from the snapshot
        // because MakeMain has cleared the offer's own by the time this is asked, while the folder
        // still comes from the offer.
        return listPicture.empty() ? wxString() : PhotoFile(*offer.GetImageList(), Images::IMAGE_SMALL, listPicture);
    }
};

/// Makes the photo the main one in memory. The list picture is forgotten here and its file
/// deleted by the caller once the stored names no longer hold it.
void MakeMain(Core::CatalogItem& offer, size_t index)
{
    Images* images = offer.GetImageList();
    images->SetCatalogImageName(wxString());
    images->SetDefaultIndex(index);
    // The path is looked up through the image list, so a caller that changes the stored names must
    // set them before calling this; otherwise the offer would keep the path of the old photo.
    offer.SetImage(images->GetFullNameByIndex(index, Images::IMAGE_SMALL));
}

} // namespace

// Both templates are built on first use and shared by all galleries. They are filled without a
// lock, so this belongs on the main thread.
wxString MidleImagesDetail::m_htmlDefaultImgTemplate;
wxString MidleImagesDetail::m_htmlImgTemplate;

wxBEGIN_EVENT_TABLE(MidleImagesDetail, Controls::ExtendedHtmlWindows)
    EVT_HTML_LINK_CLICKED(wxID_ANY, MidleImagesDetail::OnHtmlLinkClicked)
        EVT_TIMER(wxID_ANY, MidleImagesDetail::OnTimer) wxEND_EVENT_TABLE()

            MidleImagesDetail::MidleImagesDetail(wxWindow* parent)
    : Controls::ExtendedHtmlWindows(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                    wxHW_SCROLLBAR_AUTO | wxHW_NO_SELECTION, "exHtmlWindow"),
      m_timer(this)
{
    GetDefaultCardTemplate();
    GetCardTemplate();
}

MidleImagesDetail::~MidleImagesDetail() { m_timer.Stop(); }

const wxString& MidleImagesDetail::GetDefaultCardTemplate()
{
    if (m_htmlDefaultImgTemplate.empty())
        m_htmlDefaultImgTemplate = BuildDefaultCard();
    return m_htmlDefaultImgTemplate;
}

const wxString& MidleImagesDetail::GetCardTemplate()
{
    if (m_htmlImgTemplate.empty())
        m_htmlImgTemplate = BuildCard();
    return m_htmlImgTemplate;
}

// Shows the offer's page, or an empty one for null. The offer is not copied, so it has to outlive
// its stay here.
void MidleImagesDetail::SetCatalog(Core::CatalogItem* offer)
{
    m_catalog = offer;
    if (offer)
    {
        const wxString page = MakeHtml(offer, false);
        // Waits for a page still being set, but at most 75 times 25 ms, which is 1.875 seconds;
        // then it goes on regardless.
        for (int step = 0; !m_pageReady && step < 75; ++step)
            wxThread::Sleep(25);
        Freeze();
        m_pageReady = false;
        SetPage(page);
        m_pageReady = true;
        m_html = page;
        // The position is restored just once, after StoreImages has asked for it, so that the list
        // does not jump to the top when a photo is changed. Showing another offer starts at the
        // top. It comes after SetPage, which resets the scrolling.
        if (m_restoreScroll)
        {
            Scroll(m_scrollPos.x, m_scrollPos.y);
            m_restoreScroll = false;
        }
        Thaw();
    }
    else
    {
        SetPage(wxString());
        m_html.clear();
    }
    // SetPage has replaced the cells of the old page, so the button state that belonged to them is
    // cleared as well.
    ClearButton();
}

// Returns the page's text without showing it, but refills the three photo lists as it goes;
// OnHtmlLinkClicked later hands the full-size list to the viewer.
wxString MidleImagesDetail::MakeHtml(Core::CatalogItem* offer, bool downloading)
{
    // Emptied first, so that an offer without an image list leaves no photos of the previous one
    // behind.
    m_smallImages.Clear();
    m_fullImages.Clear();
    m_mediumImages.Clear();
    size_t main = 0;
    if (const Images* images = offer ? offer->GetImageList() : nullptr)
    {
        images->FillArrayOfImages(m_smallImages, Images::IMAGE_SMALL, false);
        images->FillArrayOfLargestImages(m_fullImages);
        images->FillArrayOfImages(m_mediumImages, Images::IMAGE_MEDIUM, false);
        main = images->GetDefault();
    }

    const wxString label = _("Main photo:");
    wxString page;
    page << "<html><body bgcolor=" << wxColour(242, 242, 242).GetAsString(wxC2S_HTML_SYNTAX) << ">"
         << "<table border=0 cellpadding=14 cellspacing=0><tr>";
    // The card index is the position in the medium list, and the actions use the same number on
    // the stored names, so both lists must run in the same order.
    for (size_t i = 0; i < m_mediumImages.GetCount(); ++i)
    {
        // A new row starts before photos 3, 6 and so on; photo 0 is excluded because its row is
        // already open. Seven photos make rows of 3, 3 and 1.
        if (i != 0 && i % 3 == 0)
            page << "</tr><tr>";
        const int index = static_cast<int>(i);
        // Turning and deleting are not offered while photos are still arriving; the link to the
        // viewer and the checkbox remain.
        const wxString buttons =
            downloading ? wxString()
                        : wxString::Format("<ROTATE SMALL INDEX=%d />&nbsp;<DELETE SMALL INDEX=%d />", index, index);
        // The URL is an argument and not part of the format, so unlike the frame pictures its
        // percent signs are not doubled.
        const wxString photo = HtmlPageText::FileUrl(m_mediumImages[i]);
        page << "<td>";
        if (i == main)
            page << wxString::Format(GetDefaultCardTemplate(), index, photo, buttons, label);
        else
            page << wxString::Format(GetCardTemplate(), index, photo, buttons, label, index);
        page << "</td>";
    }
    if (downloading)
    {
        wxString waiting =
            GreyCard("<img src='" + Picture("throbber_256x182.png") + "' WIDTH=256 HEIGHT=182>",
                     "<b><font size=3 color=#4e4e4e>" + _("Please wait, photos are downloading...") + "</font></b>");
        // The waiting card is no format: its doubled percent signs are undone.
        waiting.Replace("%%", "%");
        page << "<td>" << waiting << "</td>";
    }
    page << "</tr></table></body></html>";
    return page;
}

// Deletes the files of one photo and leaves the stored names as they are. False means there is no
// such photo or a file could not be deleted.
bool MidleImagesDetail::RemoveFiles(unsigned long index)
{
    if (!m_catalog || !m_catalog->GetImageList())
        return false;
    const Images& images = *m_catalog->GetImageList();
    if (index >= images.GetRawNames().GetCount())
        return false;
    return RemoveExisting(FilesOfPhoto(images, images.GetRawNames()[index]));
}

void MidleImagesDetail::SetIgnoreMsgs()
{
    // Link clicks are dropped until the timer fires. Calling this again restarts the timer, so the
    // 200 ms count from the latest call. Button actions are not held back by it.
    m_ignoreMsgs = true;
    m_timer.StartOnce(kIgnoreLinksMs);
}

void MidleImagesDetail::OnTimer(wxTimerEvent&) { m_ignoreMsgs = false; }

// Rebuilds the page with or without the waiting card. Without an offer it empties the page, unless
// it is empty already.
void MidleImagesDetail::ShowProgress(bool downloading)
{
    if (m_catalog)
    {
        const wxString page = MakeHtml(m_catalog, downloading);
        // While another page is being set, the new one is not shown.
        if (m_pageReady)
        {
            m_pageReady = false;
            SetPage(page);
            m_pageReady = true;
            m_html = page;
        }
    }
    else if (!m_html.empty())
    {
        SetPage(wxString());
        m_html.clear();
    }
    ClearButton();
}

void MidleImagesDetail::OnHtmlLinkClicked(wxHtmlLinkEvent& event)
{
    // The window never follows a link itself.
    if (m_ignoreMsgs || !m_catalog)
        return;
    const wxString target = event.GetLinkInfo().GetHref();
    unsigned long photo = 0;
    // Accepts only "big_" followed by a whole decimal number; other links do nothing.
    if (!target.StartsWith("big_") || !target.Mid(4).ToULong(&photo, 10))
        return;
    BigImage viewer(wxGetTopLevelParent(this), wxID_ANY,
                    m_catalog->GetMark() + " " + m_catalog->GetModel() + " " + m_catalog->GetModelVariant(),
                    wxDefaultPosition, wxSize(710, 615));
    viewer.SetImages(&m_fullImages);
    // The viewer counts its pages from 1 and the links from 0, so "big_3" opens page 4.
    viewer.GotoPage(static_cast<int>(photo) + 1);
    viewer.ShowModal();
}

// The single entry to the three actions. It makes sure that there is an offer with an image list
// and that the index names a stored photo, and the actions rely on that without checking again.
void MidleImagesDetail::DoButtonAction(Controls::HtmlButtonAction action, wxMouseEvent&)
{
    if (!m_catalog || !m_catalog->GetImageList())
        return;
    if (auto* button = dynamic_cast<Controls::HtmlButtonImageCell*>(m_hoverCell))
        m_index = button->GetIndex();
    // A negative index, such as the -1 in the main card's checkbox, ends here: that photo is the
    // main one already.
    if (m_index < 0 || static_cast<size_t>(m_index) >= m_catalog->GetImageList()->GetRawNames().GetCount())
        return;
    // Copied to a local because an action rebuilds the page, and with it the cell the index came
    // from.
    const size_t index = static_cast<size_t>(m_index);
    switch (action)
    {
    case Controls::Checked:
        SetMainPhoto(index);
        break;
    case Controls::Rotate:
        RotatePhoto(index);
        break;
    case Controls::Delete:
        DeletePhoto(index);
        break;
    default:
        break;
    }
}

void MidleImagesDetail::SetMainPhoto(size_t index)
{
    // The snapshot has to precede MakeMain, which clears the list picture's name; its file could
    // not be found for deletion afterwards.
    const ImagesState before(*m_catalog);
    MakeMain(*m_catalog, index);
    if (StoreImages())
    {
        const wxString listPicture = before.ListPictureFile(*m_catalog);
        if (!listPicture.empty())
            RemoveExisting({listPicture});
    }
    else
    {
        before.Restore(*m_catalog);
        ReportFailure(_("The main photo could not be changed."),
                      wxString::Format("Making photo %lu the main photo of offer %llu failed: the database refused it",
                                       static_cast<unsigned long>(index),
                                       static_cast<unsigned long long>(m_catalog->GetId())));
    }
    // Runs after a failure too, when the offer holds its old values again.
    RefreshHost();
}

// Turns a photo by changing its stored name to that of the next turn. The first turn writes 12
// files, a copy as _r0 and the turns _r1 to _r3 in three sizes; later ones only switch among them.
// The text in failure serves as the flag: once it is set, the remaining steps are passed over and
// the first reason is the one reported.
void MidleImagesDetail::RotatePhoto(size_t index)
{
    Images* images = m_catalog->GetImageList();
    const ImagesState before(*m_catalog);
    const wxString name = images->GetRawNames()[index];
    const bool main = index == images->GetDefault();
    // Holds only the files made by this call, so a failure removes those and leaves the original
    // photo alone.
    std::vector<wxString> written;
    wxString turned;
    wxString failure;
    if (name.Contains("_r"))
    {
        // All four turns exist since the first one: only the stored name changes.
        long turn = 0;
        name.Right(1).ToLong(&turn);
        // The last digit goes round: a_r1 becomes a_r2, and a_r3 becomes a_r0.
        turned = name.Left(name.length() - 1) + wxString::Format("%ld", turn >= 3 ? 0L : turn + 1);
        for (const Images::ImageType size : kSizes)
            if (!wxFileExists(PhotoFile(*images, size, turned)))
                failure = "the turned photo '" + PhotoFile(*images, size, turned) + "' is missing";
    }
    else
    {
        // The first turn writes the four turns beside the stored files, which stay until
        // the new name is stored.
        for (const Images::ImageType size : kSizes)
        {
            const wxString target = PhotoFile(*images, size, name + "_r0");
            if (failure.empty() && Core::PrivateFiles::Copy(PhotoFile(*images, size, name), target))
                written.push_back(target);
            else if (failure.empty())
                failure = "cannot write '" + target + "'";
        }
        for (int turn = 1; turn <= 3 && failure.empty(); ++turn)
            for (const Images::ImageType size : kSizes)
            {
                const wxString target = PhotoFile(*images, size, name + wxString::Format("_r%d", turn));
                // Each turn is made from _r0 and not from the turn before it, so the JPEG loss
                // does not add up. The file's existence is checked as well as the result.
                if (failure.empty() &&
                    Core::ImgConvertor::GetInstance()->RotateAndSave(PhotoFile(*images, size, name + "_r0"), target,
                                                                     turn, false, wxBITMAP_TYPE_JPEG) &&
                    wxFileExists(target))
                    written.push_back(target);
                else if (failure.empty())
                    failure = "cannot write '" + target + "'";
            }
        turned = name + "_r1";
    }
    if (failure.empty())
    {
        wxArrayString names = images->GetRawNames();
        names[index] = turned;
        images->SetRawNames(names);
        // The main photo is set again even though its index is unchanged, because the offer's own
        // image path still names the file before the turn. It follows SetRawNames, from which that
        // path is taken.
        if (main)
            MakeMain(*m_catalog, index);
        if (!StoreImages())
            failure = "the database refused the new photo names";
    }
    if (!failure.empty())
    {
        before.Restore(*m_catalog);
        RemoveExisting(written);
        ReportFailure(_("The photo could not be turned."),
                      wxString::Format("Turning photo '%s' of offer %llu failed: %s", name,
                                       static_cast<unsigned long long>(m_catalog->GetId()), failure));
        return;
    }
    // Filled only by a first turn, after which nothing refers to the unturned files any more. On
    // later turns it is empty and all four turns stay for the next click.
    if (!written.empty())
    {
        std::vector<wxString> original;
        for (const Images::ImageType size : kSizes)
            original.push_back(PhotoFile(*images, size, name));
        RemoveExisting(original);
    }
    if (main)
    {
        const wxString listPicture = before.ListPictureFile(*m_catalog);
        if (!listPicture.empty())
            RemoveExisting({listPicture});
        RefreshHost();
    }
}

// Asks first, then removes the name, settles which photo is the main one, stores the result, and
// deletes the files last.
void MidleImagesDetail::DeletePhoto(size_t index)
{
    if (wxMessageBox(_("Are you really want delete image?"), _("Delete"), wxYES_NO | wxICON_QUESTION, this) != wxYES)
        return;
    Images* images = m_catalog->GetImageList();
    const ImagesState before(*m_catalog);
    const size_t count = images->GetRawNames().GetCount();
    const bool last = index + 1 == count;
    const bool main = index == images->GetDefault();
    const bool only = count == 1;
    // Collected before the name is removed, since afterwards the index stands for the next photo
    // or for none.
    const std::vector<wxString> files = FilesOfPhoto(*images, images->GetRawNames()[index]);

    wxArrayString names = images->GetRawNames();
    names.RemoveAt(index);
    images->SetRawNames(names);
    // A deleted main photo hands over to its successor, which has moved to the same index, or to
    // its predecessor if it was the last: of 3 photos, deleting 1 leaves main at 1, deleting 2
    // moves it to 1. Deleting a photo before the main one shifts it down, so main 2 becomes 1 when
    // photo 0 goes. With no photo left, the offer's image path is emptied.
    if (main && only)
        m_catalog->SetImage(wxString());
    else if (main)
        MakeMain(*m_catalog, last ? index - 1 : index);
    else if (images->GetDefault() > index)
        images->SetDefaultIndex(images->GetDefault() - 1);

    if (!StoreImages())
    {
        before.Restore(*m_catalog);
        ReportFailure(_("The photo could not be deleted."),
                      wxString::Format("Deleting photo '%s' of offer %llu failed: the database refused the new names",
                                       before.names[index], static_cast<unsigned long long>(m_catalog->GetId())));
        return;
    }
    // The stored names no longer hold the photo: its files may go.
    RemoveExisting(files);
    if (main && !only)
    {
        const wxString listPicture = before.ListPictureFile(*m_catalog);
        if (!listPicture.empty())
            RemoveExisting({listPicture});
    }
    // The host is told only when the main photo changed.
    if (main)
        RefreshHost();
    // With the last photo gone the parent gets a selection event for the offer, handled before
    // this call returns.
    if (only && GetParent())
    {
        wxCommandEvent rebuild(wxEVT_LISTBOX, GetParent()->GetId());
        rebuild.SetEventObject(this);
        rebuild.SetExtraLong(1);
        rebuild.SetClientData(m_catalog);
        GetParent()->GetEventHandler()->ProcessEvent(rebuild);
    }
}

// Writes the offer's images as they now stand in memory, so callers change the offer first and
// restore it themselves on false. On success the page is rebuilt at the same scroll position.
bool MidleImagesDetail::StoreImages()
{
    // Read before SetCatalog replaces the page, in scroll units, which is what Scroll expects.
    m_scrollPos = wxPoint(GetScrollPos(wxHORIZONTAL), GetScrollPos(wxVERTICAL));
    m_restoreScroll = true;
    Core::DataBaseProvider* provider = Provider();
    if (!provider || !provider->RunQuery(provider->GetSqlQuerysToUpdateImagesInCatalogItem(m_catalog)))
    {
        // Without this the position would be applied to whichever offer is shown next.
        m_restoreScroll = false;
        return false;
    }
    SetCatalog(m_catalog);
    return true;
}

void MidleImagesDetail::ReportFailure(const wxString& what, const wxString& logText)
{
    // The text goes in as an argument, so a percent sign in a photo's name is not read as a
    // format.
    wxLogError("%s", logText);
    wxMessageBox(what, wxString(), wxOK | wxICON_ERROR, this);
}

IPhotoPageHost* MidleImagesDetail::FindHost() const
{
    // Starts at the parent and takes the nearest window that implements the interface, so the
    // gallery need not know how deep it is nested. Null when there is none, and RefreshHost then
    // does nothing.
    for (wxWindow* window = GetParent(); window; window = window->GetParent())
        if (auto* host = dynamic_cast<IPhotoPageHost*>(window))
            return host;
    return nullptr;
}

void MidleImagesDetail::RefreshHost()
{
    if (IPhotoPageHost* host = FindHost())
    {
        host->RefreshSelectedLine();
        host->SetFlagToUpdateDetail();
    }
}

} // namespace Dravnel::UI
