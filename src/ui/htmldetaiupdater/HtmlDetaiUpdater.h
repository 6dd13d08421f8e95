#pragma once

#include "data/ItemsInGroupsBase.h"

#include <cstddef>
#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/string.h>

namespace Dravnel::Core
{
class ArraySortedInt;
class CatalogItem;
class DetailInfoItem;
class Parameter;
} // namespace Dravnel::Core

namespace Dravnel::UI
{

/// Completes the offer detail, print and comparison page templates for offers by
/// replacing the markers the templates carry; a marker missing from a template leaves
/// that step undone. Static functions only, no state; main thread.
///
/// Texts that come from offers, sellers, sites or the account profile are escaped where
/// they are written (HtmlPageText); captions (program text) are written as they are. The
/// fillers expect a non-null offer whose detail has been completed.
class HtmlDetaiUpdater
{
public:
    HtmlDetaiUpdater() = delete;

    /// Removes from the first occurrence of the marker up to, not including, its next
    /// occurrence; logs and changes nothing when either is missing.
    static void RemoveTextFromItemHtml(wxString& html, const wxString& marker);
    /// Table rows laying out label and value pairs (HTML fragments, written as they are)
    /// in two columns; both arrays have the same count.
    static wxString GetTablesRow(const wxArrayString& labels, const wxArrayString& values);
    /// Hides the buttons of the detail page's button strip that do not apply to the list
    /// kind or to the offer; the strip keeps its two "%s".
    static void TranslateAndHideButtons(wxString& html, const Core::CatalogItem* offer,
                                        Core::ItemsInGroupsBase::CatalogType kind);
    /// Marks the lower-case search words in the texts of the offer's completed detail, in
    /// place (the caller passes a copy).
    static void MarkSearchText(Core::CatalogItem* offer, const wxArrayString& words);
    /// The finished HTML text without its numbered row markers and with the first run of
    /// text that holds each word marked; empty when the row-marker expression fails.
    static wxString MarkSearchText2(const wxString& html, const wxArrayString& words);

    static void InitMainPartModelType(Core::ArraySortedInt& set);
    static void InitComfortPartModelType(Core::ArraySortedInt& set);
    static void InitSecurityPartModelType(Core::ArraySortedInt& set);
    static void InitAddressPartModelType(Core::ArraySortedInt& set);
    /// The display orders of the comfort and security tables.
    static void InitTemplateComfortPartModelType(wxArrayInt& list);
    static void InitTemplateSecurityPartModelType(wxArrayInt& list);
    /// Whether the parameter's model type belongs to the group; false for null.
    static bool IsMainPartModelType(const Core::Parameter* parameter);
    static bool IsComfortPartModelType(const Core::Parameter* parameter);
    static bool IsSecurityPartModelType(const Core::Parameter* parameter);
    static int CompareInt(int a, int b);
    static int CompareSizeT(size_t a, size_t b);

    /// Title, key facts, picture, site name and price tag.
    static void FillMainPart(wxString& html, const Core::CatalogItem* offer, const wxArrayString& words);
    static void FillComfortPart(wxString& html, const Core::CatalogItem* offer, const wxArrayString& words);
    static void FillSecurityPart(wxString& html, const Core::CatalogItem* offer, const wxArrayString& words);
    /// Further data and the seller's description.
    static void FillOthersPart(wxString& html, const Core::CatalogItem* offer, const wxArrayString& words);
    /// The seller block of the detail page at "<!--address-->".
    static void FillAddressPart(wxString& html, const Core::CatalogItem* offer, const wxArrayString& words);
    /// The seller section of the printed page: mode 0 removes it, 1 the seller's contact,
    /// 2 the user's own address, other modes change nothing.
    static void FillSellerInfo(wxString& html, const Core::CatalogItem* offer, int mode, const wxArrayString& words);

    /// The side-by-side comparison of two offers whose detail items are resolved against
    /// their own sites; `total` is the figure the two sums are scaled against.
    static void FillCompare(wxString& page, Core::CatalogItem* first, Core::CatalogItem* second, int total);
    /// The comparison cell text (HTML) of an item; a non-empty `given` takes the place of
    /// the item's own value where the rules say so.
    static wxString GetValue(const Core::DetailInfoItem* item, const wxString& given);
    /// The row score of one item on its own; `noScore` is set when its parameter offers
    /// nothing to score against. Always finite.
    static double GetScore(const Core::DetailInfoItem* item, bool& noScore);
    /// The row scores of two items of the same model type.
    static void GetScores(const Core::DetailInfoItem* a, const Core::DetailInfoItem* b, double& scoreA, double& scoreB);
    /// Shades every second band of `cellsPerBand` cells of the colour inside the section
    /// the marker encloses; nothing when the marker is missing.
    static void SetLineBackGround(wxString& page, const wxString& marker, size_t cellsPerBand, const wxString& colour);
    /// Five star pictures for a score out of 100.
    static wxString GetStarRow(long score);
};

} // namespace Dravnel::UI
