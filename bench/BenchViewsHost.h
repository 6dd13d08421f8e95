#pragma once

#include "ui/messagedetail/IOfferViewsHost.h"

#include <wx/thread.h>

namespace Dravnel::Bench
{

/// What the offer views reach of the application in a benchmark: the given model, a lock
/// of their own and no dock icon.
class BenchViewsHost : public UI::IOfferViewsHost
{
public:
    Core::ModelApp* GetModel() override { return model; }
    wxCriticalSection& GetAppLock() override { return lock; }
    UI::DravnelTaskBarIcon* GetTaskBarIcon() override { return nullptr; }

    Core::ModelApp* model = nullptr;
    wxCriticalSection lock;
};

} // namespace Dravnel::Bench
