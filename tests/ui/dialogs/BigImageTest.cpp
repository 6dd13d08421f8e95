/*
 * Drives the photo viewer with simulated clicks and keys and checks the page number, the state of
 * the buttons and the colour that is really on the screen. Twelve photos, each with its own hue,
 * are made once and shared by the suite. Open copies the paths a test needs into m_paths and gives
 * the viewer a pointer to that array, so a test can change an entry afterwards and affect what is
 * loaded next. The other helpers work on m_viewer, so Open has to be called before them.
 */
#include "ui/bigimage/BigImage.h"

#include "DialogTest.h"
#include "imaging/ImgConvertor.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <memory>
#include <wx/bmpbuttn.h>
#include <wx/ffile.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>

using namespace Dravnel::UI;

namespace
{

constexpr int ID_NEXT = BigImage::ID_NEXT;
constexpr int ID_PREVIOUS = BigImage::ID_PREVIOUS;
constexpr int ID_FIRST = BigImage::ID_FIRST;
constexpr int ID_LAST = BigImage::ID_LAST;
constexpr int ID_PAGE = BigImage::ID_PAGE;

/// The colour of photo n (1-based), one hue each.
wxColour PhotoColour(int n)
{
    // Dividing by 12 sets the hues 30 degrees apart: photo 1 has hue 0, photo 7 has 0.5 and photo
    // 12 has 11/12, which stops short of coming round to photo 1 again.
    const wxImage::RGBValue rgb = wxImage::HSVtoRGB(wxImage::HSVValue((n - 1) / 12.0, 0.8, 0.85));
    return wxColour(rgb.red, rgb.green, rgb.blue);
}

/// Twelve full-size offer photos as the photo download stores them: camera-sized
/// pictures scaled by the photo scaler into 680 x 505 JPEG files.
class Photos
{
public:
    Photos()
    {
        for (int n = 1; n <= 12; ++n)
        {
            wxImage camera(1024, 768);
            const wxColour colour = PhotoColour(n);
            camera.SetRGB(wxRect(0, 0, 1024, 768), colour.Red(), colour.Green(), colour.Blue());
            // A bright band, so that the photos are pictures and not plain fills.
            camera.SetRGB(wxRect(0, 600, 1024, 60), 250, 250, 250);
            const wxString source = m_dir.Path() + wxString::Format("/camera%d.png", n);
            const wxString target = m_dir.Path() + wxString::Format("/photo%d.jpg", n);
            EXPECT_TRUE(camera.SaveFile(source, wxBITMAP_TYPE_PNG));
            EXPECT_TRUE(Dravnel::Core::ImgConvertor::GetInstance()->ConvertAndSave(source, target, wxSize(680, 505),
                                                                                   true, wxBITMAP_TYPE_JPEG));
            // The path is added even when a check above has failed, so photo n stays at index n -
            // 1.
            m_paths.Add(target);
        }
    }
    const wxArrayString& Paths() const { return m_paths; }

private:
    Dravnel::Test::TempDir m_dir;
    wxArrayString m_paths;
};

class BigImageTest : public Dravnel::Test::DialogTest
{
public:
    // Made once for the suite, after the toolkit's image handlers are registered.
    static void SetUpTestSuite() { m_photos = std::make_unique<Photos>(); }
    // Frees the photos when the suite ends and does not leave them to the destruction of statics
    // at program exit.
    static void TearDownTestSuite() { m_photos.reset(); }

protected:
    /// A viewer over the first `count` photos, shown, as the offer views open it.
    BigImage* Open(size_t count, int page)
    {
        m_paths.Clear();
        // The shared list is copied entry by entry, so a test may spoil a path without harming the
        // tests after it.
        for (size_t i = 0; i < count; ++i)
            m_paths.Add(m_photos->Paths()[i]);
        m_viewer = std::make_unique<BigImage>(GetFrame(), wxID_ANY, "Skoda Octavia Combi", wxDefaultPosition,
                                              wxSize(710, 615));
        m_viewer->SetImages(&m_paths);
        m_viewer->GotoPage(page);
        ShowAndSettle(m_viewer.get());
        return m_viewer.get();
    }

    wxWindow* Button(int id) { return m_viewer->FindWindow(id); }
    wxTextCtrl* PageBox() { return Child<wxTextCtrl>(m_viewer.get(), ID_PAGE); }
    wxStaticBitmap* ImageArea() { return dynamic_cast<wxStaticBitmap*>(m_viewer->FindWindow("staticBitmap")); }
    wxString CountLabel()
    {
        wxWindow* count = m_viewer->FindWindow("staticText");
        return count ? count->GetLabel() : wxString();
    }

    /// Types the number into the page box and presses Enter.
    void EnterPage(const wxString& number)
    {
        // The click gives the box the focus, and selecting all makes the typed digits replace the
        // old number. Waiting for the text keeps Enter from arriving before the digits have been
        // handled.
        wxTextCtrl* box = PageBox();
        Click(box, wxPoint(box->GetClientSize().x / 2, box->GetClientSize().y / 2));
        box->SelectAll();
        Type(number);
        EXPECT_TRUE(WaitFor([box, number] { return box->GetValue() == number; }));
        m_simulator.Char(WXK_RETURN);
        Pump();
    }

    /// The colour in the middle of the photo on the screen is photo n's.
    void ExpectPhotoShown(int n)
    {
        Settle(m_viewer.get());
        wxStaticBitmap* area = ImageArea();
        // The point is about the middle of a 680 x 505 photo. The bright band starts at 600 of 768
        // camera rows, which is near row 394 after scaling, so row 250 shows the plain hue.
        const wxColour shown = Dravnel::Test::Screenshot(area).ColourAt(340, 250);
        const wxColour expected = PhotoColour(n);
        // JPEG does not keep colours exactly, hence the margin. It cannot hide a wrong photo:
        // neighbouring hues differ by about 87 in one channel (0.85 x 0.8 x 255 / 2).
        EXPECT_NEAR(expected.Red(), shown.Red(), 12) << "photo " << n;
        EXPECT_NEAR(expected.Green(), shown.Green(), 12) << "photo " << n;
        EXPECT_NEAR(expected.Blue(), shown.Blue(), 12) << "photo " << n;
    }

    static std::unique_ptr<Photos> m_photos;
    wxArrayString m_paths;
    // Declared after m_paths so that it is destroyed first, because the viewer was given a pointer
    // to that array.
    std::unique_ptr<BigImage> m_viewer;
};

std::unique_ptr<Photos> BigImageTest::m_photos;

} // namespace

TEST_F(BigImageTest, EndButtonsStopAtTheFirstAndLastPhoto)
{
    Open(12, 12);
    EXPECT_EQ("of 12", CountLabel());
    ExpectPhotoShown(12);
    Shoot(m_viewer.get());
    EXPECT_FALSE(Button(ID_LAST)->IsEnabled());
    EXPECT_TRUE(Button(ID_FIRST)->IsEnabled());
    // Next is pressed on the last photo to show that the page neither runs on to 13 nor wraps
    // round to 1. Previous gets the same check on photo 1 below.
    PressChild(Button(ID_NEXT));
    EXPECT_EQ(12, m_viewer->GetCurrentPage());
    EXPECT_EQ("12", PageBox()->GetValue());

    PressChild(Button(ID_FIRST));
    EXPECT_EQ(1, m_viewer->GetCurrentPage());
    EXPECT_EQ("1", PageBox()->GetValue());
    EXPECT_FALSE(Button(ID_FIRST)->IsEnabled());
    EXPECT_TRUE(Button(ID_LAST)->IsEnabled());
    ExpectPhotoShown(1);
    PressChild(Button(ID_PREVIOUS));
    EXPECT_EQ(1, m_viewer->GetCurrentPage());
    PressChild(Button(ID_NEXT));
    EXPECT_EQ(2, m_viewer->GetCurrentPage());
    ExpectPhotoShown(2);
    PressChild(Button(ID_LAST));
    EXPECT_EQ(12, m_viewer->GetCurrentPage());
}

TEST_F(BigImageTest, NumberOutsideThePhotosStaysUntilTheBoxLosesTheFocus)
{
    // The nearest numbers outside 1 to 12. Both fit into the two digits the box accepts, so it is
    // the range that refuses them and not the length.
    for (const wxString& typed : {wxString("13"), wxString("0")})
    {
        Open(12, 12);
        EnterPage(typed);
        EXPECT_EQ(12, m_viewer->GetCurrentPage()) << typed;
        EXPECT_EQ(typed, PageBox()->GetValue());
        // Enter alone leaves the refused number standing. Taking the focus away is what brings the
        // current page back into the box.
        Button(ID_PREVIOUS)->SetFocus();
        EXPECT_TRUE(WaitFor([this] { return PageBox()->GetValue() == "12"; })) << typed;
        EXPECT_EQ(12, m_viewer->GetCurrentPage());
    }
}

TEST_F(BigImageTest, TypedNumberGoesToThatPhoto)
{
    Open(12, 1);
    EnterPage("7");
    EXPECT_EQ(7, m_viewer->GetCurrentPage());
    ExpectPhotoShown(7);
    EXPECT_TRUE(Button(ID_FIRST)->IsEnabled());
    EXPECT_TRUE(Button(ID_LAST)->IsEnabled());
}

TEST_F(BigImageTest, CurrentNumberAndEnterReloadsNoFile)
{
    Open(12, 5);
    ExpectPhotoShown(5);
    // The file behind the shown photo becomes unreadable: reading it again would log and
    // empty the image area.
    const wxString saved = m_paths[4];
    // Index 4 is photo 5. Only the path in this test's own array changes; the file stays in place
    // for the other tests.
    m_paths[4] = m_paths[4] + ".gone";
    Dravnel::Test::LogCapture log;
    EnterPage("5");
    EXPECT_TRUE(log.Texts().empty());
    EXPECT_TRUE(ImageArea()->GetBitmap().IsOk());
    ExpectPhotoShown(5);
    m_paths[4] = saved;
}

TEST_F(BigImageTest, UnreadablePhotoLeavesTheAreaEmptyAndIsLogged)
{
    Dravnel::Test::TempDir dir;
    const wxString broken = dir.Path() + "/broken.jpg";
    // The temporary file object closes at the end of the statement, so the text is on disk before
    // the viewer tries to read it.
    wxFFile(broken, "wb").Write(wxString("not a picture"));
    Open(2, 1);
    // The capture starts after Open, so the messages it holds come from the step to the broken
    // photo.
    Dravnel::Test::LogCapture log;
    m_paths[1] = broken;
    PressChild(Button(ID_NEXT));
    EXPECT_EQ(2, m_viewer->GetCurrentPage());
    EXPECT_FALSE(ImageArea()->GetBitmap().IsOk());
    EXPECT_TRUE(log.Contains(broken));
    // The viewer is a member and would outlive the two locals, so it is closed while the directory
    // and the log capture still exist.
    m_viewer.reset();
}

TEST_F(BigImageTest, OnePhotoDisablesBothEndButtons)
{
    Open(1, 1);
    EXPECT_EQ("of 1", CountLabel());
    EXPECT_FALSE(Button(ID_FIRST)->IsEnabled());
    EXPECT_FALSE(Button(ID_LAST)->IsEnabled());
    PressChild(Button(ID_NEXT));
    PressChild(Button(ID_PREVIOUS));
    EXPECT_EQ(1, m_viewer->GetCurrentPage());
    ExpectPhotoShown(1);
}

TEST_F(BigImageTest, EmptyListShowsNothingAndEveryButtonStaysEnabled)
{
    // Page 1 is asked for although there is none. The current page then reads 0, the value for no
    // photo, and pressing the buttons or typing 1 must not move it.
    Open(0, 1);
    EXPECT_EQ("of 0", CountLabel());
    EXPECT_EQ(0, m_viewer->GetCurrentPage());
    for (int id : {ID_FIRST, ID_PREVIOUS, ID_NEXT, ID_LAST})
    {
        EXPECT_TRUE(Button(id)->IsEnabled()) << id;
        PressChild(Button(id));
    }
    EnterPage("1");
    EXPECT_EQ(0, m_viewer->GetCurrentPage());
    EXPECT_FALSE(ImageArea()->GetBitmap().IsOk());
}

TEST_F(BigImageTest, PageBoxTakesTwoDigitsAtMost)
{
    Open(12, 3);
    EnterPage("12");
    wxTextCtrl* box = PageBox();
    // With the caret at the end, a third digit would make 123 if the box took it. It has to be
    // refused while typing, before any check of the range.
    box->SetInsertionPointEnd();
    Type("3");
    EXPECT_EQ("12", box->GetValue());
}
