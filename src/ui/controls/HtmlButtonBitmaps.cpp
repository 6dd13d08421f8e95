/*
 * Owns the bitmaps that button cells and price panels draw from, as global pointers that start out
 * null. One table pairs the address of each pointer with an artwork name; creating and freeing
 * both walk that table, so a pointer without a row would stay null for good. InitBitmap has to run
 * before cells are built, since a cell copies the pointers it is handed, and the bitmaps have to
 * outlive those cells.
 */
#include "ui/controls/HtmlButtonBitmaps.h"

#include "ui/artwork/Artwork.h"

#include <wx/bitmap.h>

namespace Dravnel::UI::Controls
{

wxBitmap* g_btmPrice = nullptr;
wxBitmap* g_btmPriceLong = nullptr;
wxBitmap* g_btmPhone = nullptr;
wxBitmap* g_btmPhoneHover = nullptr;
wxBitmap* g_btmPhonePressed = nullptr;
wxBitmap* g_btmInternet = nullptr;
wxBitmap* g_btmInternetHover = nullptr;
wxBitmap* g_btmInternetPressed = nullptr;
wxBitmap* g_btmDelete = nullptr;
wxBitmap* g_btmDeleteHover = nullptr;
wxBitmap* g_btmDeletePressed = nullptr;
wxBitmap* g_btmSmallDelete = nullptr;
wxBitmap* g_btmSmallDeleteHover = nullptr;
wxBitmap* g_btmSmallDeletePressed = nullptr;
wxBitmap* g_btmSmallRotate = nullptr;
wxBitmap* g_btmSmallRotateHover = nullptr;
wxBitmap* g_btmSmallRotatePressed = nullptr;
wxBitmap* g_btmFavorite = nullptr;
wxBitmap* g_btmFavoriteHover = nullptr;
wxBitmap* g_btmSmallFavorite = nullptr;
wxBitmap* g_btmSmallFavoriteHover = nullptr;
wxBitmap* g_btmEdit = nullptr;
wxBitmap* g_btmEditHover = nullptr;
wxBitmap* g_btmEditPressed = nullptr;
wxBitmap* g_btmRestore = nullptr;
wxBitmap* g_btmRestoreHover = nullptr;
wxBitmap* g_btmRestorePressed = nullptr;
wxBitmap* g_btmCall = nullptr;
wxBitmap* g_btmCallHover = nullptr;
wxBitmap* g_btmCallPressed = nullptr;
wxBitmap* g_btmPrint = nullptr;
wxBitmap* g_btmPrintHover = nullptr;
wxBitmap* g_btmPrintPressed = nullptr;
wxBitmap* g_btmBigPrint = nullptr;
wxBitmap* g_btmBigPrintHover = nullptr;
wxBitmap* g_btmBigPrintPressed = nullptr;
wxBitmap* g_btmBigCars = nullptr;
wxBitmap* g_btmBigCarsHover = nullptr;
wxBitmap* g_btmBigCarsPressed = nullptr;
wxBitmap* g_btmBigRefresh = nullptr;
wxBitmap* g_btmBigRefreshHover = nullptr;
wxBitmap* g_btmBigRefreshPressed = nullptr;
wxBitmap* g_btmSmallChecked = nullptr;
wxBitmap* g_btmSmallCheckedHover = nullptr;
wxBitmap* g_btmSmallCheckedPressed = nullptr;

namespace
{

struct ButtonPicture
{
    // Address of the global rather than its value: the value is still null when the table is set
    // up, and the loops have to write through it.
    wxBitmap** global;
    const char* name;
};

// In the order the pictures are made and freed.
const ButtonPicture pictures[] = {
    {&g_btmPrice, "cost_paper_panel"},
    {&g_btmPriceLong, "cost_paper_panel_long"},
    {&g_btmPhone, "phone_png"},
    {&g_btmPhoneHover, "phone_hover_png"},
    {&g_btmPhonePressed, "phone_pressed_png"},
    {&g_btmInternet, "internet_png"},
    {&g_btmInternetHover, "internet_hover_png"},
    {&g_btmInternetPressed, "internet_pressed_png"},
    {&g_btmDelete, "delete_png"},
    {&g_btmDeleteHover, "delete_hover_png"},
    {&g_btmDeletePressed, "delete_pressed_png"},
    {&g_btmSmallDelete, "delete_small_png"},
    {&g_btmSmallDeleteHover, "delete_small_hover_png"},
    {&g_btmSmallDeletePressed, "delete_small_pressed_png"},
    {&g_btmSmallRotate, "rotate_small_png"},
    {&g_btmSmallRotateHover, "rotate_small_hover_png"},
    {&g_btmSmallRotatePressed, "rotate_small_pressed_png"},
    {&g_btmFavorite, "favorite"},
    {&g_btmFavoriteHover, "favorite_hover"},
    {&g_btmSmallFavorite, "favorite_small"},
    {&g_btmSmallFavoriteHover, "favorite_small_hover"},
    {&g_btmEdit, "edit_png"},
    {&g_btmEditHover, "edit_hover_png"},
    {&g_btmEditPressed, "edit_pressed_png"},
    {&g_btmRestore, "restore_png"},
    {&g_btmRestoreHover, "restore_hover_png"},
    {&g_btmRestorePressed, "restore_pressed_png"},
    {&g_btmCall, "call_small_01"},
    {&g_btmCallHover, "call_small_02"},
    {&g_btmCallPressed, "call_small_03"},
    {&g_btmPrint, "print_small_01"},
    {&g_btmPrintHover, "print_small_02"},
    {&g_btmPrintPressed, "print_small_03"},
    {&g_btmBigPrint, "print_png_01"},
    {&g_btmBigPrintHover, "print_png_02"},
    {&g_btmBigPrintPressed, "print_png_03"},
    {&g_btmBigCars, "cars_png_01"},
    {&g_btmBigCarsHover, "cars_png_02"},
    {&g_btmBigCarsPressed, "cars_png_03"},
    {&g_btmBigRefresh, "btn_refresh_01"},
    {&g_btmBigRefreshHover, "btn_refresh_02"},
    {&g_btmBigRefreshPressed, "btn_refresh_03"},
    {&g_btmSmallChecked, "checked_01"},
    {&g_btmSmallCheckedHover, "checked_02"},
    {&g_btmSmallCheckedPressed, "checked_03"},
};

} // namespace

// Repeat calls cost one test; after ClearHtmlButtonBitMaps a call builds the whole set anew.
void InitBitmap()
{
    // One pointer stands for the whole set, so g_btmPrice must keep its row in the table: without
    // it this test would never stop a second pass, which would overwrite and leak the other
    // bitmaps.
    if (g_btmPrice)
        return;
    // Each pointer gets its own heap object, so it is non-null even when the bitmap in it is not
    // valid; the cells test IsOk before they draw.
    for (const ButtonPicture& picture : pictures)
        *picture.global = new wxBitmap(Artwork::GetBitmap("HtmlButton", picture.name));
}

// Resets only the globals: a pointer copied into a cell or record keeps its old value and dangles
// from here on.
void ClearHtmlButtonBitMaps()
{
    for (const ButtonPicture& picture : pictures)
    {
        // Deleting null is harmless, so this also works before InitBitmap or a second time; the
        // null written next is what lets InitBitmap start over.
        delete *picture.global;
        *picture.global = nullptr;
    }
}

} // namespace Dravnel::UI::Controls
