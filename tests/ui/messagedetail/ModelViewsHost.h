#pragma once

#include "ui/messagedetail/IOfferViewsHost.h"

#include <wx/thread.h>

namespace Dravnel::Test
{

/// The application as the offer views see it in a window test: the given model, a lock of
/// their own and no dock icon.
class ModelViewsHost : public UI::IOfferViewsHost
{
public:
    Core::ModelApp* GetModel() override { return model; }
    wxCriticalSection& GetAppLock() override { return lock; }
    UI::DravnelTaskBarIcon* GetTaskBarIcon() override { return nullptr; }

    Core::ModelApp* model = nullptr;
    wxCriticalSection lock;
};

} // namespace Dravnel::Test
