#pragma once

namespace Dravnel::UI::Controls
{

/// What a picture button in an HTML page or a list row does. Stored as a 32-bit int in
/// the cells and row buttons; text buttons carry an id instead.
enum HtmlButtonAction
{
    /// No picture button under the mouse: a plain click on a row or page.
    None = 0,
    /// Take an offer back out of the bin.
    Restore = 1,
    /// Delete the offer, the contact, or (in the photo gallery) the photo.
    Delete = 2,
    /// Add the offer to a favourites folder, or remove it from the favourites.
    Favorite = 3,
    /// Edit the contact (in offer views: the offer's seller).
    Edit = 4,
    /// Open the offer's web page in the default browser.
    Internet = 5,
    /// Call the seller.
    Call = 6,
    /// Print the offer.
    Print = 7,
    /// Rotate a photo of the gallery.
    Rotate = 8,
    /// Show all offers of the contact.
    Cars = 9,
    /// Download the offer again now.
    Refresh = 10,
    /// Make the photo the offer's main photo.
    Checked = 11
};

} // namespace Dravnel::UI::Controls
