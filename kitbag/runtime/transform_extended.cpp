// TransformExtended: the three channels.
#include "kitbag/runtime/transform_extended.h"

#include "engine/core/quaternion.h"
#include "engine/core/transform.h"

namespace kitbag {

// Copies position, rotation and scale between a transform and three vector references once a
// frame, each channel in the direction its own style picks. Update runs three independent switches
// in a fixed order, so a variable shared by two channels can pass on in the same frame what the
// earlier one read into it. Describe exposes the style names and the fields that Update works
// from.
HUSHRUN_REGISTER_TYPE(TransformExtended)

void TransformExtended::Describe(engine::ClassBuilder<TransformExtended>& b) {
    b.Enum<UpdaterStyle>({{"DoNothing", UpdaterStyle::DoNothing},
                          {"SetGlobal", UpdaterStyle::SetGlobal},
                          {"SetLocal", UpdaterStyle::SetLocal},
                          {"ReadGlobal", UpdaterStyle::ReadGlobal},
                          {"ReadLocal", UpdaterStyle::ReadLocal}});
    b.Field("updPosition", &TransformExtended::updPosition)
        .Field("updRotation", &TransformExtended::updRotation)
        .Field("updScale", &TransformExtended::updScale)
        .Field("position", &TransformExtended::position)
        .Field("rotation", &TransformExtended::rotation)
        .Field("scale", &TransformExtended::scale);
}

void TransformExtended::Update() {
    engine::Transform* t = transform();

    switch (updPosition) {
        case UpdaterStyle::DoNothing:
            break;
        case UpdaterStyle::SetGlobal:
            t->SetPosition(position.Value());
            break;
        case UpdaterStyle::SetLocal:
            t->SetLocalPosition(position.Value());
            break;
        case UpdaterStyle::ReadGlobal:
            position.SetValue(t->position());
            break;
        case UpdaterStyle::ReadLocal:
            position.SetValue(t->localPosition());
            break;
    }

    switch (updRotation) {
        case UpdaterStyle::DoNothing:
            break;
        case UpdaterStyle::SetGlobal:
            // The variable holds degrees per axis while the transform takes a quaternion, so the
            // value is converted here.
            t->SetRotation(engine::Quaternion::Euler(rotation.Value()));
            break;
        case UpdaterStyle::SetLocal:
            t->SetLocalRotation(engine::Quaternion::Euler(rotation.Value()));
            break;
        case UpdaterStyle::ReadGlobal:
            rotation.SetValue(t->eulerAngles());
            break;
        case UpdaterStyle::ReadLocal:
            rotation.SetValue(t->localEulerAngles());
            break;
    }

    switch (updScale) {
        case UpdaterStyle::DoNothing:
            break;
        case UpdaterStyle::SetGlobal: {
            // The wanted world scale is turned into a local one by dividing out what the parents
            // contribute. A local 3 under a parent of 2 has world scale 6; wanting 4 gives 3 / 6 *
            // 4 = 2, and 2 * 2 = 4.
            const engine::Vector3 local = t->localScale();
            const engine::Vector3 lossy = t->lossyScale();
            const engine::Vector3 wanted = scale.Value();
            // Starts from the current local scale so that an axis skipped below keeps it; dividing
            // by a zero world scale would put infinity or NaN into the transform.
            engine::Vector3 s = local;
            if (lossy.x != 0.0f) s.x = local.x / lossy.x * wanted.x;
            if (lossy.y != 0.0f) s.y = local.y / lossy.y * wanted.y;
            if (lossy.z != 0.0f) s.z = local.z / lossy.z * wanted.z;
            t->SetLocalScale(s);
            break;
        }
        case UpdaterStyle::SetLocal:
            t->SetLocalScale(scale.Value());
            break;
        case UpdaterStyle::ReadGlobal:
            scale.SetValue(t->lossyScale());
            break;
        case UpdaterStyle::ReadLocal:
            scale.SetValue(t->localScale());
            break;
    }
}

}  // namespace kitbag
