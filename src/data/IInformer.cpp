/*
 * Logs one kind of pending sink message per call: an error goes first, and information waiting
 * beside it stays for a later call.
 */
#include "data/IInformer.h"

#include "data/Inform.h"

#include <wx/log.h>

namespace Dravnel::Core
{

IInformer::IInformer() : m_inform(Inform::GetInstance()) {}

void IInformer::ShowInformer()
{
    const wxString error = m_inform->GetErrorMessage();
    if (!error.empty())
    {
        wxLogError("%s", error);
        // Cleared once logged, so the next call does not repeat it.
        m_inform->ClearErrorMessage();
        return;
    }
    const wxString information = m_inform->GetInformationMessage();
    if (!information.empty())
    {
        wxLogMessage("%s", information);
        m_inform->ClearInformationMessage();
        return;
    }
    m_inform->ClearCatalogInformation(Inform::MARK_SHOWN, nullptr);
}

} // namespace Dravnel::Core
