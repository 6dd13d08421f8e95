// Writes the 98 x 76 pictures of the offer and contact lists and the 16 x 16 check pictures
// of the print list into the folder given as argument. The
// shapes are SVG rasterised by wx (NanoSVG); NanoSVG draws no text, so the sold word is
// written with a graphics context in DejaVu Sans Bold.
#include <cstdio>
#include <memory>
#include <wx/app.h>
#include <wx/bmpbndl.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/init.h>

namespace
{

// The default size for FromSvg and the area in which Sold centres its word. The list SVGs below
// repeat 98 and 76 in their own attributes, so the numbers have to change together.
const wxSize size(98, 76);

// Four quarter arcs of one circle with radius 18 around (49, 38), the middle of the picture. They
// run clockwise from the top and get paler from one to the next, which suggests turning in a still
// picture.
const char* const throbber = R"(<svg xmlns="http://www.w3.org/2000/svg" width="98" height="76">
<rect width="98" height="76" fill="#f4f6f9"/>
<g fill="none" stroke-width="5" stroke-linecap="round">
<path d="M49 20 A18 18 0 0 1 67 38" stroke="#5a7ea6"/>
<path d="M67 38 A18 18 0 0 1 49 56" stroke="#8aa5c4"/>
<path d="M49 56 A18 18 0 0 1 31 38" stroke="#b8c9dc"/>
<path d="M31 38 A18 18 0 0 1 49 20" stroke="#dde5ee"/>
</g></svg>)";

// Shapes are painted in document order: the circle in the background colour cuts a hole into the
// grey body, and the smaller grey circle on it leaves a ring as the lens.
const char* const noPhoto = R"(<svg xmlns="http://www.w3.org/2000/svg" width="98" height="76">
<rect width="98" height="76" fill="#eeeeee"/>
<rect x="29" y="24" width="40" height="30" rx="4" fill="#b4b4b4"/>
<rect x="41" y="19" width="16" height="7" rx="2" fill="#b4b4b4"/>
<circle cx="49" cy="39" r="10" fill="#eeeeee"/>
<circle cx="49" cy="39" r="6" fill="#b4b4b4"/>
</svg>)";

// The red cross is the last element, so it lies over the car.
const char* const noCar = R"(<svg xmlns="http://www.w3.org/2000/svg" width="98" height="76">
<rect width="98" height="76" fill="#eeeeee"/>
<path d="M18 46 L26 32 L70 32 L80 46 Z" fill="#b4b4b4"/>
<rect x="14" y="44" width="70" height="12" rx="3" fill="#b4b4b4"/>
<circle cx="30" cy="57" r="6" fill="#7d7d7d"/>
<circle cx="68" cy="57" r="6" fill="#7d7d7d"/>
<path d="M24 14 L74 64 M74 14 L24 64" stroke="#b9000a" stroke-width="5" stroke-linecap="round"/>
</svg>)";

// The band spans x 6 to 92 and y 22 to 54, so its centre (49, 38) is the picture's centre. Sold
// relies on that when it centres the word in the whole picture.
const char* const soldBack = R"(<svg xmlns="http://www.w3.org/2000/svg" width="98" height="76">
<rect width="98" height="76" fill="#eeeeee"/>
<rect x="6" y="22" width="86" height="32" rx="5" fill="#b9000a"/>
</svg>)";

// The contact list: a car dealer's showroom and a private seller.
const char* const dealer = R"(<svg xmlns="http://www.w3.org/2000/svg" width="98" height="76">
<rect width="98" height="76" fill="#e6edf5"/>
<path d="M10 30 L49 10 L88 30 Z" fill="#5a7ea6"/>
<rect x="14" y="30" width="70" height="36" fill="#ffffff" stroke="#5a7ea6" stroke-width="2"/>
<rect x="20" y="36" width="58" height="18" fill="#cfdbe8"/>
<path d="M28 52 L33 44 L63 44 L70 52 Z" fill="#4e6a8c"/>
<rect x="25" y="51" width="48" height="7" rx="2" fill="#4e6a8c"/>
<circle cx="34" cy="59" r="4" fill="#2f3e52"/>
<circle cx="64" cy="59" r="4" fill="#2f3e52"/>
</svg>)";

// The head ends at y 40 and the shoulders start at y 43, which leaves a strip of background
// between them.
const char* const privatePerson = R"(<svg xmlns="http://www.w3.org/2000/svg" width="98" height="76">
<rect width="98" height="76" fill="#eaf2e6"/>
<circle cx="49" cy="27" r="13" fill="#6b8f5e"/>
<path d="M24 70 C24 50 34 43 49 43 C64 43 74 50 74 70 Z" fill="#6b8f5e"/>
</svg>)";

// The print list's check pictures.
const wxSize checkSize(16, 16);

// With its stroke the box reaches from 0.5 to 15.5, so it stays inside the 16 pixels.
const char* const checked = R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16">
<rect x="1" y="1" width="14" height="14" rx="2" fill="#5b8959" stroke="#3f6a3d" stroke-width="1"/>
<path d="M4 8.5 L7 11.5 L12.5 4.5" fill="none" stroke="#ffffff" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"/>
</svg>)";

// The half-pixel offsets keep the thin outline sharp: a stroke of width 1 centred on 1.5 covers
// exactly the pixels from 1 to 2, and on the other side, at 14.5, those from 14 to 15.
const char* const unchecked = R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16">
<rect x="1.5" y="1.5" width="13" height="13" rx="2" fill="#ffffff" stroke="#7d7d7d" stroke-width="1"/>
</svg>)";

// The size is given twice: as the default size of the bundle and as the size of the bitmap wanted
// from it, so the shapes are rasterised directly at the target size.
wxImage FromSvg(const char* svg, const wxSize& at = size)
{
    return wxBitmapBundle::FromSVG(svg, at).GetBitmap(at).ConvertToImage();
}

// Paints the word over the rasterised band, choosing the font size by measuring, so that words of
// different length fit the same background.
wxImage Sold(const wxString& word)
{
    wxBitmap bitmap(FromSvg(soldBack));
    {
        // The inner block ends the drawing before the bitmap is converted: the graphics context,
        // declared last, goes first and completes its output, then the device context releases the
        // bitmap.
        wxMemoryDC dc(bitmap);
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
        // The largest size at which the word fits the red band with a small margin.
        double width = 0, height = 0;
        // Tries 14 points first and goes down one at a time. The limit of 78 leaves 4 pixels on
        // either side of the 86 wide band. If not even 6 points fits, the word is drawn at 6.
        for (int points = 14; points >= 6; --points)
        {
            gc->SetFont(wxFont(points, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, "DejaVu Sans"),
                        *wxWHITE);
            gc->GetTextExtent(word, &width, &height);
            if (width <= 78)
                break;
        }
        // Uses the extent measured in the last round. A word 78 wide starts at (98 - 78) / 2 = 10,
        // which is 4 pixels inside the band.
        gc->DrawText(word, (size.x - width) / 2, (size.y - height) / 2);
    }
    return bitmap.ConvertToImage();
}

bool Save(const wxImage& image, const wxString& folder, const wxString& name)
{
    const wxString path = folder + "/" + name;
    // The test of IsOk comes first, so a picture that could not be made is reported like a file
    // that could not be written.
    if (image.IsOk() && image.SaveFile(path, wxBITMAP_TYPE_PNG))
        return true;
    std::fprintf(stderr, "cannot write %s\n", path.utf8_str().data());
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: listpictures <rc/img folder>\n");
        return 2;
    }
    // The application object has to exist before wxEntryStart, which initialises it;
    // wxEntryCleanup deletes it. No event loop is run, as wx is needed just for drawing and image
    // files.
    wxApp::SetInstance(new wxApp());
    if (!wxEntryStart(argc, argv))
        return 1;
    // Registers the PNG handler, without which SaveFile in Save would fail.
    wxInitAllImageHandlers();
    const wxString folder = wxString::FromUTF8(argv[1]);
    // Save stands before "&& ok" in the lines that follow, so the remaining pictures are still
    // written after a failure; with the operands swapped the first failure would skip them.
    bool ok = Save(FromSvg(throbber), folder, "throbber.png");
    ok = Save(FromSvg(noPhoto), folder, "noPhoto_98x76.png") && ok;
    ok = Save(FromSvg(noCar), folder, "noCar_98x76.png") && ok;
    ok = Save(Sold("SOLD"), folder, "sold_en_98x76.png") && ok;
    ok = Save(Sold(wxString::FromUTF8("VERKAUFT")), folder, "sold_de_98x76.png") && ok;
    // The word is spelled as UTF-8 bytes, which keeps the source ASCII; FromUTF8 turns them into
    // text.
    ok = Save(Sold(wxString::FromUTF8("\xD0\x9F\xD0\xA0\xD0\x9E\xD0\x94\xD0\x90\xD0\x9D\xD0\x9E")), folder,
              "sold_ru_98x76.png") &&
         ok;
    ok = Save(FromSvg(dealer), folder, "dealer_98x76.png") && ok;
    ok = Save(FromSvg(privatePerson), folder, "private_person_98x76.png") && ok;
    ok = Save(FromSvg(checked, checkSize), folder, "checked.png") && ok;
    ok = Save(FromSvg(unchecked, checkSize), folder, "unchecked.png") && ok;
    // The images and bitmaps were temporaries of the calls above, so none of them outlives wx.
    wxEntryCleanup();
    return ok ? 0 : 1;
}
