// ApproximatorVector3: a 3D vector variable whose value is computed: the interpolation from `a` to
// `b` at the factor `ac` gives for the driver `t`, recomputed whenever the driver changes (changes
// of `a` or `b` show at the driver's next change).
#pragma once

#include "engine/core/animation_curve.h"
#include "engine/core/class_description.h"
#include "engine/core/event.h"
#include "kitbag/variables/vector3_reference.h"
#include "kitbag/variables/float_reference.h"
#include "kitbag/variables/vector3_variable.h"

namespace kitbag {

class ApproximatorVector3 : public Vector3Variable {
    HUSHRUN_TYPE(ApproximatorVector3, Vector3Variable)

public:
    // The two ends.
    Vector3Reference a;
    Vector3Reference b;
    // The driver.
    FloatReference t;
    // Maps the driver to the blend factor (clamped to 0..1); the ends blend component by component.
    engine::AnimationCurve ac;

    ~ApproximatorVector3() override;

    // Listens to the driver reference and, when it has one, to its variable; each listener
    // replaces the one made before, so none is held twice.
    void Enabling() override;
    // Sets Value (saving and notifying as any assignment does) from the driver.
    void UpdateApproximator();

    static void Describe(engine::ClassBuilder<ApproximatorVector3>& d);

protected:
    void CopyFieldsFrom(const GeneratableAsset& source) override;

private:
    engine::ListenerId referenceListener_;
    engine::ListenerId variableListener_;
    engine::Ref<FloatVariable> listenedVariable_;
};

}  // namespace kitbag
