/*
 * Drives an offer's photo gallery in a window and compares the page it shows, the offer in memory,
 * the stored row and the photo files. The gallery sits in a ScreenDouble, which counts what the
 * gallery asks of its host. MakeOffer writes the photos, stores the offer and hands it to the
 * gallery, so it has to run before a test presses a button or reads the photos. Press then clicks
 * a button found by action and index, and ExpectStoredInStep reads the row back to show that
 * memory, database and files still agree.
 */
#include "ui/midleimagedetail/MidleImagesDetail.h"

#include "OfferViewsEnvironment.h"
#include "data/CatalogItem.h"
#include "data/CatalogItemImages.h"
#include "data/CatalogItemImagesHandler.h"
#include "data/DetailInfoHendler.h"
#include "imaging/ImgConvertor.h"
#include "support/LogCapture.h"
#include "ui/bigimage/BigImage.h"
#include "ui/controls/HtmlButtonImageCell.h"
#include "ui/htmldetaiupdater/FixtureOffer.h"
#include "ui/messagedetail/MessageDetail.h"
#include "ui/midleimagedetail/IPhotoPageHost.h"

#include <cstdlib>
#include <map>
#include <set>
#include <sys/stat.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/html/htmlwin.h>
#include <wx/panel.h>

using namespace Dravnel;
using namespace Dravnel::Test;
using Images = Core::CatalogItemImages;
using UI::MidleImagesDetail;
namespace Controls = UI::Controls;

namespace
{

// Loops over this build file names from prefix, raw name and ".jpg": photo p1 lies on disk as
// Sp1.jpg, Mp1.jpg and Fp1.jpg.
const Images::ImageType kSizes[] = {Images::IMAGE_SMALL, Images::IMAGE_MEDIUM, Images::IMAGE_FULL};

/// The offer screen as the gallery sees it: the parent of the gallery, counting its calls.
class ScreenDouble : public wxPanel, public UI::IPhotoPageHost
{
public:
    explicit ScreenDouble(wxWindow* parent) : wxPanel(parent, 4713) {}
    void RefreshSelectedLine() override { ++refreshed; }
    void SetFlagToUpdateDetail() override { ++flagged; }
    int refreshed = 0;
    int flagged = 0;
};

/// A photo with a red left half and a blue right half, written at the three sizes by the
/// photo scaler, as the download stores it.
void MakePhoto(const wxString& folder, const wxString& name)
{
    // The colours meet at x = 200: the pixel at 199 is (220, 20, 20), the one at 200 is (20, 20,
    // 220). Two samples are then enough to tell which way a picture was turned.
    wxImage picture(400, 300);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            picture.SetRGB(x, y, x < 200 ? 220 : 20, 20, x < 200 ? 20 : 220);
    for (const Images::ImageType size : kSizes)
        ASSERT_TRUE(Core::ImgConvertor::GetInstance()->ConvertAndSave(
            picture, wxString(), folder + Images::GetFilePreffix(size) + name + ".jpg", Images::GetImageSize(size),
            false, wxBITMAP_TYPE_JPEG));
}

// The limits leave room for JPEG loss: a painted 220 or 20 stays on its side of 150 or 100 even if
// compression shifts it by 69.
bool IsRed(const wxImage& image, int x, int y) { return image.GetRed(x, y) > 150 && image.GetBlue(x, y) < 100; }
bool IsBlue(const wxImage& image, int x, int y) { return image.GetBlue(x, y) > 150 && image.GetRed(x, y) < 100; }

/// Every file of the folder with its size and time of change.
std::map<wxString, std::pair<wxULongLong, time_t>> Listing(const wxString& folder)
{
    std::map<wxString, std::pair<wxULongLong, time_t>> files;
    wxArrayString names;
    // Without wxDIR_DIRS the search neither lists folders nor goes down into them, so the folder
    // that one test puts in the place of a photo file does not appear in the result.
    wxDir::GetAllFiles(folder, &names, wxEmptyString, wxDIR_FILES);
    for (const wxString& name : names)
        files[name] = {wxFileName::GetSize(name), wxFileName(name).GetModificationTime().GetTicks()};
    return files;
}

class MidleImagesDetailTest : public OfferViewTest
{
protected:
    void SetUp() override
    {
        SetFrameClientSize(wxSize(900, 700));
        // The screen and the gallery are held as plain pointers because wxWidgets destroys child
        // windows together with their parent.
        m_screen = new ScreenDouble(GetFrame());
        m_screen->SetSize(GetFrame()->GetClientSize());
        m_screen->Bind(wxEVT_LISTBOX,
                       [this](wxCommandEvent& event) {
                           // Keeps what a list box event carries; the delete cases expect 1 and
                           // the offer's address once no photo is left.
                           m_rebuilds.push_back({event.GetExtraLong(), event.GetClientData()});
                       });
        m_gallery = new MidleImagesDetail(m_screen);
        m_gallery->SetSize(m_screen->GetClientSize());
        // Static, so the number goes on from test to test (photos1, photos2, ...) and no test
        // meets the files of an earlier one.
        static int folders = 0;
        m_folder = Home() + wxString::Format("photos%d", ++folders) + wxFileName::GetPathSeparator();
        ASSERT_TRUE(wxFileName::Mkdir(m_folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    }
    // Runs after a failed assertion too, so a folder that a test made read-only can be written and
    // emptied again.
    void TearDown() override { chmod(m_folder.utf8_str(), 0755); }

    /// A stored offer with `count` photos "p0", "p1", ... of which `main` is the main one.
    void MakeOffer(size_t count, size_t main)
    {
        m_offer = std::make_unique<Core::CatalogItem>();
        m_offer->SetMark("Opel");
        m_offer->SetModel("Astra");
        m_offer->SetModelVariant("1.6");
        auto* images = new Images(m_folder);
        wxArrayString names;
        for (size_t i = 0; i < count; ++i)
        {
            names.Add(wxString::Format("p%zu", i));
            MakePhoto(m_folder, names.Last());
        }
        images->SetRawNames(names);
        images->SetDefaultIndex(main);
        m_offer->SetImageList(images);
        // The list picture and the text form are both taken from the finished list, after names
        // and main index are set. With main = 0 the picture is Sp0.jpg in the photo folder.
        m_offer->SetImage(images->GetDefaultImage(Images::IMAGE_SMALL, false));
        m_offer->SetImages(Core::CatalogItemImagesHandler::GetString(*images));
        // The row has to exist before the gallery gets the offer, since the presses that follow
        // change it and ExpectStoredInStep finds it by the offer's id.
        ASSERT_TRUE(StoreOffer(*m_offer));
        m_gallery->SetCatalog(m_offer.get());
        Settle(m_gallery);
    }

    Images& Photos() const { return *m_offer->GetImageList(); }

    // Gives the first button on the page with this action and index, or null. The main photo's
    // check box has index -1 instead of its position: while photo 2 is the main one,
    // Button(Checked, 2) finds nothing. Setting a new page frees the old cells, so look the button
    // up again after each change.
    Controls::HtmlButtonImageCell* Button(Controls::HtmlButtonAction action, int index) const
    {
        const auto found =
            FindCells(m_gallery,
                      [&](const wxHtmlCell* cell)
                      {
                          const auto* button = dynamic_cast<const Controls::HtmlButtonImageCell*>(cell);
                          return button && button->GetButtonAction() == action && button->GetIndex() == index;
                      });
        return found.empty() ? nullptr : static_cast<Controls::HtmlButtonImageCell*>(found.front());
    }

    void Press(Controls::HtmlButtonAction action, int index)
    {
        // Settling comes before the lookup, so that the cell belongs to the page now shown and has
        // its final position.
        Settle(m_gallery);
        Controls::HtmlButtonImageCell* button = Button(action, index);
        ASSERT_NE(nullptr, button) << action << " " << index;
        ClickButton(m_gallery, button);
        // Takes the pointer off the button to the bottom right corner of the 900 by 700 area, so
        // the next press has to hover anew.
        MoveTo(m_gallery, wxPoint(890, 690));
    }

    /// The photo links of the page: each card's photo, with the top of its cell.
    std::vector<std::pair<wxString, int>> PhotoLinks() const
    {
        // A photo is a cell without children that has a link and is 256 pixels wide, the width of
        // the medium size. Cells come in page order, so the links do too, and their tops count
        // from the start of the page, whatever the scroll position.
        std::vector<std::pair<wxString, int>> links;
        for (wxHtmlCell* cell :
             FindCells(m_gallery, [](const wxHtmlCell* found)
                       { return found->GetFirstChild() == nullptr && found->GetLink() && found->GetWidth() == 256; }))
            links.push_back({cell->GetLink()->GetHref(), cell->GetAbsPos().y});
        return links;
    }

    /// The stored row agrees with the offer in memory, and every stored photo name and the
    /// list picture have their files.
    void ExpectStoredInStep()
    {
        const auto stored = ReadStored(m_offer->GetId());
        ASSERT_NE(nullptr, stored);
        EXPECT_EQ(m_offer->GetImages(), stored->GetImages());
        EXPECT_EQ(m_offer->GetImage(), stored->GetImage());
        // Reads the names out of the stored text and not out of memory, so a name that was saved
        // without its files is noticed.
        std::unique_ptr<Images> read(Core::CatalogItemImagesHandler::GetImages(stored->GetImages()));
        ASSERT_NE(nullptr, read);
        for (const wxString& name : read->GetRawNames())
            for (const Images::ImageType size : kSizes)
                EXPECT_TRUE(wxFileExists(m_folder + Images::GetFilePreffix(size) + name + ".jpg")) << name;
        // An offer without photos has an empty list picture, and then there is no file to look
        // for.
        if (!stored->GetImage().empty())
        {
            EXPECT_TRUE(wxFileExists(stored->GetImage())) << stored->GetImage();
        }
    }

    ScreenDouble* m_screen = nullptr;
    MidleImagesDetail* m_gallery = nullptr;
    wxString m_folder;
    std::unique_ptr<Core::CatalogItem> m_offer;
    std::vector<std::pair<long, void*>> m_rebuilds;
};

TEST_F(MidleImagesDetailTest, SevenPhotosLieInRowsOfThreeThreeAndOneWithTheMainCardTicked)
{
    MakeOffer(7, 4);
    const auto links = PhotoLinks();
    ASSERT_EQ(7u, links.size());
    // The main card's thicker frame sets its photo a few pixels lower in the same row.
    std::vector<int> rows;
    // Far from any real position, so the first photo opens a row and rows.back() has an element to
    // count in.
    int rowTop = -1000;
    for (size_t i = 0; i < links.size(); ++i)
    {
        EXPECT_EQ(wxString::Format("big_%zu", i), links[i].first);
        // Tops of 10, 13, 10 and 250 would give rows of 3 and 1: 13 is only 3 away from rowTop,
        // 250 is 240 away.
        if (std::abs(links[i].second - rowTop) > 20)
        {
            rows.push_back(0);
            rowTop = links[i].second;
        }
        ++rows.back();
    }
    EXPECT_EQ((std::vector<int>{3, 3, 1}), rows);

    const wxString& page = m_gallery->GetHtml();
    // Card 4 is the main one and carries -1, so its own position must not turn up in a check box,
    // while a neighbour such as card 3 keeps its number.
    EXPECT_NE(wxString::npos, page.find("<CHECKED HOVER INDEX='-1' />"));
    EXPECT_EQ(wxString::npos, page.find("<CHECKED INDEX=4 />"));
    EXPECT_NE(wxString::npos, page.find("<CHECKED INDEX=3 />"));
    EXPECT_EQ(7u, m_gallery->GetMediumImages().GetCount());
    EXPECT_EQ(m_folder + "Fp2.jpg", m_gallery->GetFullImages()[2]);
    EXPECT_EQ(m_folder + "Sp6.jpg", m_gallery->GetSmallImages()[6]);
    const Screenshot shot = Shoot(m_gallery);
    shot.Save();
    EXPECT_GT(shot.CountColour(wxRect(wxPoint(0, 0), m_gallery->GetClientSize()), wxColour(0x60, 0x94, 0x5d)), 500u)
        << "the main card's green frame";
}

// Every card's check box showed a tick, so every photo read "Main photo: ✓": only the main
// photo's is ticked; the others show an empty box (ticked under the pointer, as a click there
// makes that photo the main one).
TEST_F(MidleImagesDetailTest, OnlyTheMainPhotosCheckBoxShowsATick)
{
    MakeOffer(4, 2);
    // A box under the pointer shows a tick even if its photo is not the main one, so the pointer
    // must be away from the cards before the shot.
    MoveTo(m_gallery, wxPoint(m_gallery->GetClientSize().x - 5, m_gallery->GetClientSize().y - 5));
    Settle(m_gallery);
    const Screenshot shot = Shoot(m_gallery);
    // The tick's dark strokes; the box's frame and face are far lighter.
    const auto inkOf = [&shot, this](const Controls::HtmlButtonImageCell* box)
    {
        const wxPoint origin = box->GetAbsPos();
        size_t ink = 0;
        for (int y = 0; y < box->GetHeight(); ++y)
            for (int x = 0; x < box->GetWidth(); ++x)
            {
                // Cell positions count from the top of the page and the shot from the top of the
                // visible part, hence the conversion for each pixel.
                const wxColour colour = shot.ColourAt(m_gallery->CalcScrolledPosition(origin + wxPoint(x, y)));
                // The limit is a sum of 360: (100, 110, 90) gives 300 and counts as ink, (130,
                // 130, 130) gives 390 and does not.
                if (colour.IsOk() && colour.Red() + colour.Green() + colour.Blue() < 3 * 120)
                    ++ink;
            }
        return ink;
    };
    const Controls::HtmlButtonImageCell* main = Button(Controls::Checked, -1);
    ASSERT_NE(nullptr, main);
    EXPECT_GT(inkOf(main), 10u) << "the main photo's tick";
    for (int index : {0, 1, 3})
    {
        const Controls::HtmlButtonImageCell* other = Button(Controls::Checked, index);
        ASSERT_NE(nullptr, other) << index;
        EXPECT_EQ(0u, inkOf(other)) << "photo " << index << " is not the main photo";
    }
}

// With three cards to a row, photo 3 stands alone in the second row, which leaves room for the
// waiting card beside it.
TEST_F(MidleImagesDetailTest, DownloadingHidesTheButtonsAndAddsTheWaitingCardToTheLastRow)
{
    MakeOffer(4, 0);
    m_gallery->ShowProgress(true);
    Settle(m_gallery);
    const wxString& page = m_gallery->GetHtml();
    EXPECT_EQ(wxString::npos, page.find("<ROTATE"));
    EXPECT_EQ(wxString::npos, page.find("<DELETE"));
    EXPECT_NE(wxString::npos, page.find("throbber_256x182.png"));
    EXPECT_NE(wxString::npos, m_gallery->ToText().find("Please wait, photos are downloading..."));
    // The waiting picture is as wide as a photo but has no link; that keeps it out of PhotoLinks
    // and makes it the only match here.
    const auto waiting =
        FindCells(m_gallery, [](const wxHtmlCell* cell)
                  { return cell->GetFirstChild() == nullptr && cell->GetWidth() == 256 && !cell->GetLink(); });
    ASSERT_EQ(1u, waiting.size());
    EXPECT_LE(std::abs(PhotoLinks().back().second - waiting[0]->GetAbsPos().y), 20) << "in the row of the last photo";
    Shoot(m_gallery).Save();

    // The HTML is read without settling, as ShowProgress has to have rewritten the page by the
    // time it returns.
    m_gallery->ShowProgress(false);
    EXPECT_NE(wxString::npos, m_gallery->GetHtml().find("<ROTATE SMALL INDEX=3 />&nbsp;<DELETE SMALL INDEX=3 />"));
    EXPECT_EQ(wxString::npos, m_gallery->GetHtml().find("throbber_256x182.png"));
}

// The first press leaves the files of all four turns on disk, so after a full round the name goes
// back to p1_r1 and no new file is needed.
TEST_F(MidleImagesDetailTest, FourTurnsComeBackToTheFirstFileAndTheFifthWritesNothing)
{
    MakeOffer(3, 1);
    Press(Controls::Rotate, 1);
    EXPECT_EQ("p1_r1", Photos().GetRawNames()[1]);
    for (int turn = 0; turn < 4; ++turn)
        for (const Images::ImageType size : kSizes)
            EXPECT_TRUE(wxFileExists(m_folder + Images::GetFilePreffix(size) + wxString::Format("p1_r%d.jpg", turn)));
    EXPECT_FALSE(wxFileExists(m_folder + "Mp1.jpg")) << "the unturned name is no longer stored";
    EXPECT_EQ(m_folder + "Sp1_r1.jpg", m_offer->GetImage()) << "the main photo's list picture follows the turn";
    EXPECT_EQ(1, m_screen->refreshed);
    EXPECT_EQ(1, m_screen->flagged);
    ExpectStoredInStep();

    // A quarter turn clockwise puts the red left half on top, a half turn on the right.
    wxImage quarter(m_folder + "Mp1_r1.jpg");
    ASSERT_TRUE(quarter.IsOk());
    EXPECT_EQ(wxSize(256, 182), quarter.GetSize());
    // Both samples lie in the middle column, x = 128 of 256, one above and one below the middle
    // row at 91.
    EXPECT_TRUE(IsRed(quarter, 128, 30));
    EXPECT_TRUE(IsBlue(quarter, 128, 150));
    wxImage half(m_folder + "Mp1_r2.jpg");
    // After a half turn the colours meet in the middle column again, so the samples lie in row 91,
    // well to the left and right of x = 128.
    EXPECT_TRUE(IsBlue(half, 40, 91));
    EXPECT_TRUE(IsRed(half, 215, 91));

    // Presses two to four: after turn 3 the number wraps to 0, giving p1_r0 and not the bare name
    // p1.
    Press(Controls::Rotate, 1);
    Press(Controls::Rotate, 1);
    Press(Controls::Rotate, 1);
    EXPECT_EQ("p1_r0", Photos().GetRawNames()[1]);
    EXPECT_NE(wxString::npos, m_gallery->GetHtml().find("Mp1_r0.jpg"));
    const auto before = Listing(m_folder);
    Press(Controls::Rotate, 1);
    EXPECT_EQ("p1_r1", Photos().GetRawNames()[1]);
    EXPECT_EQ(before, Listing(m_folder)) << "the fifth turn writes no file";
    ExpectStoredInStep();
}

TEST_F(MidleImagesDetailTest, TurnThatCannotWriteLeavesFilesAndDatabaseAsTheyWere)
{
    MakeOffer(2, 0);
    // Root writes into read-only folders: a folder in the place of one of the turned files
    // makes the write fail for any user.
    ASSERT_TRUE(wxFileName::Mkdir(m_folder + "Fp0_r2.jpg"));
    // The blocking folder is made before this, because an ordinary user could no longer create it
    // afterwards. The listing follows both steps, so it shows the state that the failed turn must
    // leave behind.
    ASSERT_EQ(0, chmod(m_folder.utf8_str(), 0555));
    const auto filesBefore = Listing(m_folder);
    const wxString imagesBefore = m_offer->GetImages();
    const wxString imageBefore = m_offer->GetImage();
    // The capture and the answer have to be in place before the press, since the error is logged
    // and its box shown while Press is still running.
    LogCapture log;
    m_modal.Answer(wxID_OK);
    Press(Controls::Rotate, 0);
    ASSERT_EQ(1u, m_modal.GetShown().size());
    EXPECT_EQ("The photo could not be turned.", m_modal.GetShown()[0].message);
    EXPECT_TRUE(log.Contains("Turning photo 'p0'"));
    EXPECT_EQ("p0", Photos().GetRawNames()[0]);
    EXPECT_EQ(imagesBefore, m_offer->GetImages());
    EXPECT_EQ(imageBefore, m_offer->GetImage());
    EXPECT_EQ(filesBefore, Listing(m_folder));
    EXPECT_EQ(0, m_screen->refreshed);
    ExpectStoredInStep();
}

// One deletion: the offer before it, the photo pressed and the answer given, followed by what must
// hold afterwards.
struct DeleteCase
{
    const char* name;
    size_t count;
    size_t main;
    int deleted;
    int answer;
    std::vector<wxString> names;
    // An index into the shortened list: with main photo p2 of three, deleting p0 moves it from 2
    // to 1.
    size_t mainAfter;
    const char* image; // the small file of the main photo after, "" for none
    // True in the cases where the main photo itself is deleted, as the offer's list picture then
    // changes; it covers both calls to the host.
    bool refreshed;
    bool rebuilt;
};

class GalleryDelete : public MidleImagesDetailTest, public testing::WithParamInterface<DeleteCase>
{
};

TEST_P(GalleryDelete, StoresTheNewListFirstThenRemovesTheFiles)
{
    const DeleteCase& given = GetParam();
    MakeOffer(given.count, given.main);
    // Read before the press, because afterwards the same index means another photo or lies past
    // the end.
    const wxString deleted = Photos().GetRawNames()[given.deleted];
    m_modal.Answer(given.answer, [](wxDialog*) {});
    Press(Controls::Delete, given.deleted);
    ASSERT_EQ(1u, m_modal.GetShown().size());
    EXPECT_EQ("Are you really want delete image?", m_modal.GetShown()[0].message);
    EXPECT_EQ("Delete", m_modal.GetShown()[0].title);

    EXPECT_EQ(given.names, std::vector<wxString>(Photos().GetRawNames().begin(), Photos().GetRawNames().end()));
    EXPECT_EQ(given.mainAfter, Photos().GetDefault());
    EXPECT_EQ(given.image[0] ? m_folder + given.image : wxString(), m_offer->GetImage());
    // The files must be gone after Yes and all be there after any other answer.
    for (const Images::ImageType size : kSizes)
        EXPECT_EQ(given.answer != wxID_YES, wxFileExists(m_folder + Images::GetFilePreffix(size) + deleted + ".jpg"));
    EXPECT_EQ(given.refreshed ? 1 : 0, m_screen->refreshed);
    EXPECT_EQ(given.refreshed ? 1 : 0, m_screen->flagged);
    // A wrong count ends the test here, so m_rebuilds[0] exists when it is read below.
    ASSERT_EQ(given.rebuilt ? 1u : 0u, m_rebuilds.size());
    if (given.rebuilt)
    {
        EXPECT_EQ(1, m_rebuilds[0].first);
        EXPECT_EQ(m_offer.get(), m_rebuilds[0].second);
    }
    ExpectStoredInStep();
}

// The main index follows its photo where it can. Deleting main p1 of three leaves index 1, which
// is now p2; deleting main p2 at the end falls back to index 1, which is p1. The function at the
// end names each run after its case, so the names must be unique and fit for an identifier.
INSTANTIATE_TEST_SUITE_P(
    Cases, GalleryDelete,
    testing::Values(DeleteCase{"LastWhileMain", 3, 2, 2, wxID_YES, {"p0", "p1"}, 1, "Sp1.jpg", true, false},
                    DeleteCase{"MainNotLast", 3, 1, 1, wxID_YES, {"p0", "p2"}, 1, "Sp2.jpg", true, false},
                    DeleteCase{"BeforeTheMain", 3, 2, 0, wxID_YES, {"p1", "p2"}, 1, "Sp2.jpg", false, false},
                    DeleteCase{"AfterTheMain", 3, 0, 2, wxID_YES, {"p0", "p1"}, 0, "Sp0.jpg", false, false},
                    DeleteCase{"TheOnlyOne", 1, 0, 0, wxID_YES, {}, 0, "", true, true},
                    DeleteCase{"AnsweredNo", 3, 0, 1, wxID_NO, {"p0", "p1", "p2"}, 0, "Sp0.jpg", false, false}),
    [](const testing::TestParamInfo<DeleteCase>& param) { return std::string(param.param.name); });

// The list holds only the name p1_r1, yet twelve files belong to the photo, four turns at three
// sizes; deleting must reach those of the other turns as well.
TEST_F(MidleImagesDetailTest, DeletingATurnedPhotoRemovesAllItsTurns)
{
    MakeOffer(2, 0);
    Press(Controls::Rotate, 1);
    ASSERT_EQ("p1_r1", Photos().GetRawNames()[1]);
    m_modal.Answer(wxID_YES);
    Press(Controls::Delete, 1);
    for (int turn = 0; turn < 4; ++turn)
        for (const Images::ImageType size : kSizes)
            EXPECT_FALSE(wxFileExists(m_folder + Images::GetFilePreffix(size) + wxString::Format("p1_r%d.jpg", turn)));
    ExpectStoredInStep();
}

TEST_F(MidleImagesDetailTest, CheckBoxMakesTheMainPhotoExceptTheMainPhotosOwn)
{
    MakeOffer(3, 0);
    const wxString imagesBefore = m_offer->GetImages();
    Press(Controls::Checked, -1);
    EXPECT_EQ(0u, Photos().GetDefault());
    EXPECT_EQ(imagesBefore, ReadStored(m_offer->GetId())->GetImages());
    EXPECT_EQ(0, m_screen->refreshed);

    Press(Controls::Checked, 2);
    EXPECT_EQ(2u, Photos().GetDefault());
    EXPECT_EQ(m_folder + "Sp2.jpg", m_offer->GetImage());
    EXPECT_EQ(1, m_screen->refreshed);
    EXPECT_EQ(1, m_screen->flagged);
    // Photo 0 is no longer the main one, so its box carries its own position again instead of -1.
    EXPECT_NE(wxString::npos, m_gallery->GetHtml().find("<CHECKED INDEX=0 />"));
    ExpectStoredInStep();
}

TEST_F(MidleImagesDetailTest, PhotoLinksOpenTheViewerOnTheFullSizeFilesAfterTheIgnorePeriod)
{
    MakeOffer(3, 0);
    m_gallery->SetIgnoreMsgs();
    ClickLink(m_gallery, "big_2"); // an unexpected viewer would fail the test
    // Clicks on links are dropped until this period ends; going on earlier would lose the clicks
    // of the cases below.
    EXPECT_TRUE(WaitFor([&] { return !m_gallery->IsIgnoringLinks(); }, 2000));

    struct Case
    {
        const char* target;
        int page;
    };
    // Link numbers start at 0 and viewer pages at 1, so big_2 opens page 3.
    for (const Case& given : {Case{"big_0", 1}, Case{"big_2", 3}})
    {
        ViewerSeen seen;
        AnswerViewer(seen);
        ClickLink(m_gallery, given.target);
        EXPECT_EQ(given.page, seen.page) << given.target;
        EXPECT_EQ("Opel Astra 1.6", seen.title);
    }
    // No viewer answer is waiting for these two: in the gallery, neither a link without the big_
    // prefix nor one without a number after it may open anything.
    ClickLink(m_gallery, "pictures");
    ClickLink(m_gallery, "big_x");
}

TEST_F(MidleImagesDetailTest, DetailPicturesLinkOpensTheViewerAtTheFirstPhoto)
{
    MakeOffer(3, 1);
    auto detailOffer = FixtureOffer();
    // The second offer gets a copy of the list, so the two offers do not share one object.
    detailOffer->SetImageList(new Images(Photos()));
    auto* view = new UI::MessageDetail(m_screen);
    view->SetCatalog(detailOffer.get(), wxString(), 0);
    ViewerSeen seen;
    AnswerViewer(seen);
    ClickLink(view, "pictures");
    // Photo 1 is the main one, which would be page 2; the link starts at the first photo
    // regardless.
    EXPECT_EQ(1, seen.page);
}

} // namespace
