// ApproximatorVector3: a 3D vector variable (the ends blend component by component) computed from a
// driver; see Approximator.
#pragma once

#include "engine/core/vector3.h"
#include "kitbag/variables/approximator.h"
#include "kitbag/variables/vector3_reference.h"
#include "kitbag/variables/vector3_variable.h"

namespace kitbag {

namespace detail {
inline engine::Vector3 LerpVector3(const engine::Vector3& x, const engine::Vector3& y, float k) {
    return engine::Vector3::Lerp(x, y, k);
}
}  // namespace detail

class ApproximatorVector3
    : public Approximator<Vector3Variable, Vector3Reference, detail::LerpVector3> {
    HUSHRUN_TYPE(ApproximatorVector3, Vector3Variable)

public:
    static void Describe(engine::ClassBuilder<ApproximatorVector3>& d) { DescribeApproximator(d); }
};

}  // namespace kitbag
