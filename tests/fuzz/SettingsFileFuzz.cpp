// Drives the reader of the settings file with arbitrary bytes: the file is the user's and
// may be damaged or edited by hand. A file that reads is completed from the default and
// written back, as the program does at start and at exit.
#include "FuzzSupport.h"
#include "configuration/Settings.h"
#include "configuration/SettingsFile.h"
#include "configuration/SettingsHendler.h"

#include <cstdint>
#include <memory>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

using namespace Dravnel::Configuration;

namespace
{

void ReadSettingsFile(const Dravnel::Test::FuzzInput& input)
{
    wxMemoryInputStream file(input.text.data(), input.text.size());
    wxXmlDocument document;
    {
        wxLogNull quiet; // the XML parser's own messages
        if (!document.Load(file, "UTF-8"))
            return;
    }
    if (Settings* settings = SettingsHendler::CreateSettings(&document))
    {
        SettingsFile::CompleteFromDefault(settings);
        const std::unique_ptr<wxXmlDocument> written(SettingsHendler::CreateXmlDocument(settings));
        wxMemoryOutputStream out;
        written->Save(out);
    }
    delete Settings::GetInstance();
}

} // namespace

const Dravnel::Test::FuzzTarget& Dravnel::Test::GetFuzzTarget()
{
    static const FuzzTarget target{nullptr, {ReadSettingsFile}};
    return target;
}
