// Image geometry: a simple quad, or the filled part of the rect (bar or radial sweep).
#include "engine/ui/image.h"

#include "engine/core/class_description.h"

#include <cmath>

#include "engine/ui/canvas_draw_list.h"
#include "engine/ui/internal/canvas_walk_internal.h"
#include "engine/ui/rect_transform.h"

namespace engine {

HUSHRUN_REGISTER_TYPE(Image)

void Image::Describe(ClassBuilder<Image>& b) {
    b.Enum<Type>({{"Simple", Type::Simple}, {"Filled", Type::Filled}});
    b.Enum<FillMethod>({{"Horizontal", FillMethod::Horizontal},
                        {"Vertical", FillMethod::Vertical},
                        {"Radial360", FillMethod::Radial360}});
    b.Field("sprite", &Image::sprite).Field("type", &Image::type);
    b.Field("fillMethod", &Image::fillMethod).Field("fillOrigin", &Image::fillOrigin);
    b.Field("fillAmount", &Image::fillAmount).Field("fillClockwise", &Image::fillClockwise);
    b.Field("preserveAspect", &Image::preserveAspect);
}

std::string FieldCodec<SpriteRef>::Expected() {
    return "a sprite id, { \"id\": id, \"nativeSize\": [w, h] } or null";
}

// Every accepted form replaces the whole value: null clears it, and an id alone also resets the
// native size to zero, meaning unknown.
bool FieldCodec<SpriteRef>::Read(const DataValue& in, SpriteRef& out, ReadContext& ctx) {
    if (in.IsNull()) {
        out = {};
        return true;
    }
    if (in.IsString()) {
        out = {in.AsString(), Vector2::zero};
        return true;
    }
    if (!in.IsObject() || !in.Member("id").IsPresent()) {
        ctx.ExpectError(in, Expected());
        return false;
    }
    // Members are read into a local copy, so a failure in any of them leaves the caller's sprite
    // as it was.
    SpriteRef r;
    bool ok = true;
    in.ForEachMember([&](const std::string& key, const DataValue& v) {
        // The read stands before `&& ok` so that it still runs after an earlier failure, and one
        // pass reports every bad member.
        if (key == "id")
            ok = ctx.Read(v, r.id) && ok;
        else if (key == "nativeSize")
            ok = ctx.Read(v, r.nativeSize) && ok;
        else {
            ctx.Error(v, "unknown key '" + key + "' of a sprite (it has id and nativeSize)");
            ok = false;
        }
    });
    if (ok) out = r;
    return ok;
}

// Picks the shortest form that Read takes back. An empty id is written as null, even if a native
// size is set.
void FieldCodec<SpriteRef>::Write(const SpriteRef& v, DataOut out, WriteContext& ctx) {
    if (v.IsEmpty()) {
        out.SetNull();
    } else if (v.nativeSize == Vector2::zero) {
        out.SetString(v.id);
    } else {
        out.Member("id").SetString(v.id);
        FieldCodec<Vector2>::Write(v.nativeSize, out.Member("nativeSize"), ctx);
    }
}

namespace {

// Maps 0..1 coordinates across the (possibly aspect-fitted) rect to screen pixels.
struct RectMapper {
    Vector2 min, size;
    Affine2D toScreen;
    Vector2 operator()(const Vector2& n) const {
        return toScreen.Apply(min + Vector2::Scale(n, size));
    }
};

// Where a ray from the centre of the unit square at `degrees` leaves it.
Vector2 SquareEdgePoint(float degrees) {
    float r = degrees * Mathf::Deg2Rad;
    Vector2 d(std::cos(r), std::sin(r));
    float t = 0.5f / Mathf::Max(std::fabs(d.x), std::fabs(d.y));
    return Vector2(0.5f, 0.5f) + d * t;
}

}  // namespace

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    // An unknown native size (zero on either axis) leaves the rect untouched rather than
    // collapsing it.
    if (!rt || sprite.nativeSize.x <= 0 || sprite.nativeSize.y <= 0) return;
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, sprite.nativeSize.x);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, sprite.nativeSize.y);
}

void Image::PopulateDrawList(CanvasDrawList& list, const CanvasWalkState& state) const {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    // Uses the layout cached by the canvas walk, with the lower corner measured from the pivot.
    RectMapper map{-Vector2::Scale(rt->pivot(), rt->cachedSize()), rt->cachedSize(),
                   rt->cachedToScreen()};
    // Shrinks the axis that is too long and shifts the lower corner by the pivot's share of the
    // loss, so the pivot stays in place. A square sprite in a 200x100 rect with pivot 0.5 gets w =
    // 100, and min.x goes from -100 to -50. The size checks also keep both divisions away from
    // zero.
    if (preserveAspect && type == Type::Simple && sprite.nativeSize.x > 0 &&
        sprite.nativeSize.y > 0 && map.size.x > 0 && map.size.y > 0) {
        float spriteAspect = sprite.nativeSize.x / sprite.nativeSize.y;
        if (map.size.x / map.size.y > spriteAspect) {
            float w = map.size.y * spriteAspect;
            map.min.x += (map.size.x - w) * rt->pivot().x;
            map.size.x = w;
        } else {
            float h = map.size.x / spriteAspect;
            map.min.y += (map.size.y - h) * rt->pivot().y;
            map.size.y = h;
        }
    }

    UiQuad q;
    q.color = DrawColor(color, state);
    q.sprite = sprite.id;
    q.clipped = state.clipped;
    q.clipRect = state.clip;
    // The same 0..1 points serve as texture coordinates and as positions, so a partial fill crops
    // the sprite instead of squeezing it.
    auto emit = [&](Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
        q.uvs = {a, b, c, d};
        q.corners = {map(a), map(b), map(c), map(d)};
        list.AddQuad(q);
    };
    auto emitBox = [&](float u0, float v0, float u1, float v1) {
        emit({u0, v0}, {u0, v1}, {u1, v1}, {u1, v0});
    };

    float fill = Mathf::Clamp01(fillAmount);
    // A full fill takes the plain quad whatever the method, which spares a radial image its
    // separate pieces.
    if (type == Type::Simple || fill >= 1.0f) {
        emitBox(0, 0, 1, 1);
        return;
    }
    if (fill <= 0.0f) return;
    switch (fillMethod) {
        case FillMethod::Horizontal:
            // Any origin other than 1 fills from the left. With a fill of 0.25, origin 1 covers
            // 0.75 to 1 and the others cover 0 to 0.25.
            if (fillOrigin == 1)
                emitBox(1 - fill, 0, 1, 1);
            else
                emitBox(0, 0, fill, 1);
            break;
        case FillMethod::Vertical:
            if (fillOrigin == 1)
                emitBox(0, 1 - fill, 1, 1);
            else
                emitBox(0, 0, 1, fill);
            break;
        case FillMethod::Radial360: {
            // Angles run counter-clockwise from the right, so -90 is the bottom. The clamp keeps
            // an out-of-range origin from content inside the table.
            static constexpr float ORIGIN_ANGLES[4] = {-90, 0, 90, 180};
            float start = ORIGIN_ANGLES[Mathf::Clamp(fillOrigin, 0, 3)];
            float dir = fillClockwise ? -1.0f : 1.0f;
            float sweep = 360.0f * fill;
            // Cut the sweep at every 45 degrees, so that no piece spans a corner of the square and
            // each piece is an exact triangle from the centre.
            const Vector2 centre(0.5f, 0.5f);
            float done = 0;
            while (done < sweep) {
                float a0 = start + dir * done;
                // The small nudge matters when a0 already lies on a multiple of 45: without it the
                // next cut would be a0 itself, the step zero, and the loop would not advance. From
                // -90 clockwise it gives -135. A fill of 0.3 sweeps 108 degrees in steps of 45, 45
                // and 18.
                float next = dir < 0 ? std::floor((a0 - 1e-4f) / 45.0f) * 45.0f
                                     : std::ceil((a0 + 1e-4f) / 45.0f) * 45.0f;
                float step = Mathf::Min(std::fabs(next - a0), sweep - done);
                Vector2 p0 = SquareEdgePoint(a0), p1 = SquareEdgePoint(a0 + dir * step);
                // Repeating the last point turns the quad into a triangle.
                emit(centre, p0, p1, p1);
                done += step;
            }
            break;
        }
    }
}

}  // namespace engine
