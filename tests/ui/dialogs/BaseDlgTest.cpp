/*
 * Checks two rules that the program's dialogs share. A fitted dialog is raised to a minimum of 365
 * by 255 but larger content keeps its size, and the one modal flag held by Inform is up while a
 * dialog exists and down once it is deleted. Both tests are tables run in a loop, with SizedDlg
 * giving content of a known size to the first and factories making the real dialogs for the
 * second.
 */
#include "ui/basedlg/BaseDlg.h"

#include "DialogTest.h"
#include "data/Inform.h"
#include "ui/aboutdlg/AboutDlg.h"
#include "ui/bigimage/BigImage.h"
#include "ui/dialogs/CrashDlg.h"
#include "ui/dialogs/InformationDlg.h"
#include "ui/dialogs/RepairDataBaseDlg.h"
#include "ui/dialogs/SendReportDlg.h"
#include "ui/dialogs/ServerFailDlg.h"

#include <functional>
#include <memory>
#include <wx/sizer.h>

using namespace Dravnel::UI;
using Dravnel::Core::Inform;

namespace
{

/// A dialog whose content needs exactly the given size.
class SizedDlg : public BaseDlg
{
public:
    // The content size is set in the initialiser list because CreateControls reads it. The base
    // part is complete when the body runs, so virtual calls made under Create reach the overrides
    // below.
    explicit SizedDlg(const wxSize& content) : m_content(content)
    {
        Init();
        Create(nullptr, wxID_ANY, "sized", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE);
    }
    void Init() override {}
    void CreateControls() override
    {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        // Two numbers add a spacer and no child window, so the sizer's minimum is exactly the
        // content size.
        sizer->Add(m_content.x, m_content.y);
        SetSizer(sizer);
    }

private:
    wxSize m_content;
};

bool ModalActive() { return Inform::GetInstance()->IsModalActive(); }

using BaseDlgTest = Dravnel::Test::DialogTest;

} // namespace

TEST_F(BaseDlgTest, FittedSizeGrowsToTheMinimumOnly)
{
    // Width and height are raised separately: 300 x 400 is too narrow but tall enough, so it
    // becomes 365 x 400.
    const struct
    {
        wxSize content;
        wxSize shown;
    } cases[] = {
        {{300, 200}, {365, 255}},
        {{400, 300}, {400, 300}},
        {{300, 400}, {365, 400}},
    };
    for (const auto& test : cases)
    {
        SizedDlg dialog(test.content);
        // No window manager: the client area is the whole window.
        EXPECT_EQ(test.shown, dialog.GetSize()) << test.content.x << "x" << test.content.y;
    }
}

TEST_F(BaseDlgTest, ModalFlagIsRaisedWhileADialogExists)
{
    const long style = wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL;
    const struct
    {
        const char* name;
        // A factory and not a finished dialog, since filling the table with dialogs would raise
        // the flag before the loop could lower it.
        std::function<wxDialog*()> make;
        /// Whether the object raises the flag even without a window.
        bool raisedWithoutWindow;
    } dialogs[] = {
        {"crash", [&] { return new CrashDlg(nullptr, 10106, "Information", wxDefaultPosition, wxDefaultSize, style); },
         true},
        {"report",
         [&] { return new SendReportDlg(nullptr, 10106, "Information", wxDefaultPosition, wxDefaultSize, style); },
         true},
        {"server failure",
         [&] { return new ServerFailDlg(nullptr, 10106, "Information", wxDefaultPosition, wxDefaultSize, style); },
         true},
        {"repair",
         [&] { return new RepairDataBaseDlg(nullptr, 10106, "Information", wxDefaultPosition, wxDefaultSize, style); },
         true},
        {"information",
         [&] { return new InformationDlg(nullptr, wxID_ANY, "Information", wxDefaultPosition, wxDefaultSize, style); },
         true},
        {"viewer", [&] { return new BigImage(GetFrame(), wxID_ANY, "Car", wxDefaultPosition, wxSize(710, 615)); },
         true},
        {"about", [&] { return new AboutDlg(GetFrame(), 6000, "About"); }, true},
        {"crash never created", [] { return new CrashDlg(); }, false},
        {"information never created", [] { return new InformationDlg(); }, false},
        {"repair never created", [] { return new RepairDataBaseDlg(); }, false},
        {"about never created", [] { return new AboutDlg(); }, false},
        // The viewer raises the flag as soon as the object exists.
        {"viewer never created", [] { return new BigImage(); }, true},
    };
    for (const auto& test : dialogs)
    {
        SCOPED_TRACE(test.name);
        // A flag left up by something earlier would make the rows that expect true pass without
        // the dialog doing anything.
        Inform::GetInstance()->SetModalIsActive(false);
        std::unique_ptr<wxDialog> dialog(test.make());
        EXPECT_EQ(test.raisedWithoutWindow, ModalActive());
        // Another window raised it meanwhile: one flag, not a count, so it goes down anyway.
        Inform::GetInstance()->SetModalIsActive(true);
        // Deleting through the pointer runs the destructor at once. Destroy could leave the
        // deletion to a later pass of the event loop, and the check on the next line would come
        // too early.
        dialog.reset();
        EXPECT_FALSE(ModalActive());
    }
}
