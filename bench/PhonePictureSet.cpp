/*
 * Draws made-up phone numbers as PNG files and scores how well a reader got them back. Each of the
 * three font sizes gives two sets, grey and two-coloured, and each set carries its pictures with
 * their texts and two groups of masks: one generated from the font, one captured from a drawn
 * sample. All drawing goes through Render, so samples and pictures share the same look. Scoring
 * drops blanks and line ends from both texts and then takes their edit distance.
 */
#include "PhonePictureSet.h"

#include "data/ocr/SimpleReader.h"
#include "imaging/MaskGenerator.h"
#include "support/DrawnText.h"

#include <algorithm>
#include <random>
#include <wx/filename.h>
#include <wx/font.h>
#include <wx/image.h>

namespace Dravnel::Bench
{

const wxString phoneCharset = "0123456789+-()";

namespace
{

const int sizes[] = {11, 13, 16};

wxString Digits(std::mt19937& random, int count)
{
    std::uniform_int_distribution<int> digit(0, 9);
    wxString text;
    for (int i = 0; i < count; ++i)
        text += wxString::Format("%d", digit(random));
    return text;
}

// The ways sites write a number.
wxString PhoneNumber(std::mt19937& random, int index)
{
    // All ten digits are drawn before the format is chosen, so each number uses up the same amount
    // of the random sequence whatever its format.
    const wxString code = Digits(random, 3);
    const wxString a = Digits(random, 3);
    const wxString b = Digits(random, 2);
    const wxString c = Digits(random, 2);
    switch (index % 4)
    {
    case 0:
        return "+7 (" + code + ") " + a + "-" + b + "-" + c;
    case 1:
        return "8 " + code + " " + a + " " + b + " " + c;
    case 2:
        return "(" + code + ") " + a + "-" + b + c;
    default:
        return "+49 " + code + " " + a + b + c;
    }
}

wxImage Render(const wxFont& font, const wxString& text, bool antiAliased)
{
    wxImage image = Test::DrawTextWithFont(font, text);
    if (!antiAliased)
    {
        // Two colours only, as in the GIF pictures of many sites.
        unsigned char* rgb = image.GetData();
        const size_t bytes = static_cast<size_t>(image.GetWidth()) * image.GetHeight() * 3;
        for (size_t i = 0; i < bytes; i += 3)
        {
            // The brightest channel decides: a pixel of (127, 90, 60) turns black, one with any
            // channel at 128 or more turns white.
            const unsigned char value = std::max({rgb[i], rgb[i + 1], rgb[i + 2]}) < 128 ? 0 : 255;
            rgb[i] = rgb[i + 1] = rgb[i + 2] = value;
        }
    }
    return image;
}

// The charset drawn with blanks between the characters, captured as masks the way a site's
// masks are made from a sample.
std::shared_ptr<Core::SimpleOCRMaskArray> CaptureMasks(const wxFont& font, bool antiAliased, const wxString& file)
{
    // The same string is drawn and passed to CreateMask, so the picture and its text must stay
    // identical, blanks included.
    wxString sample;
    for (const wxUniChar c : phoneCharset)
        sample += wxString(c) + " ";
    Render(font, sample, antiAliased).SaveFile(file, wxBITMAP_TYPE_PNG);
    auto masks = std::make_shared<Core::SimpleOCRMaskArray>();
    masks->Parse(Core::SimpleReader().CreateMask(file, sample, true, 127));
    return masks;
}

} // namespace

wxString CharactersCutDifferently(int pixelSize)
{
    const wxFont font(wxFontInfo(wxSize(0, pixelSize)).FaceName("DejaVu Sans"));
    wxString characters;
    for (const wxUniChar c : phoneCharset)
    {
        const wxImage image = Render(font, wxString(c), true);
        const unsigned char* rgb = image.GetData();
        const size_t bytes = static_cast<size_t>(image.GetWidth()) * image.GetHeight() * 3;
        // One pixel at exactly 127 is enough; the break keeps a character from being added twice.
        for (size_t i = 0; i < bytes; i += 3)
            if (std::max({rgb[i], rgb[i + 1], rgb[i + 2]}) == 127)
            {
                characters += c;
                break;
            }
    }
    return characters;
}

std::vector<PhonePictureSet> MakePhonePictureSets(const wxString& folder, int count)
{
    std::vector<PhonePictureSet> sets;
    for (const int size : sizes)
    {
        const wxFont font(wxFontInfo(wxSize(0, size)).FaceName("DejaVu Sans"));
        // Both variants of a size share these masks, since they depend on the font alone; the
        // captured ones are made anew for each variant.
        auto masks = std::make_shared<Core::SimpleOCRMaskArray>();
        Core::MaskGenerator().Generate(font, phoneCharset, *masks, nullptr);
        for (const bool antiAliased : {true, false})
        {
            PhonePictureSet set;
            set.pixelSize = size;
            set.antiAliased = antiAliased;
            set.masks = masks;
            set.capturedMasks =
                CaptureMasks(font, antiAliased,
                             wxFileName(folder, wxString::Format("sample_%d_%d.png", size, antiAliased)).GetFullPath());
            // Seeded again with the size for each variant, so the grey and the two-coloured set
            // show the same numbers and can be compared.
            std::mt19937 random(static_cast<unsigned>(size));
            for (int i = 0; i < count; ++i)
            {
                PhonePicture picture;
                picture.text = PhoneNumber(random, i);
                picture.file =
                    wxFileName(folder, wxString::Format("phone_%d_%s_%03d.png", size, antiAliased ? "grey" : "mono", i))
                        .GetFullPath();
                Render(font, picture.text, antiAliased).SaveFile(picture.file, wxBITMAP_TYPE_PNG);
                set.pictures.push_back(picture);
            }
            sets.push_back(std::move(set));
        }
    }
    return sets;
}

namespace
{

std::wstring Scored(const wxString& text)
{
    std::wstring kept;
    for (const wxUniChar c : text)
        if (c != ' ' && c != '\r' && c != '\n')
            kept += static_cast<wchar_t>(c.GetValue());
    return kept;
}

} // namespace

size_t ScoredLength(const wxString& expected) { return Scored(expected).size(); }

// The edit distance is kept in a single row. Expected "12" read as "13" has distance 1, so one
// character counts as correct.
int CorrectCharacters(const wxString& expected, const wxString& read)
{
    const std::wstring a = Scored(expected);
    const std::wstring b = Scored(read);
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i)
    {
        // Holds the value up and to the left, which the loop overwrites in row before the next
        // column needs it.
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j)
        {
            const size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    // A long wrong reading can cost more than the expected length: "12" read as "34567" has
    // distance 5, and 2 - 5 is raised to 0. The casts to int let the difference go negative.
    return std::max(0, static_cast<int>(a.size()) - static_cast<int>(row[b.size()]));
}

} // namespace Dravnel::Bench
