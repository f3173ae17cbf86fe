#pragma once

#include <QString>
#include <cstdint>

namespace orvela::service
{

// The nineteen per-user rights, numbered as the code list numbers its right rows.
enum class Right : int {
    PersonC = 201,
    PersonR = 202,
    PersonU = 203,
    PersonD = 204,
    SimbangC = 211,
    SimbangR = 212,
    SimbangU = 213,
    SimbangD = 214,
    AttendC = 221,
    AttendR = 222,
    AttendU = 223,
    AttendD = 224,
    ScheduleC = 231,
    ScheduleR = 232,
    ScheduleU = 233,
    ScheduleD = 234,
    Sms = 241,
    Export = 242,
    System = 243,
};

// The right numbers in bit order of a session's rights mask.
inline constexpr int kRightNumbers[] = {201, 202, 203, 204, 211, 212, 213, 214, 221, 222,
                                        223, 224, 231, 232, 233, 234, 241, 242, 243};

// The bit of a right number in a rights mask; 0 for a number that is no right.
std::uint32_t rightBit(int rightNumber);
inline std::uint32_t rightBit(Right right)
{
    return rightBit(static_cast<int>(right));
}

// A user whose level is above this has no right at all.
inline constexpr int kHighestLevelWithRights = 2;

} // namespace orvela::service
