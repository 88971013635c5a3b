// Helper: angles, rotations and hierarchy walks.
#include "kitbag/utils/helper.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/render/debug_draw.h"

namespace kitbag {

using engine::Quaternion;
using engine::Transform;
using engine::Vector2;

namespace {
// Single-precision conversions, the framework's own constants.
constexpr float DEG_TO_RAD = 0.017453292f;
constexpr float PI_F = 3.1415927f;

float RadToDeg(float r) {
    return r * 180.0f / PI_F;
}
}  // namespace

// The result lies in a band one unit wide centred on zero, so a generator value of 0.75 gives
// 0.25.
float Helper::crnd() {
    return engine::Random::value() - 0.5f;
}

Vector2 Helper::rndVec() {
    // Two named locals fix the order of the draws. Written as constructor arguments, the two calls
    // could run in either order and the same generator state could give x and y swapped.
    float x = crnd();
    float y = crnd();
    return Vector2(x, y).normalized();
}

Vector2 Helper::AngleVec(float ang, float scale) {
    float r = ang * DEG_TO_RAD;
    return Vector2(std::cos(r), std::sin(r)) * scale;
}

// Standard 2D rotation matrix, angle in degrees: (1, 0) turned by 90 gives about (0, 1).
Vector2 Helper::RotateVector(const Vector2& v, float ang) {
    float r = ang * DEG_TO_RAD;
    float c = std::cos(r);
    float s = std::sin(r);
    return {v.x * c - v.y * s, v.y * c + v.x * s};
}

// Equals RotateVector by 90 degrees, but exact and without trigonometry.
Vector2 Helper::Ortho(const Vector2& v) {
    return {-v.y, v.x};
}

// Positive when b lies counter-clockwise of a, negative when clockwise, zero when they are
// parallel or one is zero: (1, 0) with (0, 1) gives 1.
float Helper::Cross(const Vector2& a, const Vector2& b) {
    return a.x * b.y - a.y * b.x;
}

// A zero vector is accepted: atan2(0, 0) is 0, so the rotation is then shift alone.
Quaternion Helper::RotateTo(const Vector2& v, float shift) {
    return Quaternion::Euler(0.0f, 0.0f, RadToDeg(std::atan2(v.y, v.x)) + shift);
}

// k scales the shift as well as the angle. With x = 0, z = 1, shift 10 and k = -1 the result is
// (90 + 10) * -1 = -100 degrees.
Quaternion Helper::RotateTo(const Vector2z& v, float shift, float k) {
    return Quaternion::Euler(0.0f, (RadToDeg(std::atan2(v.z, v.x)) + shift) * k, 0.0f);
}

Quaternion Helper::EulerZ(float z) {
    return Quaternion::Euler(0.0f, 0.0f, z);
}

// ang is corrected by one turn at most and tar only when negative, so callers should keep both
// within a turn of that range. Crossing zero takes two calls: from 358 towards 2 with delta 5 the
// first leaves 363, the second wraps it to 3 and snaps to 2.
void Helper::RotToTar(float& ang, float tar, float delta) {
    if (ang < 0.0f) ang += 360.0f;
    if (ang > 360.0f) ang -= 360.0f;
    float t = tar < 0.0f ? tar + 360.0f : tar;
    if (std::fabs(ang - t) < delta) {
        ang = t;
        return;
    }
    float dir = ang < t ? 1.0f : -1.0f;
    // More than half a turn apart means the way through zero is shorter, so the direction flips:
    // from 350 to 10 the gap is 340, and ang goes up, not down.
    if (std::fabs(t - ang) > 180.0f) dir = -dir;
    ang += dir * delta;
}

void Helper::UpdateLine(Transform* line, const Vector2& start, const Vector2& end, float lineWidth,
                        bool global) {
    if (!line) return;
    engine::Vector3 mid = engine::Vector3((start + end) / 2.0f);
    if (global)
        line->SetPosition(mid);
    else
        line->SetLocalPosition(mid);
    Vector2 d = end - start;
    line->SetRotation(RotateTo(d));
    // The length goes on x because RotateTo aligns the local x axis with the line. This fits an
    // object one unit long and centred on its pivot: (0, 0) to (3, 4) gives midpoint (1.5, 2) and
    // length 5.
    line->SetLocalScale({d.magnitude(), lineWidth, 1.0f});
}

void Helper::DrawPointZ(const engine::Vector3& pos, const engine::Color& c, float time) {
    engine::Debug::DrawLine(pos, pos + engine::Vector3::forward * 100.0f, c, time);
}

void Helper::DrawPointY(const engine::Vector3& pos, const engine::Color& c, float time) {
    engine::Debug::DrawLine(pos, pos + engine::Vector3::up * 100.0f, c, time);
}

engine::GameObject* Helper::PlaySound(const engine::AudioClipPtr& AC, float Volume) {
    engine::GameObject* camera = engine::GameObject::Find("MainCamera");
    engine::GameObject* snd = engine::GameObject::Create("snd");
    // A null clip counts as zero length, so its object still goes after 0.1 s; a 2 s clip gives
    // 2.1 s.
    engine::Destroy(snd, (AC ? AC->length() : 0.0f) + 0.1f);
    auto* source = snd->AddComponent<engine::AudioSource>();
    source->clip = AC;
    source->Play();
    source->volume = Volume;
    if (camera) {
        snd->transform()->SetParent(camera->transform());
        snd->transform()->SetLocalPosition(engine::Vector3::zero);
    } else {
        engine::Log::Warning("Helper",
                             "PlaySound: no object named MainCamera; the sound stays "
                             "at the scene root");
    }
    return snd;
}

void Helper::StopSound(engine::GameObject* GO) {
    // PlaySound's objects are destroyed on a timer, so a caller may still hold the pointer
    // afterwards; existence is tested before the component is looked up.
    if (!engine::Exists(GO)) return;
    if (auto* source = GO->GetComponent<engine::AudioSource>()) source->Stop();
}

void Helper::RunActionToChildren(Transform* parent, const TransformAction& action) {
    if (!parent) return;
    // childCount is read again on each pass, so an action that detaches or reorders children can
    // make the index skip siblings.
    for (int i = 0; i < parent->childCount(); ++i) action(parent->GetChild(i));
}

void Helper::RunActionToAllChildren(Transform* parent, const TransformAction& action) {
    if (!parent) return;
    for (int i = 0; i < parent->childCount(); ++i) {
        Transform* child = parent->GetChild(i);
        action(child);
        // Descends after the action has run, so child must still be alive here, and children the
        // action added to it are visited too.
        RunActionToAllChildren(child, action);
    }
}

void Helper::DoFunctionForAllChilds(Transform* T, float f, const void_transformfloat& func) {
    RunActionToAllChildren(T, [&](Transform* child) { func(child, f); });
}

void Helper::RunActionToAllParents(Transform* startPoint, const TransformAction& action) {
    if (!startPoint) return;
    for (Transform* p = startPoint->parent(); p; p = p->parent()) action(p);
}

bool Helper::isDirectParent(const Transform* parent, const Transform* child) {
    if (!parent) return false;
    for (const Transform* t = child; t; t = t->parent())
        if (t == parent) return true;
    return false;
}

Transform* Helper::GetParent(const std::string& path, std::string& parentPath) {
    size_t slash = path.rfind('/');
    // "A/B/C" gives "A/B", and "/A/B" gives "/A", whose kept slash still restricts the search to
    // roots. "A" and "/A" both give "", for which FindByPath returns null.
    parentPath = slash == std::string::npos ? "" : path.substr(0, slash);
    return FindByPath(parentPath);
}

Transform* Helper::FindByPath(std::string_view path) {
    const bool rooted = !path.empty() && path.front() == '/';
    if (rooted) path.remove_prefix(1);
    if (path.empty()) return nullptr;
    size_t slash = path.find('/');
    // Only a bare name is searched anywhere; "/A" goes on to the loop and matches root objects
    // alone.
    if (slash == std::string_view::npos && !rooted) {
        engine::GameObject* go = engine::GameObject::Find(path);
        return go ? go->transform() : nullptr;
    }
    std::string_view rootName = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? "" : path.substr(slash + 1);
    for (engine::SceneData* s : engine::SceneManager::LoadedScenes()) {
        for (engine::GameObject* root : s->roots) {
            if (root->name != rootName || !root->activeInHierarchy()) continue;
            if (rest.empty()) return root->transform();
            Transform* found = root->transform()->Find(rest);
            // A missing or inactive match does not end the search, since another root of the same
            // name, in this scene or a later one, may hold an active one.
            if (found && found->gameObject()->activeInHierarchy()) return found;
        }
    }
    return nullptr;
}

bool Helper::isThereInheritance(const engine::TypeInfo& t, std::string_view typeName) {
    // t's own name is compared here because _isThereParent starts at the first base.
    return t.Name() == typeName || _isThereParent(t, typeName, 0);
}

bool Helper::_isThereParent(const engine::TypeInfo& t, std::string_view typeName, int deepness) {
    const engine::TypeInfo* base = t.Base();
    if (!base) return false;
    // Tested before the name comparison, so a typeName containing "System." can match t itself but
    // never a base.
    if (base->Name().find("System.") != std::string::npos) return false;
    if (base->Name() == typeName) return true;
    if (deepness > 5) return false;
    return _isThereParent(*base, typeName, deepness + 1);
}

}  // namespace kitbag
