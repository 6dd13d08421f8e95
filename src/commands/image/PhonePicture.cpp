// Reading a phone-number picture file: the picture decoders are wx core (no window).
#include "commands/ValuePicture.h"
#include "data/ocr/SimpleReader.h"

namespace Dravnel::Core
{

int ValuePicture::ReadFile(SimpleReader& reader, const wxString& file, wxString& text, double threshold)
{
    return reader.Read(file, text, threshold, true, 127);
}

} // namespace Dravnel::Core
