// ApproximatorColor: a colour variable computed from a driver; see Approximator.
#pragma once

#include "engine/core/color.h"
#include "kitbag/variables/approximator.h"
#include "kitbag/variables/color_reference.h"
#include "kitbag/variables/color_variable.h"

namespace kitbag {

namespace detail {
inline engine::Color LerpColor(const engine::Color& x, const engine::Color& y, float k) {
    return engine::Color::Lerp(x, y, k);
}
}  // namespace detail

class ApproximatorColor : public Approximator<ColorVariable, ColorReference, detail::LerpColor> {
    HUSHRUN_TYPE(ApproximatorColor, ColorVariable)

public:
    static void Describe(engine::ClassBuilder<ApproximatorColor>& d) { DescribeApproximator(d); }
};

}  // namespace kitbag
