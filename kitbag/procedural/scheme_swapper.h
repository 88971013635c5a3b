// SchemeSwapper: applies one of the scene's colour schemes when it wakes, with the light's
// direction and intensity and the camera's background colour. It reads the shared scheme number
// but always forces it to 1 before applying, so schemes[1] is the one shown; a number that
// differed makes the next frame apply once more, which then settles.
#pragma once

#include <vector>

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "kitbag/procedural/color_scheme_so.h"
#include "kitbag/variables/color_reference.h"
#include "kitbag/variables/float_reference.h"
#include "kitbag/variables/integer_reference.h"

namespace kitbag {

class SchemeSwapper : public engine::Behaviour {
    HUSHRUN_TYPE(SchemeSwapper, engine::Behaviour)

public:
    engine::Ref<engine::Light> light;
    engine::Ref<engine::Camera> gameCamera;
    IntegerReference schemeN;
    // The light's world Euler angles, in degrees.
    FloatReference angX, angY, angZ;
    FloatReference intensity;
    ColorReference camColor;
    // At least two are needed: the forced scheme is schemes[1].
    std::vector<engine::Ref<ColorSchemeSO>> schemes;
    int prevScheme = 0;

    void SetScheme();
    // The next scheme number (wrapping to 0), then SetScheme, which forces 1 again.
    void ChangeScheme();

    void Awake() override;
    // Applies again whenever the scheme number moved away from the last one applied.
    void Update() override;

    static void Describe(engine::ClassBuilder<SchemeSwapper>& b);

private:
    static constexpr int FORCED_SCHEME = 1;
};

}  // namespace kitbag
