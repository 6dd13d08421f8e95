#pragma once

#include "data/ArrayIdsIndexs.h"
#include "data/ArraySortedSizeT.h"
#include "data/ParameterParseInfo.h"
#include "data/ParameterUI.h"
#include "data/ParameterValues.h"
#include "data/Range.h"

#include <memory>
#include <wx/arrstr.h>
#include <wx/string.h>

namespace Dravnel::Core
{

/// A search or offer attribute of a site: how it is sent, shown, extracted, its values and
/// the vehicle attribute it stands for. Built by the site reader, then only read.
class Parameter
{
public:
    /// How a criteria value goes into a search request.
    enum SendMethodType : int
    {
        SEND_NONE = -1,
        SEND_PARAMETER = 0,
        SEND_PARAMETER1 = 1,
        SEND_COOKIE = 2,
        SEND_PARAMETER3 = 3
    };
    /// Comparison of a ranged criterion's two bounds.
    enum RangeSign : int
    {
        RANGE_SIGN_NONE = 0,
        GT_LE = 1,
        GE_LT = 2,
        GE_LE = 3
    };
    /// The vehicle attribute a parameter stands for; the numbers travel in site
    /// definitions and stored offers.
    enum CarsModelType : int
    {
        CMT_NONE = 0,
        CMT_MARK = 1,
        CMT_MODEL = 2,
        CMT_VARIANT = 3,
        CMT_CATEGORY = 4,
        CMT_FIRST_REGISTRATION = 5,
        CMT_MILEAGE = 6,
        CMT_POWER = 7,
        CMT_PRICE = 8,
        CMT_LIFTING_CAPACITY = 9,
        CMT_LIFTING_HEIGHT = 10,
        CMT_INSTALLATION_HEIGHT = 11,
        CMT_CURRENCY = 12,
        CMT_VAT = 13,
        CMT_FUEL_TYPE = 14,
        CMT_GEARBOX = 15,
        CMT_CUBIC_CAPACITY = 16,
        CMT_OPERATING_HOURS = 17,
        CMT_AXLES = 18,
        CMT_WHEEL_FORMULA = 19,
        CMT_LICENSED_WEIGHT = 20,
        CMT_VEHICLE_LENGTH = 21,
        CMT_DAMAGED_VEHICLES = 22,
        CMT_HU_AU = 23,
        CMT_VIN_CODE = 24,
        CMT_SELLER = 100,
        CMT_COUNTRY = 101,
        CMT_ZIP_CODE = 102,
        CMT_CLIMATE_CONTROL = 200,
        CMT_DOOR_COUNT = 201,
        CMT_SEAT_COUNT = 202,
        CMT_FIRST_COMFORT_OPTION = 203,
        CMT_GPS = 210,
        CMT_HYDRAULIC_INSTALLATION = 224,
        CMT_ROAD_LICENCE = 228,
        CMT_COLOR = 300,
        CMT_METALLIC = 301,
        CMT_EMISSION_CLASS = 400,
        CMT_EMISSIONS_STICKER = 401,
        CMT_AIRBAGS = 402,
        CMT_FIRST_SECURITY_OPTION = 403,
        CMT_LAST_SECURITY_OPTION = 421,
        CMT_TAXI = 500,
        CMT_MUNICIPAL = 501,
        CMT_RENTING_POSSIBLE = 502
    };

    /// Takes ownership of range, UI and parse info (each may be null).
    Parameter(SendMethodType sendType, int number, const wxString& name, Range* range, RangeSign rangeSign,
              ParameterUI* ui, ParameterParseInfo* parseInfo);
    ~Parameter();
    Parameter(const Parameter&) = delete;
    Parameter& operator=(const Parameter&) = delete;

    size_t GetId() const { return m_id; }
    SendMethodType GetSendType() const { return m_sendType; }
    int GetNumber() const { return m_number; }
    const wxString& GetName() const { return m_name; }
    Range* GetRange() const { return m_range.get(); }
    RangeSign GetRangeSign() const { return m_rangeSign; }
    ParameterUI* GetParameterUI() const { return m_ui.get(); }
    ParameterParseInfo* GetParseInfo() const { return m_parseInfo.get(); }
    const ParameterValues& GetValues() const { return m_values; }
    ParameterValues& GetValues() { return m_values; }
    /// Value id to position in the value list.
    const ArrayIdsIndexs& GetValuesIndexs() const { return m_valuesIndexs; }
    ArrayIdsIndexs& GetValuesIndexs() { return m_valuesIndexs; }
    /// Global-value id to the value's own id.
    const ArrayIdsIndexs& GetValuesIds() const { return m_valuesIds; }
    ArrayIdsIndexs& GetValuesIds() { return m_valuesIds; }
    CarsModelType GetModelType() const { return m_modelType; }
    int GetMeasureGroup() const { return m_measureGroup; }
    int GetMaxScore() const { return m_maxScore; }

    void SetId(size_t id) { m_id = id; }
    void SetModelType(CarsModelType type) { m_modelType = type; }
    void SetMeasureGroup(int group) { m_measureGroup = group; }
    /// The largest compare score of the values, truncated, at least 0; 0 without a model type.
    void ComputeMaxScore();

    /// The first of the given positions whose value is the default; null when none is
    /// (`index` then holds the last position looked at).
    ParameterValue* FindDefaultValue(const ArraySortedSizeT* valueIndexes, size_t& index) const;
    /// The same for the "any" value.
    ParameterValue* FindAnyValue(const ArraySortedSizeT* valueIndexes, size_t& index) const;

    /// Translated caption of a model type ("GPS" is never translated); empty for 0 and
    /// unknown numbers.
    static wxString GetText(CarsModelType type);
    /// The caption with the first occurrence of each lower-case word wrapped in highlight
    /// tags.
    static wxString GetText(CarsModelType type, const wxArrayString& words);
    /// Bit of a check-box model type in an offer's option word; 63 for a type without a bit.
    static int GetBitPositionByModelType(CarsModelType type);
    static bool IsCheckBox(CarsModelType type);
    static bool IsSecurityPart(CarsModelType type);
    static bool IsComfortPart(CarsModelType type);

private:
    template <typename Flag>
    ParameterValue* FindValue(const ArraySortedSizeT* valueIndexes, size_t& index, Flag flag) const;

    size_t m_id = 0;
    SendMethodType m_sendType;
    int m_number;
    wxString m_name;
    std::unique_ptr<Range> m_range;
    std::unique_ptr<ParameterUI> m_ui;
    std::unique_ptr<ParameterParseInfo> m_parseInfo;
    ParameterValues m_values;
    RangeSign m_rangeSign;
    CarsModelType m_modelType = CMT_NONE;
    int m_measureGroup = 0;
    int m_maxScore = 0;
    ArrayIdsIndexs m_valuesIndexs;
    ArrayIdsIndexs m_valuesIds;
};

} // namespace Dravnel::Core
