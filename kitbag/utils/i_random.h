// IRandom: something with a weight in weighted random picks.
#pragma once

namespace kitbag {

class IRandom {
public:
    virtual ~IRandom() = default;
    // The item's weight; items with a larger share are picked more often.
    virtual float ReturnChance() const = 0;
};

}  // namespace kitbag
