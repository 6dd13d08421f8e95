#pragma once

#include <wx/string.h>

class Metrics;
class wxXmlDocument;

/// Writes the usage report as XML (root "info", period start in "d", elements "e<id>"),
/// and as its stored and sent form: the XML through zlib, then Base64 without line breaks.
/// Reads both back. Main thread.
class MetricsHendler
{
public:
    /// The report document; the caller owns it.
    static wxXmlDocument* CreateXmlDocument(Metrics* metrics);
    /// Reads a report document into `metrics`; ids without meaning are ignored.
    static void FillMetrics(wxXmlDocument* document, Metrics* metrics);
    /// The stored and sent form; an empty text when the report is switched off.
    static wxString CreateZipBase64(Metrics* metrics);
    /// Reads the stored form into `metrics`; an empty text changes nothing.
    static void FillMetricsBase64(const wxString& text, Metrics* metrics);
};
