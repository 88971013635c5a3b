// Enemy's description.
#include "game/enemies/enemy.h"

namespace game {

void Enemy::Describe(engine::ClassBuilder<Enemy>& b) {
    b.Field("hitBone", &Enemy::hitBone);
}

HUSHRUN_REGISTER_TYPE(Enemy)

}  // namespace game
