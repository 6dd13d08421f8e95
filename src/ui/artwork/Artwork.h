#pragma once

#include <vector>
#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>

namespace Dravnel::UI
{

/// The pictures compiled into the program, by owner (the class or group of classes that
/// draws them) and name. Each has one pixel size: an SVG source is rasterised at it, an XPM
/// source must already have it. Main thread only.
class Artwork
{
public:
    /// One line of the picture table.
    struct Entry
    {
        const char* owner;
        const char* name;
        /// Path below rc/img/embedded.
        const char* file;
        int width;
        int height;
    };

    /// The picture at its table size (with alpha). An unknown name or a source that does not
    /// decode gives an invalid bitmap and is logged.
    static wxBitmap GetBitmap(const wxString& owner, const wxString& name);
    /// The same as an image.
    static wxImage GetImage(const wxString& owner, const wxString& name);
    /// The table size, or wxDefaultSize for an unknown name.
    static wxSize GetSize(const wxString& owner, const wxString& name);
    /// The whole table, in its order.
    static const std::vector<Entry>& GetTable();

private:
    static const Entry* Find(const wxString& owner, const wxString& name);
};

} // namespace Dravnel::UI
