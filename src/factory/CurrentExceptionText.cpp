#include "factory/CurrentExceptionText.h"

#include <Poco/Exception.h>
#include <exception>

namespace Dravnel::Core
{

wxString CurrentExceptionText()
{
    try
    {
        throw;
    }
    catch (const Poco::Exception& e)
    {
        return wxString::FromUTF8(e.displayText());
    }
    catch (const std::exception& e)
    {
        return wxString::FromUTF8(e.what());
    }
    catch (...)
    {
        return "unknown exception";
    }
}

} // namespace Dravnel::Core
