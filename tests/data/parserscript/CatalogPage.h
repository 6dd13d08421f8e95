#pragma once

// A made-up classifieds catalog page and the walk a catalog command makes over it with
// the script in catalog.ps: cut the offers out, then read each offer's fields. Shared by
// the concurrency test and the benchmark.

#include "data/parserscript/ParserScript.h"
#include "data/parserscript/Procedure.h"

#include <vector>
#include <wx/string.h>

namespace Dravnel::Test
{

/// Field procedures run over every offer of the page, in this order.
inline const std::vector<const char*>& CatalogFields()
{
    static const std::vector<const char*> fields = {"PS_DETAIL_URL",  "PS_TITLE",       "PS_PRICE",
                                                    "PS_MAKE",        "PS_YEAR",        "PS_GET_IMAGES",
                                                    "PS_GET_ADDRESS", "PS_IS_CAR_SOLD", "PS_GET_DESCRIPTION"};
    return fields;
}

/// A page of `offers` offers, each with a description of about `descriptionChars`
/// characters (German and Russian text, line breaks), between a page head and foot.
inline wxString MakeCatalogPage(int offers, int descriptionChars, int seed = 0)
{
    static const char* makes[] = {"VW", "bmw", "MB", "Opel"};
    const wxString sentence = wxString::FromUTF8("Gepflegter Zustand, Scheckheft, T\xc3\xbcV neu. "
                                                 "\xd0\x9e\xd1\x82\xd0\xbb\xd0\xb8\xd1\x87\xd0\xbd\xd0\xbe\xd0\xb5 "
                                                 "\xd1\x81\xd0\xbe\xd1\x81\xd1\x82\xd0\xbe\xd1\x8f\xd0\xbd\xd0\xb8"
                                                 "\xd0\xb5.<br>\n");
    wxString page = "<html><head><script>var config = {};</script></head><body>\n";
    for (int i = 0; i < 200; ++i)
        page += wxString::Format("<li class=\"nav\"><a href=\"/cat/%d\">Category %d</a></li>\n", i, i);
    page += "<div class=\"items\">\n";
    for (int i = 0; i < offers; ++i)
    {
        const int id = seed * 100000 + i;
        page += wxString::Format("<div class=\"offer\" data-id=\"%d\">\n"
                                 "  <a class=\"title\" href=\"/offer/%d.html\">Car number %d</a>\n"
                                 "  <span class=\"price\">%d %03d EUR</span>\n"
                                 "  <ul><li class=\"make\">%s</li><li class=\"year\">%d</li></ul>\n",
                                 id, id, i, 5 + i % 40, (i * 37) % 1000, makes[i % 4], 1995 + i % 28);
        for (int photo = 0; photo < 1 + i % 5; ++photo)
            page += wxString::Format("  <img src=\"/img/%d_%d.jpg\">\n", id, photo);
        page += wxString::Format("  <div class=\"addr\"><b>City %d</b>,\n   <i>District %d</i></div>\n", i % 17, i % 5);
        if (i % 3 == 0)
            page += "  <span class=\"state\">Sold</span>\n";
        page += "  <p class=\"descr\">";
        for (int written = 0; written < descriptionChars; written += int(sentence.length()))
            page += sentence;
        page += "</p>\n</div>\n";
    }
    page += "<!--/items--></div>\n<footer>";
    for (int i = 0; i < 100; ++i)
        page += wxString::Format("<a href=\"/help/%d\">Help topic %d</a> ", i, i);
    page += "</footer></body></html>\n";
    return page;
}

/// Every field of every offer of the page, as "field=value|value" lines in page order.
inline std::vector<wxString> ProcessCatalogPage(const Core::ParserScript& script, const wxString& page)
{
    std::vector<wxString> lines;
    const Core::Procedure* items = script.GetProcedure("PS_CATALOG_ITEMS");
    for (const wxString& offer : items->Execute(page))
    {
        for (const char* field : CatalogFields())
            lines.push_back(wxString(field) + "=" + wxJoin(script.GetProcedure(field)->Execute(offer), '|'));
    }
    return lines;
}

} // namespace Dravnel::Test
