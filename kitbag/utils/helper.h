// Helper: stateless angle, rotation, hierarchy-walking, debug-point and one-shot sound helpers
// (angles in degrees).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/core/color.h"
#include "engine/core/quaternion.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"
#include "engine/core/vector2.h"
#include "kitbag/utils/vector2z.h"

namespace kitbag {

class Helper {
public:
    // Receives a scene node and a float.
    using void_transformfloat = std::function<void(engine::Transform* T, float f_info)>;
    using TransformAction = std::function<void(engine::Transform*)>;

    // A random value minus 0.5 (global generator).
    static float crnd();
    // (crnd(), crnd()) normalised; zero in the unlikely case both are zero.
    static engine::Vector2 rndVec();

    // (cos ang, sin ang) times scale.
    static engine::Vector2 AngleVec(float ang, float scale = 1.0f);
    // v turned counter-clockwise by ang.
    static engine::Vector2 RotateVector(const engine::Vector2& v, float ang);
    // (-v.y, v.x)
    static engine::Vector2 Ortho(const engine::Vector2& v);
    // a.x b.y - a.y b.x
    static float Cross(const engine::Vector2& a, const engine::Vector2& b);
    // About z by the angle of v (atan2(v.y, v.x)) plus shift.
    static engine::Quaternion RotateTo(const engine::Vector2& v, float shift = 0.0f);
    // About y by (the angle atan2(v.z, v.x) plus shift) times k.
    static engine::Quaternion RotateTo(const Vector2z& v, float shift = 0.0f, float k = 1.0f);
    static engine::Quaternion EulerZ(float z);
    // One turning step of at most delta from ang towards tar, the shorter way round. ang is
    // brought into [0, 360] once first; the result is not wrapped again.
    static void RotToTar(float& ang, float tar, float delta);
    // Stretches a line object from start to end: placed at the midpoint (world position when
    // global, else local), world rotation RotateTo(end - start), local scale
    // (length, lineWidth, 1).
    static void UpdateLine(engine::Transform* line, const engine::Vector2& start,
                           const engine::Vector2& end, float lineWidth, bool global);

    // The engine's debug line from pos 100 units along the world's forward (z) / up (y) axis,
    // shown for `time` seconds.
    static void DrawPointZ(const engine::Vector3& pos, const engine::Color& c, float time = 0.0f);
    static void DrawPointY(const engine::Vector3& pos, const engine::Color& c, float time = 0.0f);
    // Plays AC once on a new object "snd" under the object named "MainCamera" (at its local
    // origin), destroyed 0.1 s after the clip ends. Without such a camera the sound object stays
    // at the scene root and a warning says so. Returns the sound object.
    static engine::GameObject* PlaySound(const engine::AudioClipPtr& AC, float Volume);
    // Stops the audio source on GO (nothing when it has none).
    static void StopSound(engine::GameObject* GO);

    // action on each direct child, in order.
    static void RunActionToChildren(engine::Transform* parent, const TransformAction& action);
    // action on every descendant, depth first: each child, then that child's subtree.
    static void RunActionToAllChildren(engine::Transform* parent, const TransformAction& action);
    // The same walk as RunActionToAllChildren, with func(child, f).
    static void DoFunctionForAllChilds(engine::Transform* T, float f,
                                       const void_transformfloat& func);
    // action on each ancestor from the direct parent up to the root (not on startPoint).
    static void RunActionToAllParents(engine::Transform* startPoint, const TransformAction& action);
    // True when parent is child itself or one of its ancestors.
    static bool isDirectParent(const engine::Transform* parent, const engine::Transform* child);
    // parentPath = path up to its last "/", exclusive ("" when there is none); returns the
    // active node found under parentPath (see FindByPath), or null.
    static engine::Transform* GetParent(const std::string& path, std::string& parentPath);
    // The active node under a path of names: "/A/B" or "A/B" starts at a root object named A;
    // a single name is looked for anywhere, as GameObject::Find does. Null when absent.
    static engine::Transform* FindByPath(std::string_view path);

    // True when t is named typeName or one of its bases is (see _isThereParent).
    static bool isThereInheritance(const engine::TypeInfo& t, std::string_view typeName);
    // Walks the bases of t: false at a base whose name contains "System.", true at one named
    // typeName, false when there is no further base or once deepness has passed 5 (seven bases
    // at most, counting from 0).
    static bool _isThereParent(const engine::TypeInfo& t, std::string_view typeName, int deepness);
};

}  // namespace kitbag
