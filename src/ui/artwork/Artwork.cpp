/*
 * Turns an owner and picture name into a wx bitmap or image drawn from data compiled into the
 * program. A request goes through two lookups: `Find` matches the owner and name in a fixed table,
 * which gives a file path and the expected size, and `FindFile` then matches that path in the
 * global list of embedded files. `GetBitmap` decodes the bytes as SVG or XPM according to the
 * path's ending and accepts the result only at exactly the size in the table. `GetImage` builds on
 * `GetBitmap`, while `GetSize` answers from the table alone. The table is built once and not
 * changed afterwards, and no decoded picture is kept between calls.
 */
#include "ui/artwork/Artwork.h"

#include "ui/artwork/EmbeddedFile.h"

#include <cstring>
#include <wx/bmpbndl.h>
#include <wx/log.h>
#include <wx/mstream.h>

namespace Dravnel::UI
{
namespace
{

// Owners with rows near the top of the table, named once here to save repeating the literal.
// Lookups compare the text and not the pointer, so a caller may pass its own string as long as the
// spelling and case agree.
const char* const listOwner = "BaseVListBox";
// Shared by the long run of button rows below. Changing the text here renames the owner in all of
// those rows at once, so each caller that asks for these pictures would have to change with it.
const char* const buttonOwner = "HtmlButton";
// Covers the delimiter tile and the three star pictures; the similar stars of "RatingCtrl" are
// separate rows with files of their own.
const char* const htmlTagsOwner = "HtmlTags";

// Second half of a picture lookup: takes the path from a table row and finds the bytes compiled in
// under it. The match is exact and sensitive to case, so "popups/plus.svg" is found only if the
// embedded list spells it in just that way, folder and forward slash included. The result points
// into the global list itself, so the caller must not free it. `path` must not be null, since
// `strcmp` reads it.
const EmbeddedFile* FindFile(const char* path)
{
    // The array carries no end marker that this loop looks for, so the count has to agree with the
    // array's length. Should a path occur twice, the earlier entry is the one returned.
    for (size_t i = 0; i < g_embeddedFileCount; ++i)
        if (std::strcmp(g_embeddedFiles[i].path, path) == 0)
            return &g_embeddedFiles[i];
    // Reached when no path is equal, and also at once when the count is 0. `GetBitmap` tests for
    // this null before it touches the file's data.
    return nullptr;
}

// Tells whether `text` finishes with `suffix`, comparing case too, so ".SVG" does not count as
// ".svg". For "listbox/open_group.xpm" and ".svg" the lengths are 22 and 4, the comparison starts
// at character 18 and sees ".xpm", and the answer is false. An empty suffix matches any text. Both
// arguments must be valid strings that end in a zero character.
bool EndsWith(const char* text, const char* suffix)
{
    // Lengths are in bytes and leave out the closing zero, which is what lets the subtraction
    // below land on the first byte of the ending.
    const size_t length = std::strlen(text);
    const size_t suffixLength = std::strlen(suffix);
    // The length test has to come first. Both lengths are unsigned, so for a text of 1 character
    // and a suffix of 4 the subtraction would wrap round to a huge offset and `strcmp` would read
    // outside the text. With equal lengths the offset is 0 and the whole text is compared.
    return length >= suffixLength && std::strcmp(text + length - suffixLength, suffix) == 0;
}

} // namespace

// Each row gives the owner, the picture's name, the path of its embedded file, and the width and
// height in pixels. A name needs to be unique only within its owner: "dealer_png" is 16x16 for
// "UpdateContactScreen" and 16x12 for "ContactTree". Two owners may also share a file, as
// "FilterTree" and "FavoriteTree" do with "filtertree/folder_closed.svg", and then both rows need
// care when the drawing changes. The ending of a name does not decide the format: "back_arrow_xpm"
// comes from an SVG file. To add a picture, add a row here and embed its file under the same path.
const std::vector<Artwork::Entry>& Artwork::GetTable()
{
    // The button pictures have no text: NanoSVG, which rasterises them, draws none.
    static const std::vector<Entry> table = {
        {listOwner, "open_group_xpm", "listbox/open_group.xpm", 13, 13},
        {listOwner, "close_group_xpm", "listbox/close_group.xpm", 13, 13},
        {buttonOwner, "cost_paper_panel", "htmlbutton/cost_paper_panel.svg", 115, 32},
        {buttonOwner, "cost_paper_panel_long", "htmlbutton/cost_paper_panel_long.svg", 145, 32},
        {buttonOwner, "phone_png", "htmlbutton/phone_png.svg", 33, 33},
        {buttonOwner, "phone_hover_png", "htmlbutton/phone_hover_png.svg", 33, 33},
        {buttonOwner, "phone_pressed_png", "htmlbutton/phone_pressed_png.svg", 33, 33},
        {buttonOwner, "internet_png", "htmlbutton/internet_png.svg", 33, 33},
        {buttonOwner, "internet_hover_png", "htmlbutton/internet_hover_png.svg", 33, 33},
        {buttonOwner, "internet_pressed_png", "htmlbutton/internet_pressed_png.svg", 33, 33},
        {buttonOwner, "delete_png", "htmlbutton/delete_png.svg", 33, 33},
        {buttonOwner, "delete_hover_png", "htmlbutton/delete_hover_png.svg", 33, 33},
        {buttonOwner, "delete_pressed_png", "htmlbutton/delete_pressed_png.svg", 33, 33},
        {buttonOwner, "delete_small_png", "htmlbutton/delete_small_png.svg", 19, 19},
        {buttonOwner, "delete_small_hover_png", "htmlbutton/delete_small_hover_png.svg", 19, 19},
        {buttonOwner, "delete_small_pressed_png", "htmlbutton/delete_small_pressed_png.svg", 19, 19},
        {buttonOwner, "rotate_small_png", "htmlbutton/rotate_small_png.svg", 19, 19},
        {buttonOwner, "rotate_small_hover_png", "htmlbutton/rotate_small_hover_png.svg", 19, 19},
        {buttonOwner, "rotate_small_pressed_png", "htmlbutton/rotate_small_pressed_png.svg", 19, 19},
        {buttonOwner, "favorite", "htmlbutton/favorite.svg", 33, 33},
        {buttonOwner, "favorite_hover", "htmlbutton/favorite_hover.svg", 33, 33},
        {buttonOwner, "favorite_small", "htmlbutton/favorite_small.svg", 19, 19},
        {buttonOwner, "favorite_small_hover", "htmlbutton/favorite_small_hover.svg", 19, 19},
        {buttonOwner, "edit_png", "htmlbutton/edit_png.svg", 33, 33},
        {buttonOwner, "edit_hover_png", "htmlbutton/edit_hover_png.svg", 33, 33},
        {buttonOwner, "edit_pressed_png", "htmlbutton/edit_pressed_png.svg", 33, 33},
        {buttonOwner, "restore_png", "htmlbutton/restore_png.svg", 33, 33},
        {buttonOwner, "restore_hover_png", "htmlbutton/restore_hover_png.svg", 33, 33},
        {buttonOwner, "restore_pressed_png", "htmlbutton/restore_pressed_png.svg", 33, 33},
        {buttonOwner, "call_small_01", "htmlbutton/call_small_01.svg", 19, 19},
        {buttonOwner, "call_small_02", "htmlbutton/call_small_02.svg", 19, 19},
        {buttonOwner, "call_small_03", "htmlbutton/call_small_03.svg", 19, 19},
        {buttonOwner, "print_small_01", "htmlbutton/print_small_01.svg", 19, 19},
        {buttonOwner, "print_small_02", "htmlbutton/print_small_02.svg", 19, 19},
        {buttonOwner, "print_small_03", "htmlbutton/print_small_03.svg", 19, 19},
        {buttonOwner, "print_png_01", "htmlbutton/print_png_01.svg", 33, 33},
        {buttonOwner, "print_png_02", "htmlbutton/print_png_02.svg", 33, 33},
        {buttonOwner, "print_png_03", "htmlbutton/print_png_03.svg", 33, 33},
        {buttonOwner, "cars_png_01", "htmlbutton/cars_png_01.svg", 33, 33},
        {buttonOwner, "cars_png_02", "htmlbutton/cars_png_02.svg", 33, 33},
        {buttonOwner, "cars_png_03", "htmlbutton/cars_png_03.svg", 33, 33},
        {buttonOwner, "btn_refresh_01", "htmlbutton/btn_refresh_01.svg", 33, 33},
        {buttonOwner, "btn_refresh_02", "htmlbutton/btn_refresh_02.svg", 33, 33},
        {buttonOwner, "btn_refresh_03", "htmlbutton/btn_refresh_03.svg", 33, 33},
        {buttonOwner, "checked_01", "htmlbutton/checked_01.svg", 19, 19},
        {buttonOwner, "checked_02", "htmlbutton/checked_02.svg", 19, 19},
        {buttonOwner, "checked_03", "htmlbutton/checked_03.svg", 19, 19},
        // The delimiter tile and the stars of the rating tag.
        {htmlTagsOwner, "points_xpm", "htmltags/points.xpm", 16, 12},
        {htmlTagsOwner, "rating_star_empty", "htmltags/rating_star_empty.svg", 14, 14},
        {htmlTagsOwner, "rating_star_half", "htmltags/rating_star_half.svg", 14, 14},
        {htmlTagsOwner, "rating_star_full", "htmltags/rating_star_full.svg", 14, 14},
        // The painted panels and the value controls.
        {"BackGroundPanel", "back_car", "background/back_car.svg", 310, 135},
        {"BackGroundPanel", "back_bigcar", "background/back_bigcar.svg", 375, 230},
        {"BackGroundPanel", "back_arrow_xpm", "background/back_arrow.svg", 209, 59},
        {"BackGroundPanel", "back_fat_arrow_xpm", "background/back_fat_arrow.svg", 209, 87},
        {"SpinButton", "up_xpm", "spinbutton/up.xpm", 7, 4},
        {"SpinButton", "down_xpm", "spinbutton/down.xpm", 7, 4},
        {"SpinButton", "up_dis_xpm", "spinbutton/up_dis.xpm", 7, 4},
        {"SpinButton", "down_dis_xpm", "spinbutton/down_dis.xpm", 7, 4},
        {"BarPanel", "indicator_open_png", "barpanel/indicator_open.svg", 18, 18},
        {"BarPanel", "indicator_close_png", "barpanel/indicator_close.svg", 18, 18},
        {"RatingCtrl", "star_empty", "rating/star_empty.svg", 14, 14},
        {"RatingCtrl", "star_full", "rating/star_full.svg", 14, 14},
        // The caption buttons of the main docking manager.
        {"AuiMainDocArt", "active_compare_png", "dockart/active_compare.svg", 24, 24},
        {"AuiMainDocArt", "inactive_compare_png", "dockart/inactive_compare.svg", 24, 24},
        {"AuiMainDocArt", "pressed_compare_png", "dockart/pressed_compare.svg", 24, 24},
        {"AuiMainDocArt", "active_print_png", "dockart/active_print.svg", 24, 24},
        {"AuiMainDocArt", "inactive_print_png", "dockart/inactive_print.svg", 24, 24},
        {"AuiMainDocArt", "pressed_print_png", "dockart/pressed_print.svg", 24, 24},
        {"AuiMainDocArt", "active_restore_png", "dockart/active_restore.svg", 24, 24},
        {"AuiMainDocArt", "inactive_restore_png", "dockart/inactive_restore.svg", 24, 24},
        {"AuiMainDocArt", "pressed_restore_png", "dockart/pressed_restore.svg", 24, 24},
        {"AuiMainDocArt", "active_delete_png", "dockart/active_delete.svg", 24, 24},
        {"AuiMainDocArt", "inactive_delete_png", "dockart/inactive_delete.svg", 24, 24},
        {"AuiMainDocArt", "pressed_delete_png", "dockart/pressed_delete.svg", 24, 24},
        {"AuiMainDocArt", "active_close_png", "dockart/active_close.svg", 24, 24},
        {"AuiMainDocArt", "inactive_close_png", "dockart/inactive_close.svg", 24, 24},
        {"AuiMainDocArt", "pressed_close_png", "dockart/pressed_close.svg", 24, 24},
        {"AuiMainDocArt", "active_filter_png", "dockart/active_filter.svg", 24, 24},
        {"AuiMainDocArt", "activeset_filter_png", "dockart/activeset_filter.svg", 24, 24},
        {"AuiMainDocArt", "pressed_filter_png", "dockart/pressed_filter.svg", 24, 24},
        {"AuiMainDocArt", "pressedset_filter_png", "dockart/pressedset_filter.svg", 24, 24},
        {"AuiMainDocArt", "active_search_png", "dockart/active_search.svg", 24, 24},
        {"AuiMainDocArt", "activeset_search_png", "dockart/activeset_search.svg", 24, 24},
        {"AuiMainDocArt", "pressed_search_png", "dockart/pressed_search.svg", 24, 24},
        {"AuiMainDocArt", "pressedset_search_png", "dockart/pressedset_search.svg", 24, 24},
        {"AuiMainDocArt", "separator_png", "dockart/separator.svg", 2, 20},
        // The maximise/restore button of the notebook tab row.
        {"AuiBookTabArt", "btn_restore_00", "tabart/btn_restore_00.svg", 28, 28},
        {"AuiBookTabArt", "btn_restore_01", "tabart/btn_restore_01.svg", 28, 28},
        {"AuiBookTabArt", "btn_restore_02", "tabart/btn_restore_02.svg", 28, 28},
        {"AuiBookTabArt", "btn_minimize_00", "tabart/btn_minimize_00.svg", 28, 28},
        {"AuiBookTabArt", "btn_minimize_01", "tabart/btn_minimize_01.svg", 28, 28},
        {"AuiBookTabArt", "btn_minimize_02", "tabart/btn_minimize_02.svg", 28, 28},
        // The option-page icons of the art provider and the pictures of the renderer.
        {"DravnelArtProvider", "web_sites_png", "artprovider/web_sites.svg", 17, 19},
        {"DravnelArtProvider", "advanced_sett_png", "artprovider/advanced_sett.svg", 20, 19},
        {"DravnelArtProvider", "database_png", "artprovider/database.svg", 20, 19},
        {"DravnelArtProvider", "notifications_png", "artprovider/notifications.svg", 20, 19},
        {"Renderer", "tick_xpm", "renderer/tick.xpm", 13, 13},
        {"Renderer", "untick_xpm", "renderer/untick.xpm", 13, 13},
        {"Renderer", "tick_disable_xpm", "renderer/tick_disable.xpm", 13, 13},
        {"Renderer", "untick_disable_xpm", "renderer/untick_disable.xpm", 13, 13},
        {"Renderer", "expanded", "renderer/expanded.svg", 11, 11},
        {"Renderer", "noexpanded", "renderer/noexpanded.svg", 11, 11},
        // The program's icon (splash, main window, tray).
        {"Application", "car_icon", "application/car_icon.svg", 32, 32},
        // The close buttons of the search-and-filter strips.
        {"SearchFilterPanel", "btn_x_png", "searchfilter/btn_x.svg", 19, 19},
        {"SearchFilterPanel", "btn_x_hover_png", "searchfilter/btn_x_hover.svg", 19, 19},
        {"SearchFilterPanel", "btn_x_selected_png", "searchfilter/btn_x_selected.svg", 19, 19},
        {"SearchFilterPanel", "btn_x_disable_png", "searchfilter/btn_x_disable.svg", 19, 19},
        // The start-up and message dialogs, the about box and the photo viewer.
        {"BaseDlg", "logo_png", "dialogs/logo.svg", 189, 28},
        {"BaseDlg", "error", "dialogs/error.svg", 60, 69},
        {"BaseDlg", "report", "dialogs/report.svg", 68, 71},
        {"BaseDlg", "no_connection", "dialogs/noconnection.svg", 75, 69},
        {"BaseDlg", "database_repair", "dialogs/repair.svg", 87, 86},
        {"BaseDlg", "information", "dialogs/information.svg", 60, 69},
        {"BaseDlg", "account", "dialogs/account.svg", 60, 69},
        {"BigImage", "btn_tofirst_00", "bigimage/btn_tofirst_00.svg", 22, 22},
        {"BigImage", "btn_tofirst_01", "bigimage/btn_tofirst_01.svg", 22, 22},
        {"BigImage", "btn_tofirst_02", "bigimage/btn_tofirst_02.svg", 22, 22},
        {"BigImage", "btn_tofirst_03", "bigimage/btn_tofirst_03.svg", 22, 22},
        {"BigImage", "btn_tofirst_04", "bigimage/btn_tofirst_04.svg", 22, 22},
        {"BigImage", "btn_back_00", "bigimage/btn_back_00.svg", 22, 22},
        {"BigImage", "btn_back_01", "bigimage/btn_back_01.svg", 22, 22},
        {"BigImage", "btn_back_02", "bigimage/btn_back_02.svg", 22, 22},
        {"BigImage", "btn_back_03", "bigimage/btn_back_03.svg", 22, 22},
        {"BigImage", "btn_back_04", "bigimage/btn_back_04.svg", 22, 22},
        {"BigImage", "btn_forward_00", "bigimage/btn_forward_00.svg", 22, 22},
        {"BigImage", "btn_forward_01", "bigimage/btn_forward_01.svg", 22, 22},
        {"BigImage", "btn_forward_02", "bigimage/btn_forward_02.svg", 22, 22},
        {"BigImage", "btn_forward_03", "bigimage/btn_forward_03.svg", 22, 22},
        {"BigImage", "btn_forward_04", "bigimage/btn_forward_04.svg", 22, 22},
        {"BigImage", "btn_tolast_00", "bigimage/btn_tolast_00.svg", 22, 22},
        {"BigImage", "btn_tolast_01", "bigimage/btn_tolast_01.svg", 22, 22},
        {"BigImage", "btn_tolast_02", "bigimage/btn_tolast_02.svg", 22, 22},
        {"BigImage", "btn_tolast_03", "bigimage/btn_tolast_03.svg", 22, 22},
        {"BigImage", "btn_tolast_04", "bigimage/btn_tolast_04.svg", 22, 22},
        // The balloon popups: the favourite tree's folders, "Add new folder" and the call buttons.
        {"FavoritePopup", "folder_closed", "popups/folder_closed.svg", 18, 18},
        {"FavoritePopup", "folder_open", "popups/folder_open.svg", 18, 18},
        {"FavoritePopup", "plus", "popups/plus.svg", 11, 10},
        {"CallPopup", "small_phone_png", "popups/small_phone.svg", 12, 16},
        // The search-request editor: the request's on/off switch (off, off under the pointer, on, on
        // under the pointer), the settings button (plain, under the pointer, pressed; the names
        // are the ones the editor has always used) and the advanced-search bar's icon.
        {"FilterScreen", "chb_search_01", "filterscreen/chb_search_01.svg", 48, 22},
        {"FilterScreen", "chb_search_02", "filterscreen/chb_search_02.svg", 48, 22},
        {"FilterScreen", "chb_search_03", "filterscreen/chb_search_03.svg", 48, 22},
        {"FilterScreen", "chb_search_04", "filterscreen/chb_search_04.svg", 48, 22},
        {"FilterScreen", "btn_options_normal", "filterscreen/btn_options_normal.svg", 32, 32},
        {"FilterScreen", "btn_options_down", "filterscreen/btn_options_down.svg", 32, 32},
        {"FilterScreen", "btn_options_hover", "filterscreen/btn_options_hover.svg", 32, 32},
        {"FilterScreen", "advanced_png", "filterscreen/advanced.svg", 20, 19},
        // The information sign in the title of the dialog-like screens (wizard, delete, contact
        // form, print).
        {"Screens", "info_title_png", "screens/info_title.svg", 27, 27},
        // The refresh button of the exchange-rate dialog: normal, disabled, pressed, hover.
        {"RatesDlg", "btn_refresh_normal", "ratesdlg/btn_refresh_normal.svg", 26, 26},
        {"RatesDlg", "btn_refresh_disabled", "ratesdlg/btn_refresh_disabled.svg", 26, 26},
        {"RatesDlg", "btn_refresh_pressed", "ratesdlg/btn_refresh_pressed.svg", 26, 26},
        {"RatesDlg", "btn_refresh_hover", "ratesdlg/btn_refresh_hover.svg", 26, 26},
        // The vehicle-category wizard: one picture per category of the site definitions' icon
        // types, left of a 300 x 36 category button, and the "Additional description" bar's icon.
        {"WizardScreen", "big_blue_0", "wizard/big_blue_0.svg", 44, 30},
        {"WizardScreen", "big_blue_1", "wizard/big_blue_1.svg", 44, 30},
        {"WizardScreen", "big_blue_2", "wizard/big_blue_2.svg", 44, 30},
        {"WizardScreen", "big_blue_3", "wizard/big_blue_3.svg", 44, 30},
        {"WizardScreen", "big_blue_4", "wizard/big_blue_4.svg", 44, 30},
        {"WizardScreen", "big_blue_5", "wizard/big_blue_5.svg", 44, 30},
        {"WizardScreen", "big_blue_6", "wizard/big_blue_6.svg", 44, 30},
        {"WizardScreen", "big_blue_7", "wizard/big_blue_7.svg", 44, 30},
        {"WizardScreen", "big_blue_8", "wizard/big_blue_8.svg", 44, 30},
        {"WizardScreen", "big_blue_9", "wizard/big_blue_9.svg", 44, 30},
        {"WizardScreen", "big_blue_10", "wizard/big_blue_10.svg", 44, 30},
        {"WizardScreen", "big_blue_11", "wizard/big_blue_11.svg", 44, 30},
        {"WizardScreen", "other_bar_png", "wizard/other_bar.svg", 20, 19},
        // The bin-favourites list's tick boxes (13 x 13 with a mask): empty and ticked.
        {"BinListCtrl", "untick_xpm", "binfavorite/untick.xpm", 13, 13},
        {"BinListCtrl", "tick_xpm", "binfavorite/tick.xpm", 13, 13},
        // The add/edit contact form: the entries of its contact-type box and its "Add" buttons.
        {"UpdateContactScreen", "dealer_png", "contactform/dealer.svg", 16, 16},
        {"UpdateContactScreen", "private_png", "contactform/private.svg", 16, 16},
        {"UpdateContactScreen", "add_png", "contactform/add.svg", 16, 16},
        // The print screen: the page bar's buttons (first, previous, next and last page, zoom out,
        // zoom in), each focused (00), normal (01), hover (02), pressed (03) and disabled (04),
        // and the print settings button (normal, hover, pressed).
        {"PrintScreen", "btn_first_00", "printscreen/btn_first_00.svg", 22, 22},
        {"PrintScreen", "btn_first_01", "printscreen/btn_first_01.svg", 22, 22},
        {"PrintScreen", "btn_first_02", "printscreen/btn_first_02.svg", 22, 22},
        {"PrintScreen", "btn_first_03", "printscreen/btn_first_03.svg", 22, 22},
        {"PrintScreen", "btn_first_04", "printscreen/btn_first_04.svg", 22, 22},
        {"PrintScreen", "btn_previous_00", "printscreen/btn_previous_00.svg", 22, 22},
        {"PrintScreen", "btn_previous_01", "printscreen/btn_previous_01.svg", 22, 22},
        {"PrintScreen", "btn_previous_02", "printscreen/btn_previous_02.svg", 22, 22},
        {"PrintScreen", "btn_previous_03", "printscreen/btn_previous_03.svg", 22, 22},
        {"PrintScreen", "btn_previous_04", "printscreen/btn_previous_04.svg", 22, 22},
        {"PrintScreen", "btn_next_00", "printscreen/btn_next_00.svg", 22, 22},
        {"PrintScreen", "btn_next_01", "printscreen/btn_next_01.svg", 22, 22},
        {"PrintScreen", "btn_next_02", "printscreen/btn_next_02.svg", 22, 22},
        {"PrintScreen", "btn_next_03", "printscreen/btn_next_03.svg", 22, 22},
        {"PrintScreen", "btn_next_04", "printscreen/btn_next_04.svg", 22, 22},
        {"PrintScreen", "btn_last_00", "printscreen/btn_last_00.svg", 22, 22},
        {"PrintScreen", "btn_last_01", "printscreen/btn_last_01.svg", 22, 22},
        {"PrintScreen", "btn_last_02", "printscreen/btn_last_02.svg", 22, 22},
        {"PrintScreen", "btn_last_03", "printscreen/btn_last_03.svg", 22, 22},
        {"PrintScreen", "btn_last_04", "printscreen/btn_last_04.svg", 22, 22},
        {"PrintScreen", "btn_zoomout_00", "printscreen/btn_zoomout_00.svg", 22, 22},
        {"PrintScreen", "btn_zoomout_01", "printscreen/btn_zoomout_01.svg", 22, 22},
        {"PrintScreen", "btn_zoomout_02", "printscreen/btn_zoomout_02.svg", 22, 22},
        {"PrintScreen", "btn_zoomout_03", "printscreen/btn_zoomout_03.svg", 22, 22},
        {"PrintScreen", "btn_zoomout_04", "printscreen/btn_zoomout_04.svg", 22, 22},
        {"PrintScreen", "btn_zoomin_00", "printscreen/btn_zoomin_00.svg", 22, 22},
        {"PrintScreen", "btn_zoomin_01", "printscreen/btn_zoomin_01.svg", 22, 22},
        {"PrintScreen", "btn_zoomin_02", "printscreen/btn_zoomin_02.svg", 22, 22},
        {"PrintScreen", "btn_zoomin_03", "printscreen/btn_zoomin_03.svg", 22, 22},
        {"PrintScreen", "btn_zoomin_04", "printscreen/btn_zoomin_04.svg", 22, 22},
        {"PrintScreen", "btn_settings_normal", "printscreen/btn_settings_normal.svg", 32, 32},
        {"PrintScreen", "btn_settings_hover", "printscreen/btn_settings_hover.svg", 32, 32},
        {"PrintScreen", "btn_settings_pressed", "printscreen/btn_settings_pressed.svg", 32, 32},
        // The search-request tree: row icons, caption pictures of its pages and its own icon.
        {"FilterTree", "folderorange_closed", "filtertree/folderorange_closed.svg", 18, 18},
        {"FilterTree", "folderorange_open", "filtertree/folderorange_open.svg", 18, 18},
        {"FilterTree", "folderorange_closed_disabled", "filtertree/folderorange_closed_disabled.svg", 18, 18},
        {"FilterTree", "folderorange_open_disabled", "filtertree/folderorange_open_disabled.svg", 18, 18},
        {"FilterTree", "folder_closed", "filtertree/folder_closed.svg", 18, 18},
        {"FilterTree", "folder_open", "filtertree/folder_open.svg", 18, 18},
        {"FilterTree", "folder_closed_disabled", "filtertree/folder_closed_disabled.svg", 18, 18},
        {"FilterTree", "folder_open_disabled", "filtertree/folder_open_disabled.svg", 18, 18},
        {"FilterTree", "criteria_normal", "filtertree/criteria_normal.svg", 18, 18},
        {"FilterTree", "criteria_disable", "filtertree/criteria_disable.svg", 18, 18},
        {"FilterTree", "criteria_stoped", "filtertree/criteria_stoped.svg", 18, 18},
        {"FilterTree", "criteria_stoped_disable", "filtertree/criteria_stoped_disable.svg", 18, 18},
        {"FilterTree", "stoped_folder_close", "filtertree/stoped_folder_close.svg", 18, 18},
        {"FilterTree", "stoped_folder_close_disable", "filtertree/stoped_folder_close_disable.svg", 18, 18},
        {"FilterTree", "stoped_folder_open", "filtertree/stoped_folder_open.svg", 18, 18},
        {"FilterTree", "stoped_folder_open_disable", "filtertree/stoped_folder_open_disable.svg", 18, 18},
        {"FilterTree", "small_0", "filtertree/small_0.svg", 18, 18},
        {"FilterTree", "small_0_dis", "filtertree/small_0_dis.svg", 18, 18},
        {"FilterTree", "small_1", "filtertree/small_1.svg", 18, 18},
        {"FilterTree", "small_1_dis", "filtertree/small_1_dis.svg", 18, 18},
        {"FilterTree", "small_2", "filtertree/small_2.svg", 18, 18},
        {"FilterTree", "small_2_dis", "filtertree/small_2_dis.svg", 18, 18},
        {"FilterTree", "small_3", "filtertree/small_3.svg", 18, 18},
        {"FilterTree", "small_3_dis", "filtertree/small_3_dis.svg", 18, 18},
        {"FilterTree", "small_4", "filtertree/small_4.svg", 18, 18},
        {"FilterTree", "small_4_dis", "filtertree/small_4_dis.svg", 18, 18},
        {"FilterTree", "small_5", "filtertree/small_5.svg", 18, 18},
        {"FilterTree", "small_5_dis", "filtertree/small_5_dis.svg", 18, 18},
        {"FilterTree", "small_6", "filtertree/small_6.svg", 18, 18},
        {"FilterTree", "small_6_dis", "filtertree/small_6_dis.svg", 18, 18},
        {"FilterTree", "small_7", "filtertree/small_7.svg", 18, 18},
        {"FilterTree", "small_7_dis", "filtertree/small_7_dis.svg", 18, 18},
        {"FilterTree", "small_8", "filtertree/small_8.svg", 18, 18},
        {"FilterTree", "small_8_dis", "filtertree/small_8_dis.svg", 18, 18},
        {"FilterTree", "small_9", "filtertree/small_9.svg", 18, 18},
        {"FilterTree", "small_9_dis", "filtertree/small_9_dis.svg", 18, 18},
        {"FilterTree", "small_10", "filtertree/small_10.svg", 18, 18},
        {"FilterTree", "small_10_dis", "filtertree/small_10_dis.svg", 18, 18},
        {"FilterTree", "small_11", "filtertree/small_11.svg", 18, 18},
        {"FilterTree", "small_11_dis", "filtertree/small_11_dis.svg", 18, 18},
        {"FilterTree", "big_white_0", "filtertree/big_white_0.svg", 34, 19},
        {"FilterTree", "big_white_1", "filtertree/big_white_1.svg", 34, 19},
        {"FilterTree", "big_white_2", "filtertree/big_white_2.svg", 34, 19},
        {"FilterTree", "big_white_3", "filtertree/big_white_3.svg", 34, 19},
        {"FilterTree", "big_white_4", "filtertree/big_white_4.svg", 34, 19},
        {"FilterTree", "big_white_5", "filtertree/big_white_5.svg", 34, 19},
        {"FilterTree", "big_white_6", "filtertree/big_white_6.svg", 34, 19},
        {"FilterTree", "big_white_7", "filtertree/big_white_7.svg", 34, 19},
        {"FilterTree", "big_white_8", "filtertree/big_white_8.svg", 34, 19},
        {"FilterTree", "big_white_9", "filtertree/big_white_9.svg", 34, 19},
        {"FilterTree", "big_white_10", "filtertree/big_white_10.svg", 34, 19},
        {"FilterTree", "big_white_11", "filtertree/big_white_11.svg", 34, 19},
        {"FilterTree", "website_white", "filtertree/website_white.svg", 24, 19},
        {"FilterTree", "all_big_png", "filtertree/all_big.svg", 29, 19},
        {"FilterTree", "filter_png", "filtertree/filter.svg", 24, 24},
        // The contacts tree: row icons with their greyed forms, caption pictures and its own icon.
        {"ContactTree", "all_png", "contacttree/all.svg", 16, 12},
        {"ContactTree", "dealer_png", "contacttree/dealer.svg", 16, 12},
        {"ContactTree", "private_png", "contacttree/private.svg", 16, 12},
        {"ContactTree", "all_dis_png", "contacttree/all_dis.svg", 17, 13},
        {"ContactTree", "dealer_dis_png", "contacttree/dealer_dis.svg", 17, 13},
        {"ContactTree", "private_dis_png", "contacttree/private_dis.svg", 17, 13},
        {"ContactTree", "dealer_big_png", "contacttree/dealer_big.svg", 29, 19},
        {"ContactTree", "private_big_png", "contacttree/private_big.svg", 29, 19},
        {"ContactTree", "contact_png", "contacttree/contact.svg", 23, 22},
        // The favourites page: its navigator stars, and the folder rows and caption pictures it
        // shares with the search-request tree.
        {"FavoriteTree", "star_xpm", "favoritetree/star.xpm", 24, 24},
        {"FavoriteTree", "star_active_xpm", "favoritetree/star_active.xpm", 24, 24},
        {"FavoriteTree", "folder_closed", "filtertree/folder_closed.svg", 18, 18},
        {"FavoriteTree", "folder_open", "filtertree/folder_open.svg", 18, 18},
        {"FavoriteTree", "folder_closed_disabled", "filtertree/folder_closed_disabled.svg", 18, 18},
        {"FavoriteTree", "folder_open_disabled", "filtertree/folder_open_disabled.svg", 18, 18},
        {"FavoriteTree", "website_white", "filtertree/website_white.svg", 24, 19},
        {"FavoriteTree", "all_big_png", "filtertree/all_big.svg", 29, 19},
        // The recycle-bin page's icon, empty and full.
        {"BinTree", "bin_empty_png", "bintree/bin_empty.svg", 18, 19},
        {"BinTree", "bin_full_png", "bintree/bin_full.svg", 18, 22},
        // The pictures of the progress dialog, one per kind of work.
        {"DravnelProgressDialog", "send_data_icon", "progressdialog/send_data_icon.svg", 82, 60},
        {"DravnelProgressDialog", "dbrepair_icon", "progressdialog/dbrepair_icon.svg", 87, 86},
        {"DravnelProgressDialog", "movie_files", "progressdialog/movie_files.svg", 59, 75},
        {"DravnelProgressDialog", "empy_trashbin", "progressdialog/empy_trashbin.svg", 59, 75},
        // The toolbar's activity meter: its background and the two measure buttons.
        {"ActionThreadsCtrl", "action_back_png", "activity/action_back_png.svg", 163, 50},
        {"ActionThreadsCtrl", "btn_kb_01", "activity/btn_kb_01.svg", 32, 25},
        {"ActionThreadsCtrl", "btn_kb_02", "activity/btn_kb_02.svg", 31, 25},
        {"ActionThreadsCtrl", "btn_kb_03", "activity/btn_kb_03.svg", 31, 25},
        {"ActionThreadsCtrl", "btn_car_messages_01", "activity/btn_car_messages_01.svg", 31, 25},
        {"ActionThreadsCtrl", "btn_car_messages_02", "activity/btn_car_messages_02.svg", 31, 25},
        {"ActionThreadsCtrl", "btn_car_messages_03", "activity/btn_car_messages_03.svg", 31, 25},
        // The tray icon: the radar's sweep, the same in the warning colour, paused and stopped.
        {"DravnelTaskBarIcon", "radar_01", "tray/radar_01.svg", 24, 24},
        {"DravnelTaskBarIcon", "radar_02", "tray/radar_02.svg", 24, 24},
        {"DravnelTaskBarIcon", "radar_03", "tray/radar_03.svg", 24, 24},
        {"DravnelTaskBarIcon", "radar_04", "tray/radar_04.svg", 24, 24},
        {"DravnelTaskBarIcon", "radar_05", "tray/radar_05.svg", 24, 24},
        {"DravnelTaskBarIcon", "radar_06", "tray/radar_06.svg", 24, 24},
        {"DravnelTaskBarIcon", "radar_07", "tray/radar_07.svg", 24, 24},
        {"DravnelTaskBarIcon", "radar_08", "tray/radar_08.svg", 24, 24},
        {"DravnelTaskBarIcon", "radar_09", "tray/radar_09.svg", 24, 24},
        {"DravnelTaskBarIcon", "radar_10", "tray/radar_10.svg", 24, 24},
        {"DravnelTaskBarIcon", "radar_11", "tray/radar_11.svg", 24, 24},
        {"DravnelTaskBarIcon", "radar_12", "tray/radar_12.svg", 24, 24},
        {"DravnelTaskBarIcon", "radar_13", "tray/radar_13.svg", 24, 24},
        {"DravnelTaskBarIcon", "radar_14", "tray/radar_14.svg", 24, 24},
        {"DravnelTaskBarIcon", "radar_15", "tray/radar_15.svg", 24, 24},
        {"DravnelTaskBarIcon", "radar_16", "tray/radar_16.svg", 24, 24},
        {"DravnelTaskBarIcon", "radar_17", "tray/radar_17.svg", 24, 24},
        {"DravnelTaskBarIcon", "radar_18", "tray/radar_18.svg", 24, 24},
        {"DravnelTaskBarIcon", "radar_19", "tray/radar_19.svg", 24, 24},
        {"DravnelTaskBarIcon", "radar_20", "tray/radar_20.svg", 24, 24},
        {"DravnelTaskBarIcon", "radar_alert_01", "tray/radar_alert_01.svg", 24, 24},
        {"DravnelTaskBarIcon", "radar_alert_02", "tray/radar_alert_02.svg", 24, 24},
        {"DravnelTaskBarIcon", "radar_alert_03", "tray/radar_alert_03.svg", 24, 24},
        {"DravnelTaskBarIcon", "radar_alert_04", "tray/radar_alert_04.svg", 24, 24},
        {"DravnelTaskBarIcon", "radar_alert_05", "tray/radar_alert_05.svg", 24, 24},
        {"DravnelTaskBarIcon", "radar_alert_06", "tray/radar_alert_06.svg", 24, 24},
        {"DravnelTaskBarIcon", "radar_alert_07", "tray/radar_alert_07.svg", 24, 24},
        {"DravnelTaskBarIcon", "radar_alert_08", "tray/radar_alert_08.svg", 24, 24},
        {"DravnelTaskBarIcon", "radar_alert_09", "tray/radar_alert_09.svg", 24, 24},
        {"DravnelTaskBarIcon", "radar_alert_10", "tray/radar_alert_10.svg", 24, 24},
        {"DravnelTaskBarIcon", "radar_alert_11", "tray/radar_alert_11.svg", 24, 24},
        {"DravnelTaskBarIcon", "radar_alert_12", "tray/radar_alert_12.svg", 24, 24},
        {"DravnelTaskBarIcon", "radar_alert_13", "tray/radar_alert_13.svg", 24, 24},
        {"DravnelTaskBarIcon", "radar_alert_14", "tray/radar_alert_14.svg", 24, 24},
        {"DravnelTaskBarIcon", "radar_alert_15", "tray/radar_alert_15.svg", 24, 24},
        {"DravnelTaskBarIcon", "radar_alert_16", "tray/radar_alert_16.svg", 24, 24},
        {"DravnelTaskBarIcon", "radar_alert_17", "tray/radar_alert_17.svg", 24, 24},
        {"DravnelTaskBarIcon", "radar_alert_18", "tray/radar_alert_18.svg", 24, 24},
        {"DravnelTaskBarIcon", "radar_alert_19", "tray/radar_alert_19.svg", 24, 24},
        {"DravnelTaskBarIcon", "radar_alert_20", "tray/radar_alert_20.svg", 24, 24},
        {"DravnelTaskBarIcon", "radar_pause", "tray/radar_pause.svg", 24, 24},
        {"DravnelTaskBarIcon", "radar_stop", "tray/radar_stop.svg", 24, 24},
        // The pop-up notifier: page icons, tabs (normal, hover, selected) and close button.
        {"Informer", "ico_car", "informer/ico_car.svg", 64, 64},
        {"Informer", "ico_info", "informer/ico_info.svg", 64, 64},
        {"Informer", "ico_error", "informer/ico_error.svg", 64, 64},
        {"Informer", "car_notify_01", "informer/car_notify_01.svg", 30, 22},
        {"Informer", "car_notify_02", "informer/car_notify_02.svg", 30, 22},
        {"Informer", "car_notify_03", "informer/car_notify_03.svg", 30, 22},
        {"Informer", "btn_info_01", "informer/btn_info_01.svg", 30, 22},
        {"Informer", "btn_info_02", "informer/btn_info_02.svg", 30, 22},
        {"Informer", "btn_info_03", "informer/btn_info_03.svg", 30, 22},
        {"Informer", "btn_error_01", "informer/btn_error_01.svg", 30, 22},
        {"Informer", "btn_error_02", "informer/btn_error_02.svg", 30, 22},
        {"Informer", "btn_error_03", "informer/btn_error_03.svg", 30, 22},
        {"Informer", "btn_x_png", "informer/btn_x.svg", 19, 19},
        {"Informer", "btn_x_hover_png", "informer/btn_x_hover.svg", 19, 19},
        {"Informer", "btn_x_selected_png", "informer/btn_x_selected.svg", 19, 19},
        // The main window's tools: new request (and new contact), run, pause, stop, help, opinion.
        {"MainFrame", "wizard_png", "mainframe/wizard.svg", 23, 25},
        {"MainFrame", "wizard_contact_png", "mainframe/wizard_contact.svg", 23, 27},
        {"MainFrame", "run_png", "mainframe/run.svg", 25, 25},
        {"MainFrame", "pause_png", "mainframe/pause.svg", 25, 25},
        {"MainFrame", "stop_png", "mainframe/stop.svg", 25, 25},
        {"MainFrame", "help_png", "mainframe/help.svg", 25, 25},
        {"MainFrame", "beta_png", "mainframe/beta.svg", 35, 25},
        // The options page: row icons by page, their white caption forms and the navigator icons.
        {"OptionsTree", "options_general", "optionstree/options_general.svg", 20, 20},
        {"OptionsTree", "options_search", "optionstree/options_search.svg", 20, 20},
        {"OptionsTree", "options_language", "optionstree/options_language.svg", 20, 20},
        {"OptionsTree", "options_call", "optionstree/options_call.svg", 20, 20},
        {"OptionsTree", "options_account", "optionstree/options_account.svg", 20, 20},
        {"OptionsTree", "options_general_white", "optionstree/options_general_white.svg", 24, 19},
        {"OptionsTree", "options_search_white", "optionstree/options_search_white.svg", 24, 19},
        {"OptionsTree", "options_language_white", "optionstree/options_language_white.svg", 24, 19},
        {"OptionsTree", "options_call_white", "optionstree/options_call_white.svg", 24, 19},
        {"OptionsTree", "options_account_white", "optionstree/options_account_white.svg", 24, 19},
        {"OptionsTree", "options_xpm", "optionstree/options.svg", 24, 24},
        {"OptionsTree", "options_active_xpm", "optionstree/options_active.svg", 24, 24},
    };
    // The table is a local static, so it is built at the first call, and C++ guarantees that this
    // happens once even if several threads arrive together. Later calls return the same object. As
    // it is const and does not grow, references and pointers to its rows stay valid until the
    // program's statics are destroyed.
    return table;
}

// First half of a picture lookup, used by both `GetSize` and `GetBitmap`. Owner and name must both
// be equal, case included. `Find("BinListCtrl", "tick_xpm")` therefore passes over the "Renderer"
// row of the same name and returns the one for "binfavorite/tick.xpm". The row belongs to the
// table, so the caller only reads it and does not delete it. Null means that the pair is not
// listed; nothing is logged here, which leaves each caller to decide whether that is an error.
const Artwork::Entry* Artwork::Find(const wxString& owner, const wxString& name)
{
    // A plain scan in table order, so a pair entered twice would always give its first row and the
    // second would have no effect. The loop variable must stay a reference: with a copy, the
    // address returned below would point to an object that is gone when the function ends.
    for (const Entry& entry : GetTable())
        if (owner == entry.owner && name == entry.name)
            return &entry;
    // An owner that exists but lacks the name ends here as well; there is no fallback to another
    // owner's picture with that name.
    return nullptr;
}

// Gives the size without decoding anything, which suits layout code that needs room for a picture
// before drawing it. For "BackGroundPanel" and "back_car" it returns 310x135 straight from the
// row. The answer can be relied on to match the bitmap, because `GetBitmap` refuses a picture of
// any other size. It does not prove that the picture can be loaded, though: the embedded file is
// not looked up here.
wxSize Artwork::GetSize(const wxString& owner, const wxString& name)
{
    // Costs one pass over the table on each call, the same pass that `GetBitmap` makes for itself.
    const Entry* entry = Find(owner, name);
    // An unknown pair gives wx's default size, which is -1 by -1, and no log entry. Code that does
    // arithmetic with the result has to test for it first, since adding a margin of 5 would turn
    // it into a believable 4x4.
    return entry ? wxSize(entry->width, entry->height) : wxDefaultSize;
}

// Runs the whole path from names to pixels: table row, embedded file, decoding, size check. Each
// step that fails logs its own message and returns an invalid bitmap, so a caller tests `IsOk()`
// and needs no error code. Nothing is cached, so every successful call scans both lists and
// decodes the file again; code that paints often does better to hold on to the bitmap it got. The
// result is at the pixel size of the table and is not enlarged for a display with a higher scale.
wxBitmap Artwork::GetBitmap(const wxString& owner, const wxString& name)
{
    // The row supplies both things needed later: the path that leads to the bytes and the size
    // that the result is held to.
    const Entry* entry = Find(owner, name);
    // Checked before the row is used, because all the steps below read its fields.
    if (!entry)
    {
        // Points to a spelling difference between caller and table, or to a row that was not
        // added. The message names the picture first and the owner second, the reverse of the
        // parameter order.
        wxLogError("No picture '%s' of '%s' in the picture table.", name, owner);
        // A default-made bitmap holds no picture, and its `IsOk()` is false; this is the one
        // failure value for all the exits of this method.
        return wxBitmap();
    }
    // The table and the embedded list are joined only by this path text, and nothing ties them
    // together at compile time. A renamed file shows up here, at the first request for the
    // picture, and not when the program is built.
    const EmbeddedFile* file = FindFile(entry->file);
    // Kept apart from the failure above so that the log tells the two cases apart: here the table
    // knows the picture but its bytes are absent.
    if (!file)
    {
        // Gives the path and not the picture's name, since the path is what has to be compared
        // with the embedded list.
        wxLogError("The picture file '%s' is not compiled in.", entry->file);
        return wxBitmap();
    }
    // Serves twice: as the size at which an SVG is drawn, and as the size that either format must
    // have in the end.
    const wxSize size(entry->width, entry->height);
    // Starts out invalid and stays so if decoding fails, which lets one check after both branches
    // catch the failures of either format.
    wxBitmap bitmap;
    // The file's ending picks the decoder, so ".svg" goes to the vector branch and every other
    // ending is read as XPM. The size is given twice with different meanings: first as the
    // bundle's default size, then as the size of the bitmap wanted. Because the drawing is
    // rendered to order, a row can ask for any size, and changing its 33x33 to 40x40 needs no new
    // file. If the data cannot be parsed the bundle is empty and yields an invalid bitmap, which
    // the check below reports.
    if (EndsWith(file->path, ".svg"))
        bitmap = wxBitmapBundle::FromSVG(file->data, file->size, size).GetBitmap(size);
    else
    {
        // wxImage can decode only formats whose handler is registered, and XPM is not there by
        // default, so the first XPM request adds it. The test keeps later calls from making
        // another handler when one is present. The handler goes into wx's global list, which takes
        // ownership and deletes it at shutdown; it must therefore be made with `new` and not be
        // deleted here.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_XPM))
            wxImage::AddHandler(new wxXPMHandler);
        // Reads straight from the embedded bytes without copying or owning them. That works
        // because they belong to the global list and outlive this local stream.
        wxMemoryInputStream stream(file->data, file->size);
        // Names the format outright, so wx uses the XPM handler and does not try the others.
        // Unlike an SVG, an XPM has fixed dimensions of its own, and the size from the table plays
        // no part in this step.
        const wxImage image(stream, wxBITMAP_TYPE_XPM);
        // Only a decoded image may be converted; a bitmap cannot be made from an invalid one. On
        // failure the bitmap is left as it was, and the check below deals with it. Transparent
        // pixels of the XPM become a mask, which the conversion carries over.
        if (image.IsOk())
            bitmap = wxBitmap(image);
    }
    // The validity test stands first because an invalid bitmap must not be asked for its size. The
    // size test matters mostly for XPM files, which are not scaled: if "spinbutton/up.xpm" were
    // redrawn at 9x5 while its row still said 7x4, the picture would be refused. This is what
    // keeps `GetSize` and `GetBitmap` in agreement, so an XPM and its row have to be changed
    // together.
    if (!bitmap.IsOk() || bitmap.GetSize() != size)
    {
        // One message covers two causes, data that could not be decoded and a picture of another
        // size. The numbers shown are those the table expects, not the ones found.
        wxLogError("The picture file '%s' does not give a %dx%d picture.", entry->file, size.x, size.y);
        // Returns a fresh invalid bitmap and not the local one, which may hold a valid picture of
        // the wrong size that a caller would take for a success.
        return wxBitmap();
    }
    // From here on the bitmap is known to be valid and to have the row's width and height, so
    // callers can place it without measuring it again.
    return bitmap;
}

// The same picture as a wxImage, for callers that need to work on the pixels, which a wxBitmap
// does not offer in a portable way. It goes through `GetBitmap`, so it has the same lookup, the
// same size check and the same log messages, and it costs an extra conversion on top. An SVG is
// thus rendered to a bitmap first and then read back.
wxImage Artwork::GetImage(const wxString& owner, const wxString& name)
{
    // Held in a local so that the picture is loaded once for both the test and the conversion; two
    // calls would decode it twice and log a failure twice.
    const wxBitmap bitmap = GetBitmap(owner, name);
    // An invalid bitmap must not be converted, so a failed load becomes an empty image instead,
    // and the caller again tests `IsOk()`. No message is added, as `GetBitmap` has logged the
    // cause already.
    return bitmap.IsOk() ? bitmap.ConvertToImage() : wxImage();
}

} // namespace Dravnel::UI
