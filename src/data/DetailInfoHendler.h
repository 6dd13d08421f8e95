#pragma once

#include <wx/string.h>

class wxXmlDocument;

namespace Dravnel::Core
{

class DetailInfo;

/// Reader and writer of an offer's detail: the stored text (the offer's "fullInfo"
/// column) and an XML form of the same content.
///
/// The text is: one record per line of ten fields, U+001F, the show-original record,
/// then one record per extended entry of three fields. U+001E separates the fields,
/// U+001D ends a record. Nothing is escaped, so those three characters are replaced by a
/// space in every text when it is written.
class DetailInfoHendler
{
public:
    DetailInfoHendler() = delete;

    static wxString CreateString(const DetailInfo* detail);
    /// A new detail (owned by the caller) read from the text; never null. A damaged text
    /// gives what could be read and is logged.
    static DetailInfo* CreateDetailInfo(const wxString& text);
    /// A new document (owned by the caller) holding the XML form.
    static wxXmlDocument* CreateXmlDocument(const DetailInfo* detail);
    /// A new detail (owned by the caller) read from the XML form, or null (logged) when
    /// the document does not have its shape; null without a message for a null document.
    static DetailInfo* CreateDetailInfo(const wxXmlDocument* document);

    /// The text with each of the three separators replaced by a space; for every page text
    /// that is joined into a stored field.
    static wxString RemoveSeparators(const wxString& text);

    /// Field separator of the text form.
    static const wxUniChar FIELD_SEPARATOR;
    /// End of a record.
    static const wxUniChar RECORD_END;
    /// Between the line records and the extended records.
    static const wxUniChar PART_SEPARATOR;
};

} // namespace Dravnel::Core
