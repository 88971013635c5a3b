// ApproximatorFloat: a float variable computed from a driver; see Approximator.
#pragma once

#include "engine/core/mathf.h"
#include "kitbag/variables/approximator.h"
#include "kitbag/variables/float_reference.h"
#include "kitbag/variables/float_variable.h"

namespace kitbag {

namespace detail {
inline float LerpFloat(const float& x, const float& y, float k) {
    return engine::Mathf::Lerp(x, y, k);
}
}  // namespace detail

class ApproximatorFloat : public Approximator<FloatVariable, FloatReference, detail::LerpFloat> {
    HUSHRUN_TYPE(ApproximatorFloat, FloatVariable)

public:
    static void Describe(engine::ClassBuilder<ApproximatorFloat>& d) { DescribeApproximator(d); }
};

}  // namespace kitbag
