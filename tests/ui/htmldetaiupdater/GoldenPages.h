#pragma once

// Generated offer pages compared with the reviewed pages of tests/data/offerpages/. With
// DRAVNEL_UPDATE_GOLDEN set the pages are written instead, for review.

#include "OfferBuilder.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/utils.h>

namespace Dravnel::Test
{

inline wxString OfferPagesFolder() { return DRAVNEL_TEST_DATA_DIR "/offerpages/"; }

/// A template of the folder with the resources prefix filled in.
inline wxString ReadPage(const wxString& name)
{
    wxFFile file(OfferPagesFolder() + name, "rb");
    wxString text;
    EXPECT_TRUE(file.IsOpened() && file.ReadAll(&text, wxConvUTF8)) << name;
    text.Replace("{RC}", ResourcesUrlPrefix());
    return text;
}

/// Every picture the page names is one of the program's own under rc/.
inline void ExpectPicturesExist(const wxString& normalised)
{
    const wxString prefix = "{RC}";
    for (size_t at = normalised.find(prefix); at != wxString::npos; at = normalised.find(prefix, at + 1))
    {
        const size_t start = at + prefix.length();
        const size_t end = normalised.find_first_of("'\"", start);
        const wxString relative = normalised.Mid(start, end - start);
        EXPECT_TRUE(wxFileExists(DRAVNEL_SOURCE_DIR "/" + relative)) << relative;
    }
}

inline void ExpectGolden(const wxString& page, const wxString& name)
{
    const wxString normalised = Normalised(page);
    ExpectPicturesExist(normalised);
    if (wxGetEnv("DRAVNEL_UPDATE_GOLDEN", nullptr))
    {
        wxFFile out(OfferPagesFolder() + name, "wb");
        ASSERT_TRUE(out.IsOpened() && out.Write(normalised, wxConvUTF8));
        return;
    }
    wxFFile file(OfferPagesFolder() + name, "rb");
    wxString expected;
    ASSERT_TRUE(file.IsOpened() && file.ReadAll(&expected, wxConvUTF8)) << name;
    EXPECT_EQ(expected, normalised) << name;
}

} // namespace Dravnel::Test
