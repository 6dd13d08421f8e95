#pragma once

#include "addinctrl/StaticText.h"

namespace Dravnel::UI
{

/// The page-count label of the print screen's page bar ("of 4"), as wide as the widest
/// count of three digits. Main thread only.
class PrintPageMaxCtrl : public Controls::StaticText
{
public:
    explicit PrintPageMaxCtrl(wxWindow* parent);

    void SetMaxPage(int maxPage);
    static wxString MaxAsString(int n);
};

} // namespace Dravnel::UI
