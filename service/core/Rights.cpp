/*
 * A right's bit follows its place in kRightNumbers: 211, at index 4, gives 16.
 */
#include "Rights.h"

namespace orvela::service
{

std::uint32_t rightBit(int rightNumber)
{
    for (std::size_t i = 0; i < std::size(kRightNumbers); ++i)
        if (kRightNumbers[i] == rightNumber)
            return 1u << i;
    return 0;
}

} // namespace orvela::service
