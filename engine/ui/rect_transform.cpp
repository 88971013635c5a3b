// RectTransform layout: anchors and pivot inside the parent rect, up to the screen-driven canvas.
#include "engine/ui/rect_transform.h"

#include "engine/core/class_description.h"

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/ui/canvas.h"

namespace engine {

HUSHRUN_REGISTER_TYPE(RectTransform)

void RectTransform::Describe(ClassBuilder<RectTransform>& b) {
    using R = RectTransform;
    b.Property("anchorMin", &R::anchorMin, &R::SetAnchorMin);
    b.Property("anchorMax", &R::anchorMax, &R::SetAnchorMax);
    b.Property("pivot", &R::pivot, &R::SetPivot);
    b.Property("anchoredPosition", &R::anchoredPosition, &R::SetAnchoredPosition);
    b.Property("sizeDelta", &R::sizeDelta, &R::SetSizeDelta);
}

// Without an inverse, out becomes the identity and the result is false. The out object must not be
// this one, because the fields are still read after out has been partly written.
bool Affine2D::Inverse(Affine2D& out) const {
    float det = m00 * m11 - m01 * m10;
    if (det == 0.0f) {
        out = Affine2D();
        return false;
    }
    float inv = 1.0f / det;
    out.m00 = m11 * inv;
    out.m01 = -m01 * inv;
    out.m10 = -m10 * inv;
    out.m11 = m00 * inv;
    // The new translation is the old one negated and passed through the inverted linear part,
    // which must therefore be filled in first.
    out.tx = -(out.m00 * tx + out.m01 * ty);
    out.ty = -(out.m10 * tx + out.m11 * ty);
    return true;
}

// The product applies `l` first and this map second, so parentToScreen * local takes child points
// to the screen.
Affine2D Affine2D::operator*(const Affine2D& l) const {
    Affine2D r;
    r.m00 = m00 * l.m00 + m01 * l.m10;
    r.m01 = m00 * l.m01 + m01 * l.m11;
    r.m10 = m10 * l.m00 + m11 * l.m10;
    r.m11 = m10 * l.m01 + m11 * l.m11;
    r.tx = m00 * l.tx + m01 * l.ty + tx;
    r.ty = m10 * l.tx + m11 * l.ty + ty;
    return r;
}

namespace {

// Position, rotation (projected onto the canvas plane) and scale of one level.
Affine2D LocalMap(const Vector2& position, const Quaternion& rotation, const Vector3& scale) {
    Vector3 ex = rotation * Vector3(scale.x, 0, 0);
    Vector3 ey = rotation * Vector3(0, scale.y, 0);
    return {ex.x, ey.x, ex.y, ey.y, position.x, position.y};
}

}  // namespace

RectTransform* RectTransform::Create(std::string name, Transform* parent) {
    Scene scene = parent ? parent->gameObject()->scene() : SceneManager::GetActiveScene();
    // A root object needs some scene to live in, so one is created when no active scene is valid.
    if (!scene.IsValid() && !parent) scene = SceneManager::CreateScene("Untitled");
    GameObject* go = GameObject::Create(std::move(name), scene, StaticType());
    auto* rt = static_cast<RectTransform*>(go->transform());
    if (parent) {
        rt->SetParent(parent, false);
        if (parent->gameObject()->layer != 0) go->layer = parent->gameObject()->layer;
    }
    // Has to follow SetParent, because the anchor reference is worked out from the parent's size
    // and pivot.
    rt->WriteLocalPosition();
    return rt;
}

RectTransform* RectTransform::ParentRect() const {
    return dynamic_cast<RectTransform*>(parent());
}

// The point in the parent's space where an anchored position of zero puts this pivot: the anchors
// blended by the pivot. In a 200x100 parent with a centred pivot, both anchors at (0, 0) give
// (-100, -50), while anchors stretched from 0 to 1 with pivot 0.5 give (0, 0).
Vector2 RectTransform::AnchorReference(const Vector2& parentSize,
                                       const Vector2& parentPivot) const {
    Vector2 parentMin = -Vector2::Scale(parentPivot, parentSize);
    Vector2 a(anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
              anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y);
    return parentMin + Vector2::Scale(parentSize, a);
}

Vector2 RectTransform::AnchorReferenceInParent() const {
    RectTransform* p = ParentRect();
    return p ? AnchorReference(p->ComputeLayout().size, p->pivot_) : Vector2::zero;
}

// Detects moves made through the Transform API: a local position that differs from the last one
// written here came from outside and is turned into an anchored position. With a reference of 100
// and 120 last written, a move to 150 gives an anchored x of 50. A mere change of the reference,
// as when the parent resizes, leaves the anchored position alone.
void RectTransform::SyncFromTransform(const Vector2& anchorRef) const {
    Vector3 lp = localPosition();
    if (lp.x != lastWritten_.x || lp.y != lastWritten_.y) {
        anchoredPosition_ = Vector2(lp.x, lp.y) - anchorRef;
        lastWritten_ = Vector2(lp.x, lp.y);
    }
}

// Climbs to the topmost rect and computes each level afresh on the way back down. It leaves the
// cached size and map alone, so it works outside a canvas walk, at a cost that grows with depth.
RectTransform::Layout RectTransform::ComputeLayout() const {
    Layout out;
    RectTransform* p = ParentRect();
    if (!p) {
        Canvas* canvas = gameObject() ? gameObject()->GetComponent<Canvas>() : nullptr;
        if (canvas) {
            float s = canvas->scaleFactor();
            Vector2 screen(static_cast<float>(Screen::width), static_cast<float>(Screen::height));
            // The canvas size is in reference units: a 1920x1080 screen at scale 2 gives 960x540.
            // The map scales back up and puts the origin at the pivot's pixel.
            out.size = screen / s;
            out.toScreen = {s, 0, 0, s, pivot_.x * screen.x, pivot_.y * screen.y};
            // Keep the canvas's Transform pose in step with the screen, so that the Transform
            // API on anything below it works in screen pixels.
            Vector3 pos(out.toScreen.tx, out.toScreen.ty, localPosition().z);
            auto* self = const_cast<RectTransform*>(this);
            if (localPosition().x != pos.x || localPosition().y != pos.y)
                self->SetLocalPosition(pos);
            if (localScale().x != s || localScale().y != s) self->SetLocalScale(Vector3(s, s, 1));
            // Recording the pose keeps a later sync from taking it for an outside move. It also
            // means that a root canvas's position follows the screen, whatever was set before.
            lastWritten_ = anchoredPosition_ = Vector2(pos.x, pos.y);
        } else {
            SyncFromTransform(Vector2::zero);
            out.size = sizeDelta_;
            // With no canvas, the Transform decides the pose: the images of the two unit axes,
            // less the image of the origin, form the columns of the map.
            Vector3 o = TransformPoint(Vector3::zero);
            Vector3 ex = TransformPoint(Vector3::right) - o;
            Vector3 ey = TransformPoint(Vector3::up) - o;
            out.toScreen = {ex.x, ey.x, ex.y, ey.y, o.x, o.y};
        }
        return out;
    }
    Layout parent = p->ComputeLayout();
    Vector2 ref = AnchorReference(parent.size, p->pivot_);
    // Must come before the anchored position is used below, or a pending Transform move would be
    // missed.
    SyncFromTransform(ref);
    // sizeDelta adds to the span between the anchors: stretched from 0 to 1 in a parent 200 wide,
    // -20 gives 180.
    out.size = Vector2::Scale(parent.size, anchorMax_ - anchorMin_) + sizeDelta_;
    out.toScreen =
        parent.toScreen * LocalMap(ref + anchoredPosition_, localRotation(), localScale());
    return out;
}

Vector2 RectTransform::ParentSize() const {
    RectTransform* p = ParentRect();
    return p ? p->ComputeLayout().size : Vector2::zero;
}

// Pushes the anchored position out to the Transform, keeping z. Updating lastWritten_ stops
// SyncFromTransform from reading this write as a move from outside.
void RectTransform::WriteLocalPosition() {
    Vector2 pos = AnchorReferenceInParent() + anchoredPosition_;
    SetLocalPosition(Vector3(pos.x, pos.y, localPosition().z));
    lastWritten_ = pos;
}

// The top-down counterpart of ComputeLayout: the parent's finished layout is passed in, so nothing
// climbs the hierarchy. Parents must be laid out before their children.
void RectTransform::LayoutInParent(const Vector2& parentSize, const Vector2& parentPivot,
                                   const Affine2D& parentToScreen) {
    Vector2 ref = AnchorReference(parentSize, parentPivot);
    SyncFromTransform(ref);
    Vector2 pos = ref + anchoredPosition_;
    // After the sync, a difference here means that the reference moved, for example because the
    // parent was resized, so the Transform is brought up to date.
    if (pos.x != lastWritten_.x || pos.y != lastWritten_.y) {
        SetLocalPosition(Vector3(pos.x, pos.y, localPosition().z));
        lastWritten_ = pos;
    }
    cachedSize_ = Vector2::Scale(parentSize, anchorMax_ - anchorMin_) + sizeDelta_;
    cachedToScreen_ = parentToScreen * LocalMap(pos, localRotation(), localScale());
}

// Seeds the cache at the top of a walk; the children's LayoutInParent calls start from these
// values.
void RectTransform::LayoutAsRoot() {
    Layout l = ComputeLayout();
    cachedSize_ = l.size;
    cachedToScreen_ = l.toScreen;
}

Vector2 RectTransform::anchoredPosition() const {
    SyncFromTransform(AnchorReferenceInParent());
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(const Vector2& v) {
    anchoredPosition();  // take up any Transform move first, so it is not applied twice
    anchoredPosition_ = v;
    WriteLocalPosition();
}

void RectTransform::SetAnchorMin(const Vector2& v) {
    // A pending Transform move must be converted with the old anchors. The anchored position is
    // then kept, so the object shifts with its new reference point.
    anchoredPosition();
    anchorMin_ = v;
    WriteLocalPosition();
}

void RectTransform::SetAnchorMax(const Vector2& v) {
    anchoredPosition();
    anchorMax_ = v;
    WriteLocalPosition();
}

void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
    anchoredPosition();
    anchorMin_ = min;
    anchorMax_ = max;
    WriteLocalPosition();
}

void RectTransform::SetPivot(const Vector2& v) {
    anchoredPosition();
    pivot_ = v;
    WriteLocalPosition();
}

void RectTransform::SetSizeDelta(const Vector2& v) {
    // The local position needs no rewrite, since the anchor reference depends on the anchors, the
    // pivot and the parent, not on this size.
    sizeDelta_ = v;
}

Rect RectTransform::rect() const {
    Vector2 size = ComputeLayout().size;
    return Rect(-Vector2::Scale(pivot_, size), size);
}

// Distance from the lower anchor corner to the rect's lower corner. An anchored x of 10 with
// sizeDelta 40 and pivot 0.5 gives -10, and offsetMax gives 30.
Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - Vector2::Scale(sizeDelta_, pivot_);
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Vector2::Scale(sizeDelta_, Vector2::one - pivot_);
}

// Moves the lower corner while the upper one stays put: the size loses the change and the pivot
// moves by its remaining share. Going from -10 to 0 in the example above, sizeDelta drops to 30
// and the anchored x rises to 15, so offsetMax is still 30.
void RectTransform::SetOffsetMin(const Vector2& v) {
    Vector2 change = v - offsetMin();
    sizeDelta_ -= change;
    SetAnchoredPosition(anchoredPosition_ + Vector2::Scale(change, Vector2::one - pivot_));
}

void RectTransform::SetOffsetMax(const Vector2& v) {
    Vector2 change = v - offsetMax();
    sizeDelta_ += change;
    SetAnchoredPosition(anchoredPosition_ + Vector2::Scale(change, pivot_));
}

// Subtracts what the anchors already stretch to: 150 in a parent 200 wide with anchors 0 to 1
// stores -50. Without a parent rect the size is stored as given.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = axis == Axis::Horizontal ? 0 : 1;
    Vector2 parentSize = ParentSize();
    sizeDelta_[i] = size - parentSize[i] * (anchorMax_[i] - anchorMin_[i]);
}

Affine2D RectTransform::LocalToScreen() const {
    return ComputeLayout().toScreen;
}

// Corners run bottom-left, top-left, top-right, bottom-right. Their x and y come from the layout
// map, and z from the Transform.
std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    Layout l = ComputeLayout();
    Vector2 min = -Vector2::Scale(pivot_, l.size);
    Vector2 max = min + l.size;
    float z = position().z;
    Vector2 c[4] = {l.toScreen.Apply(min), l.toScreen.Apply({min.x, max.y}), l.toScreen.Apply(max),
                    l.toScreen.Apply({max.x, min.y})};
    return {Vector3(c[0].x, c[0].y, z), Vector3(c[1].x, c[1].y, z), Vector3(c[2].x, c[2].y, z),
            Vector3(c[3].x, c[3].y, z)};
}

// On false, `local` is left unchanged.
bool RectTransform::ScreenToLocal(const Vector2& screenPoint, Vector2& local) const {
    Affine2D inv;
    if (!ComputeLayout().toScreen.Inverse(inv)) return false;
    local = inv.Apply(screenPoint);
    return true;
}

// Testing in local space keeps the answer exact for a rotated rect, where a screen bounding box
// would take in too much.
bool RectTransform::ContainsScreenPoint(const Vector2& screenPoint) const {
    Vector2 local;
    if (!ScreenToLocal(screenPoint, local)) return false;
    return rect().Contains(local);
}

}  // namespace engine
