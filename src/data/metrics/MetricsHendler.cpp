/*
 * Converts a Metrics object to its XML report and back. `CreateZipBase64` builds on
 * `CreateXmlDocument`, then compresses and encodes; `FillMetricsBase64` undoes these steps in
 * reverse and hands the result to `FillMetrics`. The used-ids mask decides what is written, while
 * reading accepts the whole id range and leaves it to `SetValue` to drop ids without a metric.
 */
#include "data/metrics/MetricsHendler.h"

#include "data/metrics/Metrics.h"

#include <memory>
#include <vector>
#include <wx/base64.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>
#include <wx/zstream.h>

namespace
{

constexpr int XmlIndent = 2;

// For id 5 the shift brings a set bit to the bottom, for id 6 a clear one, so no "e6" is written.
bool IsReported(int id) { return (Metrics::UsedMetricsMask >> id) & 1UL; }

/// The base-10 number after the element name's first character; -1 when there is none.
long ElementId(const wxString& name)
{
    // The whole rest must be a number: "e12" gives 12, "e12x" gives -1. The first character itself
    // is not checked.
    long id = -1;
    return name.Mid(1).ToLong(&id, 10) ? id : -1;
}

} // namespace

wxXmlDocument* MetricsHendler::CreateXmlDocument(Metrics* metrics)
{
    auto document = std::make_unique<wxXmlDocument>();
    document->SetVersion("1.0");
    document->SetFileEncoding("UTF-8");
    auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, "info");
    root->AddAttribute("d", metrics->GetTime().FormatISOCombined('T'));
    // From here the document owns the root, and through it each child added below.
    document->SetRoot(root);
    // Children are appended at the end, so the elements keep increasing id order.
    for (int id = 1; id <= Metrics::LastMetricId; ++id)
    {
        if (!IsReported(id))
            continue;
        auto* element = new wxXmlNode(wxXML_ELEMENT_NODE, wxString::Format("e%d", id));
        element->AddChild(new wxXmlNode(wxXML_TEXT_NODE, wxString(), metrics->GetValue(id)));
        root->AddChild(element);
    }
    return document.release();
}

void MetricsHendler::FillMetrics(wxXmlDocument* document, Metrics* metrics)
{
    if (!document)
        return;
    const wxXmlNode* root = document->GetRoot();
    if (!root)
    {
        wxLogError("Root node is NULL!");
        return;
    }
    if (root->GetName() != "info")
    {
        wxLogError("Invalid root node in XML metric file!");
        return;
    }
    wxDateTime start;
    // A missing or unreadable "d" leaves the period start as it was.
    if (start.ParseISOCombined(root->GetAttribute("d"), 'T'))
        metrics->SetTime(start);

    const wxXmlNode* child = root->GetChildren();
    while (child && child->GetType() != wxXML_ELEMENT_NODE)
        child = child->GetNext();
    if (!child)
        wxLogError("It has no child in the metrics xml!");
    for (; child; child = child->GetNext())
    {
        if (child->GetType() != wxXML_ELEMENT_NODE)
            continue;
        const long id = ElementId(child->GetName());
        // The range is tested on the long, before the cast, so a huge number cannot wrap into a
        // valid id.
        if (id > 0 && id <= Metrics::LastMetricId)
            metrics->SetValue(static_cast<int>(id), child->GetNodeContent());
    }
}

wxString MetricsHendler::CreateZipBase64(Metrics* metrics)
{
    if (!metrics->IsEnabled())
        return wxString();
    const std::unique_ptr<wxXmlDocument> document(CreateXmlDocument(metrics));
    wxMemoryOutputStream compressed;
    {
        wxZlibOutputStream zlib(compressed, wxZ_DEFAULT_COMPRESSION, wxZLIB_ZLIB);
        // `Close` writes the last compressed bytes, so it must succeed before `compressed` is
        // read.
        if (!document->Save(zlib, XmlIndent) || !zlib.Close())
        {
            wxLogError("Can't compress the usage report");
            return wxString();
        }
    }
    std::vector<char> bytes(compressed.GetLength());
    compressed.CopyTo(bytes.data(), bytes.size());
    return wxBase64Encode(bytes.data(), bytes.size());
}

void MetricsHendler::FillMetricsBase64(const wxString& text, Metrics* metrics)
{
    if (text.empty())
        return;
    size_t errorPosition = 0;
    const wxMemoryBuffer decoded = wxBase64Decode(text, wxBase64DecodeMode_Strict, &errorPosition);
    // No return here: the document stays without a root, and `FillMetrics` logs that and leaves
    // `metrics` unchanged.
    if (decoded.IsEmpty())
        wxLogError("Can't decode provided string");

    wxXmlDocument document;
    if (!decoded.IsEmpty())
    {
        // A damaged report must not add the XML parser's own complaints: the report's
        // own error line says what went wrong.
        wxLogNull quiet;
        // The stream reads the decoded bytes in place, so `decoded` must outlive it.
        wxMemoryInputStream source(decoded.GetData(), decoded.GetDataLen());
        wxZlibInputStream zlib(source, wxZLIB_ZLIB);
        // A failed load needs no check here, since `FillMetrics` reports the missing root. It runs
        // after this block because `quiet` would swallow its message.
        document.Load(zlib, "UTF-8");
    }
    FillMetrics(&document, metrics);
}
