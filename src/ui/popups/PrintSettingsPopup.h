#pragma once

#include "ui/basepopup/BasePopup.h"

#include <cstddef>

class wxCommandEvent;
class wxSpinCtrlDouble;

namespace Dravnel::UI
{

namespace Controls
{
class CheckBox;
class ComboBox;
class StaticText;
} // namespace Controls

/// The balloon in which the user chooses what a printed offer page shows: the seller's
/// address (or the user's own), the price (none, the seller's, the seller's plus a profit in
/// percent, or an own price in the display currency) and additional photos. It holds the
/// choices only in its controls: the print screen fills it before each showing and reads it
/// back on "Ok". Main thread only.
class PrintSettingsPopup : public BasePopup
{
public:
    /// Positions of the address combo.
    enum AddressMode : size_t
    {
        ADDRESS_NONE = 0,
        ADDRESS_SELLER = 1,
        ADDRESS_OWN = 2
    };
    /// Positions of the price combo.
    enum PriceMode : size_t
    {
        PRICE_NONE = 0,
        PRICE_SELLER = 1,
        PRICE_WITH_PROFIT = 2,
        PRICE_OWN = 3
    };

    /// The object without a window.
    PrintSettingsPopup() = default;
    explicit PrintSettingsPopup(wxWindow* parent);

    void SelectAddress(size_t mode);
    /// The address combo's position; 0 when nothing is selected.
    size_t GetSelectedAddress() const;
    /// Selects the price mode and shows the field that goes with it: the own-price field
    /// (enabled, captioned with the display currency's sign) for mode 3, else the profit
    /// field with "%", enabled for mode 2 only.
    void SelectPrice(size_t mode);
    /// The price combo's position; 0 when nothing is selected.
    size_t GetSelectedPrice() const;
    /// The profit as a fraction: 0.15 shows 15.
    void SetPersentPrice(double fraction);
    double GetPersentPrice() const;
    void SetCustomPrice(double price);
    double GetCustomPrice() const;
    void UseAddinPhoto(bool use);
    bool IsUseAddinPhoto() const;

    wxString GetPriceCaption() const;
    const wxSpinCtrlDouble* GetProfitField() const { return m_profitField; }
    const wxSpinCtrlDouble* GetOwnPriceField() const { return m_ownPriceField; }
    const Controls::StaticText* GetPercentLabel() const { return m_percentLabel; }

protected:
    void CreateControls() override;

private:
    Controls::ComboBox* CreateCombo(const wxArrayString& choices);
    wxSpinCtrlDouble* CreateField(double maximum, double step);
    void OnButton(wxCommandEvent& event);
    void OnComboBox(wxCommandEvent& event);

    Controls::ComboBox* m_priceCombo = nullptr;
    Controls::ComboBox* m_addressCombo = nullptr;
    wxSpinCtrlDouble* m_ownPriceField = nullptr;
    wxSpinCtrlDouble* m_profitField = nullptr;
    Controls::CheckBox* m_photoCheck = nullptr;
    Controls::StaticText* m_priceLabel = nullptr;
    Controls::StaticText* m_percentLabel = nullptr;
    wxBoxSizer* m_priceRow = nullptr;

    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI
