// SchemeSwapper: the forced scheme, the light and the camera background.
#include "kitbag/procedural/scheme_swapper.h"

#include "engine/core/game_object.h"
#include "engine/core/quaternion.h"
#include "engine/core/transform.h"
#include "kitbag/utils/d_log.h"

namespace kitbag {

// Pushes a colour scheme, a light setup and a camera background into the game in one pass. The
// pass runs at wake-up, and again on a frame where the shared number differs from the one the last
// pass remembered. An absent light or camera is skipped, and an absent scheme is logged without
// stopping the rest.
HUSHRUN_REGISTER_TYPE(SchemeSwapper)

void SchemeSwapper::Awake() {
    SetScheme();
}

void SchemeSwapper::Update() {
    if (schemeN.Value() != prevScheme) SetScheme();
}

void SchemeSwapper::SetScheme() {
    // Remembered before the forced write: an incoming 0 leaves prevScheme at 0 while the number
    // becomes 1, so the next Update applies again and then both are 1.
    prevScheme = schemeN.Value();
    schemeN.SetValue(FORCED_SCHEME);
    const int n = FORCED_SCHEME;  // schemes[schemeN], even when schemeN has no variable
    ColorSchemeSO* scheme = n >= 0 && n < static_cast<int>(schemes.size())
                                ? schemes[static_cast<size_t>(n)].Get()
                                : nullptr;
    if (scheme)
        scheme->SetSchemeToGame();
    else
        DLog::Error("SchemeSwapper has no scheme " + std::to_string(n), DLog::Level::Normal, this);
    if (engine::Light* l = light.Get()) {
        l->transform()->SetRotation(
            engine::Quaternion::Euler(angX.Value(), angY.Value(), angZ.Value()));
        l->intensity = intensity.Value();
    }
    if (engine::Camera* cam = gameCamera.Get()) cam->backgroundColor = camColor.Value();
}

void SchemeSwapper::ChangeScheme() {
    int next = schemeN.Value() + 1;
    // With three schemes, number 2 steps to 3, past the last index, and wraps to 0.
    if (next >= static_cast<int>(schemes.size())) next = 0;
    schemeN.SetValue(next);
    SetScheme();
}

void SchemeSwapper::Describe(engine::ClassBuilder<SchemeSwapper>& b) {
    b.Field("light", &SchemeSwapper::light)
        .Field("gameCamera", &SchemeSwapper::gameCamera)
        .Field("schemeN", &SchemeSwapper::schemeN)
        .Field("angX", &SchemeSwapper::angX)
        .Field("angY", &SchemeSwapper::angY)
        .Field("angZ", &SchemeSwapper::angZ)
        .Field("intensity", &SchemeSwapper::intensity)
        .Field("camColor", &SchemeSwapper::camColor)
        .Field("schemes", &SchemeSwapper::schemes)
        .Field("prevScheme", &SchemeSwapper::prevScheme);
    b.Method("SetScheme", &SchemeSwapper::SetScheme)
        .Method("ChangeScheme", &SchemeSwapper::ChangeScheme);
}

}  // namespace kitbag
