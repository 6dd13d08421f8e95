#include "ui/controls/xrc/SliderWheel.h"

#include <gtk/gtk.h>
#include <wx/slider.h>

namespace Dravnel::UI::Controls
{

namespace
{

/// Runs after the toolkit's own handler, which found no one for the wheel. Without the
/// focus the scale's own handling (which moves the value) is skipped and the event goes up
/// to the page's scrolled window, which scrolls.
gboolean OnScale(GtkWidget* scale, GdkEventScroll*, gpointer)
{
    if (!gtk_widget_has_focus(scale))
        g_signal_stop_emission_by_name(scale, "scroll-event");
    return FALSE;
}

} // namespace

void SliderWheel::PassToPageWhenUnfocused(wxSlider* slider)
{
    if (slider && slider->m_scale)
        g_signal_connect(slider->m_scale, "scroll-event", G_CALLBACK(OnScale), nullptr);
}

} // namespace Dravnel::UI::Controls
