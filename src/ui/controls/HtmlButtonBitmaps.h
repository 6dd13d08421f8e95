#pragma once

class wxBitmap;

namespace Dravnel::UI::Controls
{

// The shared button and price-panel pictures of the HTML pages and list rows: made by
// InitBitmap on first use, freed by ClearHtmlButtonBitMaps at exit. Cells and rows only
// point at them. Main thread only. Favourite buttons have no pressed picture.
extern wxBitmap* g_btmPrice;
extern wxBitmap* g_btmPriceLong;
extern wxBitmap* g_btmPhone;
extern wxBitmap* g_btmPhoneHover;
extern wxBitmap* g_btmPhonePressed;
extern wxBitmap* g_btmInternet;
extern wxBitmap* g_btmInternetHover;
extern wxBitmap* g_btmInternetPressed;
extern wxBitmap* g_btmDelete;
extern wxBitmap* g_btmDeleteHover;
extern wxBitmap* g_btmDeletePressed;
extern wxBitmap* g_btmSmallDelete;
extern wxBitmap* g_btmSmallDeleteHover;
extern wxBitmap* g_btmSmallDeletePressed;
extern wxBitmap* g_btmSmallRotate;
extern wxBitmap* g_btmSmallRotateHover;
extern wxBitmap* g_btmSmallRotatePressed;
extern wxBitmap* g_btmFavorite;
extern wxBitmap* g_btmFavoriteHover;
extern wxBitmap* g_btmSmallFavorite;
extern wxBitmap* g_btmSmallFavoriteHover;
extern wxBitmap* g_btmEdit;
extern wxBitmap* g_btmEditHover;
extern wxBitmap* g_btmEditPressed;
extern wxBitmap* g_btmRestore;
extern wxBitmap* g_btmRestoreHover;
extern wxBitmap* g_btmRestorePressed;
extern wxBitmap* g_btmCall;
extern wxBitmap* g_btmCallHover;
extern wxBitmap* g_btmCallPressed;
extern wxBitmap* g_btmPrint;
extern wxBitmap* g_btmPrintHover;
extern wxBitmap* g_btmPrintPressed;
extern wxBitmap* g_btmBigPrint;
extern wxBitmap* g_btmBigPrintHover;
extern wxBitmap* g_btmBigPrintPressed;
extern wxBitmap* g_btmBigCars;
extern wxBitmap* g_btmBigCarsHover;
extern wxBitmap* g_btmBigCarsPressed;
extern wxBitmap* g_btmBigRefresh;
extern wxBitmap* g_btmBigRefreshHover;
extern wxBitmap* g_btmBigRefreshPressed;
extern wxBitmap* g_btmSmallChecked;
extern wxBitmap* g_btmSmallCheckedHover;
extern wxBitmap* g_btmSmallCheckedPressed;

/// Makes the 45 pictures when they do not exist yet (`g_btmPrice` is null); otherwise nothing.
void InitBitmap();
/// Deletes the pictures that exist and sets them to null; nothing draws a button afterwards.
void ClearHtmlButtonBitMaps();

} // namespace Dravnel::UI::Controls
