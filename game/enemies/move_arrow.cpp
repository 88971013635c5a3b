// MoveArrow: phases, the spot's rings and arrow, and the guard's marker.
#include "game/enemies/move_arrow.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/mathf.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/enemies/enemy.h"
#include "game/flow/game_controller.h"
#include "game/player/character.h"
#include "kitbag/utils/d_draw.h"

namespace game {

using engine::Vector3;

// Runs a small state machine held in phase, which goes 0, 1, then -1. Start records where both
// arrows rest, hides everything and enters phase 0. Update animates the current phase and tests
// whether it is over, and SwitchPhase swaps the visible objects. The rest positions must be
// recorded before the first Update, because the bobbing is added to them.
void MoveArrow::Start() {
    if (moveArrowMesh) moveArrowMeshPos0 = moveArrowMesh->transform()->localPosition();
    if (enemyArrowMesh) enemyArrowMeshPos0 = enemyArrowMesh->transform()->localPosition();
    // Everything starts hidden: only the phase being entered is shown.
    phase = -1;
    for (auto& p : phasePhrase)
        if (p) p->SetActive(false);
    ShowSpot(false);
    ShowEnemyMarker(false);
    SwitchPhase(0);
}

// Hides what belongs to the old phase, then shows what belongs to the new one, so phase must keep
// its old value until the last line. -1 means no phase, both before the first and after the last.
// A phase without an entry in phasePhrase just has no hint.
void MoveArrow::SwitchPhase(int n) {
    if (phase != -1 && phase >= 0 && phase < static_cast<int>(phasePhrase.size()) &&
        phasePhrase[phase])
        phasePhrase[phase]->SetActive(false);
    if (n != -1 && n >= 0 && n < static_cast<int>(phasePhrase.size()) && phasePhrase[n])
        phasePhrase[n]->SetActive(true);
    if (phase == 0) ShowSpot(false);
    if (n == 0) ShowSpot(true);
    if (phase == 1) ShowEnemyMarker(false);
    if (n == 1) {
        ShowEnemyMarker(true);
        // Asked once on entering the phase, not every frame.
        if (enemy) enemy->ForceRotate();
    }
    phase = n;
}

void MoveArrow::ShowSpot(bool show) {
    if (moveArrowMesh) moveArrowMesh->gameObject()->SetActive(show);
    if (moveCircle1) moveCircle1->gameObject()->SetActive(show);
    if (moveCircle2) moveCircle2->gameObject()->SetActive(show);
}

void MoveArrow::ShowEnemyMarker(bool show) {
    if (enemyArrowMesh) enemyArrowMesh->gameObject()->SetActive(show);
    if (enemyCircle) enemyCircle->SetActive(show);
}

float MoveArrow::AnimateRing(engine::SpriteRenderer* ring, float t) {
    // A period of zero or less would break the division below, so the ring is left as it is.
    if (moveCirclePeriod <= 0) return 0;
    // The ring grows during the first half of the period and rests at 1, fully transparent, for
    // the second half. With a period of 2, t = 0.5 gives 0.5, and t = 1.5 gives 1.5, cut to 1.
    const float p = std::min(1.0f, std::fmod(t, moveCirclePeriod) / moveCirclePeriod * 2);
    if (!ring) return p;
    ring->color.a = engine::Mathf::Lerp(moveCircleAlpha0, 0, p);
    const float s = engine::Mathf::Lerp(moveCircleSc0, moveCircleSc1, p);
    ring->transform()->SetLocalScale({s, s, s});
    return p;
}

void MoveArrow::Update() {
    const float t = engine::Time::timeSinceLevelLoad;
    if (phase == 0) {
        const float p1 = AnimateRing(moveCircle1.Get(), t);
        // Runs 0.3 of a period ahead of the first ring, so the two do not grow in step.
        const float p2 = AnimateRing(moveCircle2.Get(), t + 0.3f * moveCirclePeriod);
        kitbag::DDraw::ControlNumber(this, p1, 0);
        kitbag::DDraw::ControlNumber(this, p2, 1);
        // Set from the rest position each frame and not added to the current one, so the arrow
        // cannot drift.
        if (moveArrowMesh)
            moveArrowMesh->transform()->SetLocalPosition(
                moveArrowMeshPos0 + Vector3::up * std::cos(t * arrowFreq) * arrowAmpl);
        GameController* gc = GameController::instance().Get();
        Character* player = gc ? gc->player.Get() : nullptr;
        // Being close is not enough: the character must be within one unit of this object,
        // measured in 3D, and in the Hiding state.
        if (player &&
            Vector3::Distance(player->transform()->position(), transform()->position()) < 1 &&
            player->CurrentState() == Character::MyState::Hiding)
            SwitchPhase(1);
    } else if (phase == 1) {
        const float dt = engine::Time::deltaTime;
        if (enemyCircle) {
            Vector3 e = enemyCircle->transform()->eulerAngles();
            e.y += enemyCircleFreq * dt;
            enemyCircle->transform()->SetEulerAngles(e);
        }
        // Copied each frame so that the marker keeps up if the guard moves.
        if (enemyArrow && enemy)
            enemyArrow->transform()->SetPosition(enemy->transform()->position());
        if (enemyArrowMesh)
            enemyArrowMesh->transform()->SetLocalPosition(
                enemyArrowMeshPos0 + Vector3::up * std::cos(t * arrowFreq) * arrowAmpl);
        // A guard that was never set or no longer exists counts as dead, so the guide ends instead
        // of pointing at nothing.
        if (!enemy || !enemy->enabled()) SwitchPhase(-1);
    }
}

void MoveArrow::Describe(engine::ClassBuilder<MoveArrow>& b) {
    b.Field("moveCirclePeriod", &MoveArrow::moveCirclePeriod)
        .Field("moveCircleAlpha0", &MoveArrow::moveCircleAlpha0)
        .Field("moveCircleSc0", &MoveArrow::moveCircleSc0)
        .Field("moveCircleSc1", &MoveArrow::moveCircleSc1)
        .Field("arrowFreq", &MoveArrow::arrowFreq)
        .Field("arrowAmpl", &MoveArrow::arrowAmpl)
        .Field("moveCircle1", &MoveArrow::moveCircle1)
        .Field("moveCircle2", &MoveArrow::moveCircle2)
        .Field("moveArrowMesh", &MoveArrow::moveArrowMesh)
        .Field("phasePhrase", &MoveArrow::phasePhrase)
        .Field("enemy", &MoveArrow::enemy)
        .Field("enemyCircle", &MoveArrow::enemyCircle)
        .Field("enemyArrow", &MoveArrow::enemyArrow)
        .Field("enemyArrowMesh", &MoveArrow::enemyArrowMesh)
        .Field("enemyCircleFreq", &MoveArrow::enemyCircleFreq);
}

HUSHRUN_REGISTER_TYPE(MoveArrow)

}  // namespace game
