// CurrencyFlight: the pool and the flights of the currency adders.
#include "game/economy/currency_flight.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/instantiate.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "kitbag/utils/d_log.h"

namespace game {

// Sends pooled objects along a curved path from a start to an end point and tells the derived
// adder about each arrival. BuildPool must run first, since Launch does nothing on an empty pool,
// and SetPoints must set the ends and speed that LaunchOne reads. Launch starts a coroutine that
// takes pool objects in rotation, and a finished object is deactivated and left for reuse.
HUSHRUN_REGISTER_TYPE(CurrencyFlight)

void CurrencyFlight::Describe(engine::ClassBuilder<CurrencyFlight>& b) {
    b.Field("curveScale", &CurrencyFlight::curveScale);
}

CurrencyFlight::CurrencyFlight() : points(3), path_(3) {}

void CurrencyFlight::BuildPool(const engine::GameObject* original) {
    if (!currencyPool.empty()) return;
    if (!original) {
        kitbag::DLog::Error("no flying object to build the pool from", this);
        return;
    }
    currencyPool.reserve(POOL_SIZE);
    for (int i = 0; i < POOL_SIZE; ++i) {
        engine::GameObject* copy = engine::Instantiate(original, transform());
        copy->SetActive(false);
        currencyPool.push_back(copy);
    }
}

void CurrencyFlight::SetPoints(const engine::Vector3& start, const engine::Vector3& end,
                               float speed) {
    points[0] = start;
    points[2] = end;
    // A zero or negative speed becomes 1, because LaunchOne divides by it: speed 3 gives a 0.5 s
    // flight, speed 1 gives 1.5 s.
    kSpeed = speed > 0 ? speed : 1;
}

void CurrencyFlight::Launch(int count, const engine::Vector3& from) {
    if (count <= 0 || currencyPool.empty()) return;
    StartCoroutine(LaunchRoutine(count, from));
}

engine::Coroutine CurrencyFlight::LaunchRoutine(int count, engine::Vector3 from) {
    // The cap keeps one launch from using the same pool object twice.
    const int n = std::min(count, POOL_SIZE);
    for (int i = 0; i < n; ++i) {
        // The index wraps round the pool: with i0 at 7, a launch of five uses slots 7, 8, 9, 0 and
        // 1.
        LaunchOne((i + i0) % POOL_SIZE, from);
        co_await engine::WaitForSeconds(0.1f);
    }
    i0 += n;
}

// Walks up the parents to the root canvas and multiplies curveScale by its scale factor. Without a
// root canvas above, curveScale is returned alone.
float CurrencyFlight::UnitScale() const {
    float s = curveScale;
    for (engine::Transform* t = transform(); t; t = t->parent()) {
        if (auto* canvas = t->gameObject()->GetComponent<engine::Canvas>();
            canvas && canvas->isRootCanvas()) {
            s *= canvas->scaleFactor();
            break;
        }
    }
    return s;
}

void CurrencyFlight::LaunchOne(int k, const engine::Vector3& from) {
    engine::GameObject* go = currencyPool[k].Get();
    if (!go) return;
    const Shape shape = FlightShape();
    const float unit = UnitScale();
    // The middle point lies 30% of the way along, then shifts by a random sideways amount, so
    // flights between the same ends differ.
    engine::Vector3 middle = points[0] + (points[2] - points[0]) * 0.3f;
    middle.x += engine::Random::Range(shape.sideMin, shape.sideMax) * unit;
    middle.z -= shape.depth * unit;
    points[1] = middle;

    engine::Transform* t = go->transform();
    // A reused object's earlier flight ends here, unreported.
    engine::Tweens::Kill(t);
    const float duration = 1.5f / kSpeed;
    const int spin = engine::Random::Range(shape.spinMin, shape.spinMax);
    engine::Tweens::LocalRotate(t, {0, static_cast<float>(spin), 0}, duration,
                                engine::RotateMode::LocalAxisAdd)
        .SetEase(engine::Ease::InSine);
    t->SetPosition(from);
    go->SetActive(true);
    std::copy(points.begin(), points.end(), path_.begin());
    // The callback checks this reference again on arrival, since the object may be gone by then.
    engine::Ref<engine::GameObject> ref = go;
    engine::Tweens::Path(t, path_, duration, 10)
        .SetEase(engine::Ease::InQuad)
        .OnComplete([this, ref] {
            Arrived();
            if (engine::GameObject* g = ref.Get()) g->SetActive(false);
        });
}

}  // namespace game
