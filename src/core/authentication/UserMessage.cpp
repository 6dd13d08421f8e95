/*
 * Stores a message's type and three texts as given, without checking or changing them.
 */
#include "core/authentication/UserMessage.h"

namespace Dravnel::Core
{

UserMessage::UserMessage(Type type, const wxString& header, const wxString& message, const wxString& argument)
    : m_type(type), m_header(header), m_message(message), m_argument(argument)
{
}

} // namespace Dravnel::Core
