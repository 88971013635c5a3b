// The runtime classes read from content: every authored field of a shake description and of the
// transform follower reads, writes back canonically and reads again.
#include <gtest/gtest.h>

#include "kitbag/runtime/shake_transform_event_data.h"
#include "kitbag/runtime/transform_extended.h"
#include "kitbag/support/kitbag_fixture.h"
#include "support/field_round_trip.h"

namespace {

using content_support::CheckFieldCases;
using engine::Vector3;
using kitbag::ShakeTransformEventData;
using kitbag::TransformExtended;
using Style = TransformExtended::UpdaterStyle;

// Checks that the authored fields of ShakeTransformEventData and TransformExtended survive a trip
// through content text. Each row of a table goes through CheckFieldCases, which reads a text into
// a fresh field, tests the resulting object with the row's predicate and compares what is written
// back. The misspelt value goes through FieldErrors instead, which returns the messages of a
// failed read.
class RuntimeFieldsTest : public kitbag_test::KitbagTest {};

TEST_F(RuntimeFieldsTest, ShakeDescriptionFields) {
    using D = ShakeTransformEventData;
    // A row holds the field's name, the text to read, the canonical text expected back and a check
    // on the object. The two texts often differ: whole numbers come back with a decimal point, and
    // a target given as 1 comes back as its name, "Rotation".
    CheckFieldCases<D>({
        {"target", "\"Directional\"", "\"Directional\"",
         [](const D& d) { return d.target == D::Target::Directional; }},
        {"target", "1", "\"Rotation\"", [](const D& d) { return d.target == D::Target::Rotation; }},
        {"amplitude", "0.5", "0.5", [](const D& d) { return d.amplitude == 0.5f; }},
        {"frequency", "18", "18.0", [](const D& d) { return d.frequency == 18.0f; }},
        {"duration", "0.25", "0.25", [](const D& d) { return d.duration == 0.25f; }},
        {"hasFixedDirection", "true", "true", [](const D& d) { return d.hasFixedDirection; }},
        {"fixedDirection", "[1, 0, 0]", "[1.0, 0.0, 0.0]",
         [](const D& d) { return d.fixedDirection == Vector3(1, 0, 0); }},
        {"blendOverLifetime", "[[0, 1], [1, 0, -1, -1]]",
         "[[0.0, 1.0, 0.0, 0.0], [1.0, 0.0, -1.0, -1.0]]",
         [](const D& d) {
             // The first key is written with only two numbers and gets zero tangents, which the
             // canonical text spells out. The second key brings its own, so its inTangent must be
             // -1.
             return d.blendOverLifetime.length() == 2 &&
                    d.blendOverLifetime.keys[1].inTangent == -1.0f &&
                    d.blendOverLifetime.Evaluate(0.0f) == 1.0f;
         }},
    });
}

TEST_F(RuntimeFieldsTest, TransformFollowerFields) {
    using T = TransformExtended;
    // A bare array for position, rotation or scale is shorthand for a constant, read back through
    // Value(). The scale row uses the long form with a mode.
    CheckFieldCases<T>({
        {"updPosition", "\"ReadGlobal\"", "\"ReadGlobal\"",
         [](const T& t) { return t.updPosition == Style::ReadGlobal; }},
        {"updRotation", "\"SetLocal\"", "\"SetLocal\"",
         [](const T& t) { return t.updRotation == Style::SetLocal; }},
        {"updScale", "\"SetGlobal\"", "\"SetGlobal\"",
         [](const T& t) { return t.updScale == Style::SetGlobal; }},
        {"position", "[1, 2, 3]", "[1.0, 2.0, 3.0]",
         [](const T& t) { return t.position.Value() == Vector3(1, 2, 3); }},
        {"rotation", "[0, 90, 0]", "[0.0, 90.0, 0.0]",
         [](const T& t) { return t.rotation.Value() == Vector3(0, 90, 0); }},
        {"scale", "{\"useMode\": \"monitorVariable\", \"constant\": [2, 2, 2]}",
         "{\"variable\": null, \"useMode\": \"monitorVariable\", \"constant\": [2.0, 2.0, 2.0]}",
         [](const T& t) {
             // The mode asks for a variable but none is set, so the check looks at the stored mode
             // and constant and doesn't call Value(). Writing back adds the empty variable as
             // null.
             return t.scale.useMode == kitbag::VariableReference::UseMode::monitorVariable &&
                    t.scale.constantValue == Vector3(2, 2, 2);
         }},
    });
}

TEST_F(RuntimeFieldsTest, AMisspeltTargetIsNamed) {
    // An unknown enum name must be reported once, with the path of the field, so that an author
    // can find the wrong entry.
    auto errors = content_support::FieldErrors<TransformExtended>("updScale", "\"SetGlobl\"");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("/fields/updScale"), std::string::npos) << errors[0];
}

}  // namespace
