// MoveArrow: the first level's guide, placed at a hiding spot. Phase 0 points at the spot (a
// bobbing arrow, two expanding rings); once the character hides there, phase 1 points at a guard
// (a second arrow, a turning ring) and makes it turn its back; once that guard is dead the guide
// is done (-1). Each phase shows its own hint text.
#pragma once

#include <vector>

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/vector3.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"

namespace game {

class Enemy;

class MoveArrow : public engine::Behaviour {
    HUSHRUN_TYPE(MoveArrow, engine::Behaviour)

public:
    float moveCirclePeriod = 1;  // seconds
    float moveCircleAlpha0 = 1;  // start opacity of a ring
    float moveCircleSc0 = 1;     // start scale of a ring
    float moveCircleSc1 = 2;     // end scale of a ring
    float arrowFreq = 1;         // radians per second of the bobbing
    float arrowAmpl = 0;         // units of the bobbing
    engine::Ref<engine::SpriteRenderer> moveCircle1;
    engine::Ref<engine::SpriteRenderer> moveCircle2;
    engine::Ref<engine::Renderer> moveArrowMesh;
    std::vector<engine::Ref<engine::GameObject>> phasePhrase;  // one hint per phase
    engine::Ref<Enemy> enemy;
    engine::Ref<engine::GameObject> enemyCircle;
    engine::Ref<engine::GameObject> enemyArrow;
    engine::Ref<engine::Renderer> enemyArrowMesh;
    float enemyCircleFreq = 0;  // degrees per second of the ring's turn

    engine::Vector3 moveArrowMeshPos0;
    engine::Vector3 enemyArrowMeshPos0;
    int phase = 0;

    void Start() override;
    void Update() override;

    static void Describe(engine::ClassBuilder<MoveArrow>& b);

private:
    void SwitchPhase(int n);
    void ShowSpot(bool show);
    void ShowEnemyMarker(bool show);
    // Sets a ring for time t and returns its growth 0..1.
    float AnimateRing(engine::SpriteRenderer* ring, float t);
};

}  // namespace game
