// DDraw: the scene's debug-drawing service. Lines, arrows, points and directions stay visible for
// a chosen time and may follow scene nodes; ray casts do the real physics cast, draw what they
// found and hand back the engine's own result; numbers can be recorded as curves.
//
// Every drawing call files a DebugObject with the scene's DDraw instance; late in each frame the
// instance walks its objects from the last index down, drawing each once with the frame's step
// as line duration and dropping those whose time ran below 0 or whose followed node is gone.
// Existence times are counted on unscaled time, so drawings retire while the game is paused.
// Without an instance a filing is dropped (the ray casts still cast and answer).
//
// Forms: every drawing form takes an optional colour and existence time (colour first) or just
// an existence time. Ray casts take a fixed head (origin, direction or end, hit record, distance,
// layer mask) followed by one of the short tails: nothing, colorHit, existTime, colorHit and
// existTime, colorHit and colorMiss, colorHit, colorMiss and existTime (in the P families
// colorPoint stands for colorHit and (colorPoint, colorHit) for (colorHit, colorMiss)). Short
// forms without a layer mask are the direction shape. As with any overload set on int and float,
// a whole-number literal as maxDistance right after the hit record selects the end-point form
// with that number as layer mask: write maxDistance as a float.
//
// Choices made here:
// - With (colorHit, colorMiss) the part after a hit uses colorMiss exactly as given.
// - In the P families (colorPoint, colorHit) derives miss and after-hit from colorHit like the
//   colorHit-only tail.
// - An end-point cast whose end equals its origin casts with a zero direction (hits nothing) and
//   draws a zero-length miss.
// - ControlNumber with an index more than one past the last curve records nothing.
// - A number curve keeps its latest 1024 keys (the oldest gives way), room for them taken when
//   the curve is made: the guidance arrow records every frame for as long as a level lasts.
// - Filed objects come from a pool owned by the instance and the object list grows in place, so
//   steady drawing allocates nothing; the list's contents and order are as if every filing used
//   AddOrPopulate and every removal RemoveAt. Filing is O(1) (the empty slots are always the
//   list's tail) and a pass removes its objects in one sweep, so a frame costs O(objects).
#pragma once

#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/core/animation_curve.h"
#include "engine/core/class_description.h"
#include "engine/core/color.h"
#include "engine/core/layers.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics2d.h"
#include "kitbag/runtime/singleton_mono.h"

namespace kitbag {

namespace ddraw_detail {
template <class T>
constexpr bool kIsColor = std::is_same_v<std::remove_cvref_t<T>, engine::Color>;
template <class T>
constexpr bool kIsTime =
    std::is_arithmetic_v<std::remove_cvref_t<T>> && !std::is_same_v<std::remove_cvref_t<T>, bool>;

// The short tails a ray cast accepts after its head.
template <class... A>
constexpr bool IsRayTail() {
    constexpr size_t n = sizeof...(A);
    constexpr bool c[] = {kIsColor<A>..., false};
    constexpr bool t[] = {kIsTime<A>..., false};
    if constexpr (n == 0) return true;
    if constexpr (n == 1) return c[0] || t[0];
    if constexpr (n == 2) return c[0] && (c[1] || t[1]);
    if constexpr (n == 3) return c[0] && c[1] && t[2];
    return false;
}
template <class... A>
concept RayTail = IsRayTail<A...>();
}  // namespace ddraw_detail

class DDraw : public SingletonMono<DDraw> {
    HUSHRUN_TYPE(DDraw, SingletonMono<DDraw>)

public:
    using Vector3 = engine::Vector3;
    using Vector2 = engine::Vector2;
    using Color = engine::Color;
    using Transform = engine::Transform;
    using RaycastHit = engine::RaycastHit;
    using RaycastHit2D = engine::RaycastHit2D;

    // One drawn shape.
    class DebugObject {
    public:
        enum class DType : int { Point = 0, Line = 1, Arrow = 2, Direction = 3 };

        DType type = DType::Line;
        Color color = Color(1, 1, 1, 1);
        // The start: fromPos in from's local space when localFrom, else a world point.
        engine::Ref<Transform> from;
        bool localFrom = false;
        Vector3 fromPos;
        // The end, the same way; for a Direction a unit direction turned by to's rotation.
        engine::Ref<Transform> to;
        bool localTo = false;
        Vector3 toPos;
        float timeLeft = -1;

        // Draws once with line duration d; false when the object is done (time run out or a
        // followed node gone).
        bool Update(float d);
    };

    // The numbers recorded for one component, one curve per number index.
    struct NumberCurves {
        engine::Ref<engine::Component> mono;
        std::vector<engine::AnimationCurve> curves;
    };

    // Class-wide settings.
    static inline Color defaultColorLine = Color(1, 1, 1, 1);
    static inline Color defaultColorPoint = Color(1, 0, 1, 1);
    static inline Color defaultColorArrow = Color(1, 0.92f, 0.016f, 1);
    static inline Color defaultColorDirection = Color(0, 1, 0, 1);
    static inline Color defaultColorRaycast = Color(0, 1, 1, 1);
    static inline Color defaultColorRaycastMiss = Color(1, 0, 0, 1);
    static inline Color defaultColorRaycastAfterHit = Color(1, 0, 0, 0.05f);
    static inline float dtRedux = 0.95f;
    static inline float pointSize = 0.2f;
    static inline float arrowLength = 1;
    static inline float arrowCavity = 0.8f;
    static inline float arrowHeight = 0.3f;
    static inline float directionLength = 2;
    static inline float directionArrowLength = 1;
    static inline float directionArrowCavity = 0.8f;

    // Filed shapes; null entries are empty slots. The objects belong to this instance's pool.
    std::vector<DebugObject*> objects;
    std::vector<std::optional<NumberCurves>> curves;

    // Nothing per instance is authored: the settings above are class-wide.
    static void Describe(engine::ClassBuilder<DDraw>& b) { (void)b; }

    void LateUpdate() override;

    // The existence time of a one-frame drawing.
    static float OneFrame() { return dtRedux * engine::Time::unscaledDeltaTime; }

    // ---- Core ----
    // Files a shape; a given from/to makes that end follow its node.
    static void DrawSomething(DebugObject::DType dtype, Transform* from, const Vector3& fromPos,
                              Transform* to, const Vector3& toPos, const Color& color,
                              float existTime);
    // Appends number to the curve `index` of mono's entry (its latest 1024 keys are kept).
    static void ControlNumber(engine::Component* mono, float number, int index = 0,
                              bool timeSinceStartup = false);
    // Index in curves of mono's entry, or -1.
    static int GetNumberCurveID(const engine::Component* mono);

    // ---- Lines and arrows: (start, end) with a start or end a point, a node, or node + local
    // point ----
#define KITBAG_DDRAW_ENDS(Name, DT, DefColor)                                                  \
    static void Name(const Vector3& a, const Vector3& b, const Color& color = DefColor,        \
                     float existTime = OneFrame()) {                                           \
        DrawSomething(DT, nullptr, a, nullptr, b, color, existTime);                           \
    }                                                                                          \
    static void Name(const Vector3& a, const Vector3& b, float existTime) {                    \
        Name(a, b, DefColor, existTime);                                                       \
    }                                                                                          \
    static void Name(Transform* a, const Vector3& b, const Color& color = DefColor,            \
                     float existTime = OneFrame()) {                                           \
        DrawSomething(DT, a, Vector3::zero, nullptr, b, color, existTime);                     \
    }                                                                                          \
    static void Name(Transform* a, const Vector3& b, float existTime) {                        \
        Name(a, b, DefColor, existTime);                                                       \
    }                                                                                          \
    static void Name(const Vector3& a, Transform* b, const Color& color = DefColor,            \
                     float existTime = OneFrame()) {                                           \
        DrawSomething(DT, nullptr, a, b, Vector3::zero, color, existTime);                     \
    }                                                                                          \
    static void Name(const Vector3& a, Transform* b, float existTime) {                        \
        Name(a, b, DefColor, existTime);                                                       \
    }                                                                                          \
    static void Name(Transform* a, Transform* b, const Color& color = DefColor,                \
                     float existTime = OneFrame()) {                                           \
        DrawSomething(DT, a, Vector3::zero, b, Vector3::zero, color, existTime);               \
    }                                                                                          \
    static void Name(Transform* a, Transform* b, float existTime) {                            \
        Name(a, b, DefColor, existTime);                                                       \
    }                                                                                          \
    static void Name(Transform* a, Transform* b, const Vector3& bLocal,                        \
                     const Color& color = DefColor, float existTime = OneFrame()) {            \
        DrawSomething(DT, a, Vector3::zero, b, bLocal, color, existTime);                      \
    }                                                                                          \
    static void Name(Transform* a, Transform* b, const Vector3& bLocal, float existTime) {     \
        Name(a, b, bLocal, DefColor, existTime);                                               \
    }                                                                                          \
    static void Name(Transform* a, const Vector3& aLocal, const Vector3& b,                    \
                     const Color& color = DefColor, float existTime = OneFrame()) {            \
        DrawSomething(DT, a, aLocal, nullptr, b, color, existTime);                            \
    }                                                                                          \
    static void Name(Transform* a, const Vector3& aLocal, const Vector3& b, float existTime) { \
        Name(a, aLocal, b, DefColor, existTime);                                               \
    }                                                                                          \
    static void Name(Transform* a, const Vector3& aLocal, Transform* b, const Vector3& bLocal, \
                     const Color& color = DefColor, float existTime = OneFrame()) {            \
        DrawSomething(DT, a, aLocal, b, bLocal, color, existTime);                             \
    }                                                                                          \
    static void Name(Transform* a, const Vector3& aLocal, Transform* b, const Vector3& bLocal, \
                     float existTime) {                                                        \
        Name(a, aLocal, b, bLocal, DefColor, existTime);                                       \
    }

    KITBAG_DDRAW_ENDS(DrawLine, DebugObject::DType::Line, defaultColorLine)
    KITBAG_DDRAW_ENDS(DrawArrow, DebugObject::DType::Arrow, defaultColorArrow)
#undef KITBAG_DDRAW_ENDS

    // ---- Points ----
    static void DrawPoint(const Vector3& p, const Color& color = defaultColorPoint,
                          float existTime = OneFrame()) {
        DrawSomething(DebugObject::DType::Point, nullptr, p, nullptr, Vector3::zero, color,
                      existTime);
    }
    static void DrawPoint(const Vector3& p, float existTime) {
        DrawPoint(p, defaultColorPoint, existTime);
    }
    static void DrawPoint(Transform* node, const Color& color = defaultColorPoint,
                          float existTime = OneFrame()) {
        DrawPoint(node, Vector3::zero, color, existTime);
    }
    static void DrawPoint(Transform* node, float existTime) {
        DrawPoint(node, defaultColorPoint, existTime);
    }
    static void DrawPoint(Transform* node, const Vector3& local,
                          const Color& color = defaultColorPoint, float existTime = OneFrame()) {
        DrawSomething(DebugObject::DType::Point, node, local, nullptr, Vector3::zero, color,
                      existTime);
    }
    static void DrawPoint(Transform* node, const Vector3& local, float existTime) {
        DrawPoint(node, local, defaultColorPoint, existTime);
    }

    // ---- Directions: the normalised direction from a start; node forms turn it with the node ----
    static void DrawDirection(const Vector3& direction, const Vector3& start,
                              const Color& color = defaultColorDirection,
                              float existTime = OneFrame()) {
        DrawSomething(DebugObject::DType::Direction, nullptr, start, nullptr,
                      direction.normalized(), color, existTime);
    }
    static void DrawDirection(const Vector3& direction, const Vector3& start, float existTime) {
        DrawDirection(direction, start, defaultColorDirection, existTime);
    }
    static void DrawDirection(const Vector3& direction, Transform* node,
                              const Color& color = defaultColorDirection,
                              float existTime = OneFrame()) {
        DrawDirection(direction, node, Vector3::zero, true, color, existTime);
    }
    static void DrawDirection(const Vector3& direction, Transform* node, float existTime) {
        DrawDirection(direction, node, Vector3::zero, true, defaultColorDirection, existTime);
    }
    static void DrawDirection(const Vector3& direction, Transform* node, const Vector3& shift,
                              const Color& color = defaultColorDirection,
                              float existTime = OneFrame()) {
        DrawDirection(direction, node, shift, true, color, existTime);
    }
    static void DrawDirection(const Vector3& direction, Transform* node, const Vector3& shift,
                              float existTime) {
        DrawDirection(direction, node, shift, true, defaultColorDirection, existTime);
    }
    // The start is node's origin plus shift in its local space; the direction turns with the
    // node only when local.
    static void DrawDirection(const Vector3& direction, Transform* node, const Vector3& shift,
                              bool local, const Color& color = defaultColorDirection,
                              float existTime = OneFrame()) {
        DrawSomething(DebugObject::DType::Direction, node, shift, local ? node : nullptr,
                      direction.normalized(), color, existTime);
    }

    // ---- Ray casts: full forms ----
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo,
                        float maxDistance, int layerMask, const Color& colorMiss,
                        const Color& colorHit, const Color& colorAfterHit, const Color& pointColor,
                        float existTime, bool addHitPoint);
    static bool Raycast(const Vector3& origin, const Vector3& end, RaycastHit& hitInfo,
                        int layerMask, const Color& colorMiss, const Color& colorHit,
                        const Color& colorAfterHit, const Color& pointColor, float existTime,
                        bool addHitPoint);
    // The cast alone, drawn in the default colours for one frame.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                        int layerMask);

    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance, int layerMask,
                                              const Color& colorMiss, const Color& colorHit,
                                              const Color& colorAfterHit, const Color& pointColor,
                                              float existTime, bool addHitPoint);
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& end,
                                              int layerMask, const Color& colorMiss,
                                              const Color& colorHit, const Color& colorAfterHit,
                                              const Color& pointColor, float existTime,
                                              bool addHitPoint);

    static RaycastHit2D Raycast2D(const Vector2& origin, const Vector2& direction,
                                  float maxDistance, int layerMask, const Color& colorMiss,
                                  const Color& colorHit, const Color& colorAfterHit,
                                  const Color& pointColor, float existTime, bool addHitPoint);
    static RaycastHit2D Raycast2D(const Vector2& origin, const Vector2& end, int layerMask,
                                  const Color& colorMiss, const Color& colorHit,
                                  const Color& colorAfterHit, const Color& pointColor,
                                  float existTime, bool addHitPoint);

    static std::vector<RaycastHit2D> RaycastAll2D(const Vector2& origin, const Vector2& direction,
                                                  float maxDistance, int layerMask,
                                                  const Color& colorMiss, const Color& colorHit,
                                                  const Color& colorAfterHit,
                                                  const Color& pointColor, float existTime,
                                                  bool addHitPoint);
    static std::vector<RaycastHit2D> RaycastAll2D(const Vector2& origin, const Vector2& end,
                                                  int layerMask, const Color& colorMiss,
                                                  const Color& colorHit, const Color& colorAfterHit,
                                                  const Color& pointColor, float existTime,
                                                  bool addHitPoint);

    // The colours, time and hit-point flag a short tail stands for.
    struct RayLook {
        Color miss, hit, after, point;
        float time;
        bool addHitPoint;
    };
    template <bool P, class... A>
    static RayLook MakeLook(const A&... tail);

    // ---- Ray casts: short forms (direction with mask, end point with mask, direction without
    // mask), each with the tails listed at the top ----
#define KITBAG_DDRAW_RAY_SHORT(Ret, Name, P, Hit, HitArg)                                   \
    template <class... A>                                                                   \
    requires ddraw_detail::RayTail<A...>                                                    \
    static Ret Name(const Vector3& origin, const Vector3& direction Hit, float maxDistance, \
                    int layerMask, const A&... tail) {                                      \
        RayLook l = MakeLook<P>(tail...);                                                   \
        return Name##Full(origin, direction HitArg, maxDistance, layerMask, l);             \
    }                                                                                       \
    template <class... A>                                                                   \
    requires ddraw_detail::RayTail<A...>                                                    \
    static Ret Name(const Vector3& origin, const Vector3& end Hit, int layerMask,           \
                    const A&... tail) {                                                     \
        RayLook l = MakeLook<P>(tail...);                                                   \
        float length = 0;                                                                   \
        Vector3 direction = ToEnd(origin, end, length);                                     \
        return Name##Full(origin, direction HitArg, length, layerMask, l);                  \
    }                                                                                       \
    template <class... A>                                                                   \
    requires ddraw_detail::RayTail<A...>                                                    \
    static Ret Name(const Vector3& origin, const Vector3& direction Hit, float maxDistance, \
                    const A&... tail) {                                                     \
        RayLook l = MakeLook<P>(tail...);                                                   \
        return Name##Full(origin, direction HitArg, maxDistance,                            \
                          engine::LayerMask::kDefaultRaycastLayers, l);                     \
    }

#define KITBAG_DDRAW_COMMA ,
    KITBAG_DDRAW_RAY_SHORT(bool, Raycast, false, KITBAG_DDRAW_COMMA RaycastHit& hitInfo,
                           KITBAG_DDRAW_COMMA hitInfo)
    KITBAG_DDRAW_RAY_SHORT(bool, RaycastP, true, KITBAG_DDRAW_COMMA RaycastHit& hitInfo,
                           KITBAG_DDRAW_COMMA hitInfo)
    KITBAG_DDRAW_RAY_SHORT(std::vector<RaycastHit>, RaycastAll, false, , )
    KITBAG_DDRAW_RAY_SHORT(std::vector<RaycastHit>, RaycastAllP, true, , )
    KITBAG_DDRAW_RAY_SHORT(RaycastHit2D, Raycast2D, false, , )
    KITBAG_DDRAW_RAY_SHORT(RaycastHit2D, Raycast2DP, true, , )
    KITBAG_DDRAW_RAY_SHORT(std::vector<RaycastHit2D>, RaycastAll2D, false, , )
    KITBAG_DDRAW_RAY_SHORT(std::vector<RaycastHit2D>, RaycastAll2DP, true, , )
#undef KITBAG_DDRAW_COMMA
#undef KITBAG_DDRAW_RAY_SHORT

private:
    // A unit direction from origin towards end and their distance (zero for equal points).
    static Vector3 ToEnd(const Vector3& origin, const Vector3& end, float& length);

    static bool RaycastFull(const Vector3& o, const Vector3& d, RaycastHit& hit, float maxDistance,
                            int layerMask, const RayLook& l);
    static bool RaycastPFull(const Vector3& o, const Vector3& d, RaycastHit& hit, float maxDistance,
                             int layerMask, const RayLook& l) {
        return RaycastFull(o, d, hit, maxDistance, layerMask, l);
    }
    static std::vector<RaycastHit> RaycastAllFull(const Vector3& o, const Vector3& d,
                                                  float maxDistance, int layerMask,
                                                  const RayLook& l);
    static std::vector<RaycastHit> RaycastAllPFull(const Vector3& o, const Vector3& d,
                                                   float maxDistance, int layerMask,
                                                   const RayLook& l) {
        return RaycastAllFull(o, d, maxDistance, layerMask, l);
    }
    static RaycastHit2D Raycast2DFull(const Vector3& o, const Vector3& d, float maxDistance,
                                      int layerMask, const RayLook& l);
    static RaycastHit2D Raycast2DPFull(const Vector3& o, const Vector3& d, float maxDistance,
                                       int layerMask, const RayLook& l) {
        return Raycast2DFull(o, d, maxDistance, layerMask, l);
    }
    static std::vector<RaycastHit2D> RaycastAll2DFull(const Vector3& o, const Vector3& d,
                                                      float maxDistance, int layerMask,
                                                      const RayLook& l);
    static std::vector<RaycastHit2D> RaycastAll2DPFull(const Vector3& o, const Vector3& d,
                                                       float maxDistance, int layerMask,
                                                       const RayLook& l) {
        return RaycastAll2DFull(o, d, maxDistance, layerMask, l);
    }
    // The miss line, or the hit and after-hit lines for a hit at distance t.
    static void DrawRay(const Vector3& o, const Vector3& d, float maxDistance, bool hit, float t,
                        const RayLook& l);
    static void SetHitColor(RayLook& l, const Color& hit);

public:
    // Makes a pool of objects up front: the camera's half-second target point alone keeps some
    // thirty filed at once, and every ray cast adds its lines for a frame.
    DDraw();

private:
    DebugObject* TakeObject();
    void File(DebugObject* obj);

    // Every object ever made by this instance; free_ holds those not in `objects`.
    std::vector<std::unique_ptr<DebugObject>> pool_;
    std::vector<DebugObject*> free_;
    // Filed objects make up objects[0, filed_); the slots after them are empty.
    size_t filed_ = 0;
};

template <bool P, class... A>
DDraw::RayLook DDraw::MakeLook(const A&... tail) {
    RayLook l{defaultColorRaycastMiss, defaultColorRaycast, defaultColorRaycastAfterHit,
              defaultColorPoint,       OneFrame(),          P};
    constexpr size_t n = sizeof...(A);
    constexpr bool isColor[] = {ddraw_detail::kIsColor<A>..., false, false};
    constexpr bool isTime[] = {ddraw_detail::kIsTime<A>..., false};
    const auto args = std::forward_as_tuple(tail..., Color(), Color());
    if constexpr (isColor[0] && isColor[1]) {
        if constexpr (P) {
            l.point = std::get<0>(args);
            SetHitColor(l, std::get<1>(args));
        } else {
            l.hit = std::get<0>(args);
            l.miss = std::get<1>(args);
            l.after = std::get<1>(args);
        }
    } else if constexpr (isColor[0]) {
        if constexpr (P)
            l.point = std::get<0>(args);
        else
            SetHitColor(l, std::get<0>(args));
    }
    constexpr size_t last = n > 0 ? n - 1 : 0;
    if constexpr (n > 0 && isTime[last]) l.time = static_cast<float>(std::get<last>(args));
    return l;
}

}  // namespace kitbag
