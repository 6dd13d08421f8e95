#pragma once

#include <cstdint>

namespace Dravnel::Core::MeasureNS
{

/// A unit group; its base unit has the group's own number.
typedef int32_t MeasureGroup;
/// A unit id; the hundreds give its group (see Measure::GetMeasureGroup).
typedef int32_t MeasureType;

enum : MeasureGroup
{
    GROUP_NONE = 0,
    GROUP_SIZE = 1,
    GROUP_DISTANCE = 100,
    GROUP_WEIGHT = 200,
    GROUP_CAPACITY = 300,
    GROUP_POWER = 400,
    GROUP_SPEED = 500,
    GROUP_FUEL = 600,
    GROUP_TORQUE = 700,
    GROUP_CURRENCY = 800
};

enum : MeasureType
{
    SIZE_MM = 1,
    SIZE_CM = 2,
    SIZE_DM = 3,
    SIZE_M = 4,
    SIZE_IN = 5,
    SIZE_FT = 6,
    SIZE_YARD = 7,
    DISTANCE_KM = 100,
    DISTANCE_MI = 101,
    WEIGHT_KG = 200,
    WEIGHT_T = 201,
    WEIGHT_OZ = 202,
    WEIGHT_LB = 203,
    CAPACITY_CM3 = 300,
    CAPACITY_DM3 = 301,
    CAPACITY_M3 = 302,
    CAPACITY_ML = 303,
    CAPACITY_L = 304,
    CAPACITY_HL = 305,
    CAPACITY_FL_OZ = 306,
    CAPACITY_PT = 307,
    CAPACITY_QT = 308,
    CAPACITY_GAL = 309,
    CAPACITY_BBL = 310,
    POWER_W = 400,
    POWER_KW = 401,
    POWER_HP = 402,
    SPEED_KMH = 500,
    SPEED_MPH = 501,
    FUEL_L100KM = 600,
    FUEL_MPG = 601,
    TORQUE_NM = 700,
    TORQUE_LBFT = 701,
    CURRENCY_USD = 800,
    CURRENCY_EUR = 801,
    CURRENCY_RUB = 802
};

/// Distance between a distance unit and the speed unit shown with it (km to km/h).
constexpr MeasureType SPEED_FROM_DISTANCE = 400;

} // namespace Dravnel::Core::MeasureNS
