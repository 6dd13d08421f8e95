#pragma once

#include "data/MeasureNS.h"

#include <atomic>
#include <wx/string.h>

namespace Dravnel::Core
{

class CatalogItem;
class DetailInfo;

/// The user's display units (one process-wide instance) and the display texts of
/// measured values and phone numbers. The main window sets the units; worker threads read
/// them while they fill offers' display texts, so each unit is kept as an atomic value.
/// Until the main window sets them, every unit is the base unit of its group.
class MeasureUI
{
public:
    /// Forgets the single instance and frees the ratio table.
    ~MeasureUI();
    MeasureUI(const MeasureUI&) = delete;
    MeasureUI& operator=(const MeasureUI&) = delete;

    /// Created on first use, together with the ratio table of Measure.
    static MeasureUI* GetInstance();
    /// Deletes the single instance at shut-down.
    static void Free();

    void SetSizeType(MeasureNS::MeasureType unit) { m_size = unit; }
    /// Also sets the speed unit: km gives km/h, mi gives mph.
    void SetDistanceType(MeasureNS::MeasureType unit);
    void SetWeightType(MeasureNS::MeasureType unit) { m_weight = unit; }
    void SetCapacityType(MeasureNS::MeasureType unit) { m_capacity = unit; }
    void SetPowerType(MeasureNS::MeasureType unit) { m_power = unit; }
    /// The fuel-consumption unit.
    void SetRateType(MeasureNS::MeasureType unit) { m_rate = unit; }
    void SetTorqueType(MeasureNS::MeasureType unit) { m_torque = unit; }
    void SetCurrencyType(MeasureNS::MeasureType unit) { m_currency = unit; }

    MeasureNS::MeasureType GetSizeType() const { return m_size; }
    MeasureNS::MeasureType GetDistanceType() const { return m_distance; }
    MeasureNS::MeasureType GetWeightType() const { return m_weight; }
    MeasureNS::MeasureType GetCapacityType() const { return m_capacity; }
    MeasureNS::MeasureType GetPowerType() const { return m_power; }
    MeasureNS::MeasureType GetSpeedType() const { return m_speed; }
    MeasureNS::MeasureType GetRateType() const { return m_rate; }
    MeasureNS::MeasureType GetTorqueType() const { return m_torque; }
    MeasureNS::MeasureType GetCurrencyType() const { return m_currency; }
    /// The user's unit of a group (speed included); the group itself for other numbers.
    MeasureNS::MeasureType GetUserType(MeasureNS::MeasureGroup group) const;

    /// The caption of a unit; empty for an unknown id. `html` only changes the euro sign.
    static wxString GetMeasureString(MeasureNS::MeasureType unit, bool html);
    /// The display layout of a phone number: groups of 3 and 4 characters from the end.
    static wxString GetFormatedPhone(const wxString& phone);

    /// The currency a price in `currency` is shown in: the system currency when the price
    /// is in it or a known rate converts it; otherwise its own currency, or -1 when that is
    /// not one of the table's (a price whose currency the site did not say). A price is
    /// never shown under another currency's sign without its rate.
    static int GetShownCurrency(int currency);
    /// A price in `currency` as shown: converted into the shown currency.
    static double GetShownPrice(double price, int currency);
    /// An amount as every price is shown: whole units with the locale's thousands
    /// separator, followed directly by the currency's sign (`html` chooses the sign's form;
    /// none for -1).
    static wxString FormatPrice(double amount, int currency, bool html);
    /// A price as shown (see GetShownCurrency), without the currency sign.
    static wxString GetPriceValueText(double price, int currency);
    /// A price as shown, with the shown currency's sign.
    static wxString GetPriceText(double price, int currency, bool html);
    /// A mileage in km shown whole in the user's distance unit; empty when that is 0.
    wxString GetMileageText(double kilometres) const;
    /// A power in W shown in the user's power unit and, in brackets, in the other of kW
    /// and HP; empty when the first figure is 0 unless `evenWhenZero`.
    wxString GetPowerText(double watts, bool evenWhenZero = false) const;
    /// The label of a detail line of a measured group, from its stored value text (C
    /// locale, in the base unit) in the user's unit. False, and `label` untouched, for a
    /// group that is not converted (none, currency) or a text with no leading number.
    bool GetDetailValueText(MeasureNS::MeasureGroup group, const wxString& value, wxString& label) const;

    /// Fills the offer's display texts: price as shown with its sign (`html` chooses the
    /// sign's form), mileage and power in the user's units, and the month and year of the
    /// first registration. Any thread.
    void UpdateUICatalogItem(CatalogItem* offer, bool html) const;
    /// Rewrites the value labels of the detail lines for display: country names, the
    /// offer's price and its shown currency, and measured values in the user's units.
    /// Lines no rule covers keep their labels; without an offer the price and currency
    /// lines do too.
    void UpdateUIDetailInfo(DetailInfo* detail, const CatalogItem* offer) const;

private:
    MeasureUI();

    std::atomic<MeasureNS::MeasureType> m_size;
    std::atomic<MeasureNS::MeasureType> m_distance;
    std::atomic<MeasureNS::MeasureType> m_weight;
    std::atomic<MeasureNS::MeasureType> m_capacity;
    std::atomic<MeasureNS::MeasureType> m_power;
    std::atomic<MeasureNS::MeasureType> m_speed;
    std::atomic<MeasureNS::MeasureType> m_rate;
    std::atomic<MeasureNS::MeasureType> m_torque;
    std::atomic<MeasureNS::MeasureType> m_currency;

    static MeasureUI* m_instance;
};

} // namespace Dravnel::Core
