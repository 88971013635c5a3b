// EndPoint: the level's finish. When the character reaches it, and after endDelay seconds, the
// camera stops, the HUD fades out and the results screen opens. The sequence runs once per
// attempt: a second entry, or an entry by a dead runner, does nothing.
#pragma once

#include "game/flow/check_point.h"
#include "kitbag/variables/integer_reference.h"

namespace game {

class EndPoint : public CheckPoint {
    HUSHRUN_TYPE(EndPoint, CheckPoint)

public:
    // Seconds from reaching the end to the results screen (timer service, scaled time).
    float endDelay = 0.5f;
    // The shared check-point number, set to 1 at the end.
    kitbag::IntegerReference checkpointN;

    void Activate() override;
    void ActivateVisual(bool) override {}

    static void Describe(engine::ClassBuilder<EndPoint>& b);

private:
    // Runs after endDelay: camera off, HUD out, results in.
    void Finish();
};

}  // namespace game
