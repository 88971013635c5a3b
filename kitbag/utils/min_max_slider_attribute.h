// MinMaxSliderAttribute: marks a range field for the editor as a two-handled slider.
#pragma once

namespace kitbag {

struct MinMaxSliderAttribute {
    float min;
    float max;

    constexpr MinMaxSliderAttribute(float min, float max) : min(min), max(max) {}
};

}  // namespace kitbag
