// CurrencyFlight: what the two currency adders share: a pool of ten flying objects made from a
// template, the three control points of a flight (start, middle, end) and the launch routine
// that sends objects along a Catmull-Rom path, 0.1 s apart, spinning as they go.
//
// Positions are world positions. On a screen-overlay canvas the world is screen pixels, where the
// middle point's sideways offset of a world unit or two would not show: curveScale multiplies
// that offset (and the canvas scale factor is applied on top), 1 meaning world units.
#pragma once

#include <vector>

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/vector3.h"

namespace engine {
class GameObject;
}

namespace game {

class CurrencyFlight : public engine::Behaviour {
    HUSHRUN_TYPE(CurrencyFlight, engine::Behaviour)

public:
    static constexpr int POOL_SIZE = 10;

    // Length of the middle point's offsets, in world units per design unit (see above).
    float curveScale = 1;

    // Run-time: the pool (children of this object, inactive until launched).
    std::vector<engine::Ref<engine::GameObject>> currencyPool;
    // start, middle, end.
    std::vector<engine::Vector3> points;
    // Speed factor of the current flight.
    float kSpeed = 1;
    // Objects launched so far; the pool is used in rotation.
    int i0 = 0;

    CurrencyFlight();

    static void Describe(engine::ClassBuilder<CurrencyFlight>& b);

protected:
    // The flight's shape, per adder.
    struct Shape {
        float sideMin, sideMax;  // the middle point's x offset range, design units
        float depth;             // the middle point's z offset toward -z, design units
        int spinMin, spinMax;    // whole degrees about the local y axis, [min, max)
    };

    // Builds the pool from a template (once; logged and skipped without one).
    void BuildPool(const engine::GameObject* original);
    // Sets start and end (middle is worked out per object) and the speed.
    void SetPoints(const engine::Vector3& start, const engine::Vector3& end, float speed);
    // Launches min(count, 10) objects from `from`, 0.1 s apart.
    void Launch(int count, const engine::Vector3& from);

    virtual Shape FlightShape() const = 0;
    // One object reached the end.
    virtual void Arrived() = 0;

private:
    engine::Coroutine LaunchRoutine(int count, engine::Vector3 from);
    void LaunchOne(int k, const engine::Vector3& from);
    float UnitScale() const;

    std::vector<engine::Vector3> path_;
};

}  // namespace game
