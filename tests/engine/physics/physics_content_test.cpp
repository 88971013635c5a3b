// Physics components read from content: every authored field lands in its member and is written
// back in its canonical form; wrong values are refused with the field named.
#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/joints.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/rigidbody2d.h"
#include "physics_fixture.h"
#include "support/field_round_trip.h"

namespace {

using namespace engine;
using content_support::CheckFieldCases;
using content_support::FieldErrors;

// Feeds the JSON text of one field at a time into physics components and checks both directions of
// the trip. A CheckFieldCases row holds the field's name, the text read, the text expected when it
// is written back, and a predicate on the filled component. The two texts differ where the input
// is not in canonical form: a whole number given to a float comes back with a fraction, so 20
// becomes 20.0. The last test takes the failing path through FieldErrors, which hands back the
// messages as strings. Rows do not build on one another, so they can be added or moved freely.
class PhysicsContentTest : public physics_support::PhysicsTest {};

TEST_F(PhysicsContentTest, RigidbodyFields) {
    using C = RigidbodyConstraints;
    // The predicates compare floats with ==, which holds because the text and the C++ literal
    // stand for the same float. Values such as 2.5 and 0.25 are also exact in binary.
    CheckFieldCases<Rigidbody>({
        {"mass", "2.5", "2.5", [](const Rigidbody& r) { return r.mass == 2.5f; }},
        {"drag", "0.25", "0.25", [](const Rigidbody& r) { return r.drag == 0.25f; }},
        {"angularDrag", "0.5", "0.5", [](const Rigidbody& r) { return r.angularDrag == 0.5f; }},
        {"useGravity", "false", "false", [](const Rigidbody& r) { return !r.useGravity; }},
        {"isKinematic", "true", "true", [](const Rigidbody& r) { return r.isKinematic; }},
        {"maxAngularVelocity", "20", "20.0",
         [](const Rigidbody& r) { return r.maxAngularVelocity == 20.0f; }},
        // A set of single axes is written as the list; a named combination by its name.
        {"constraints", "[\"FreezePositionY\", \"FreezeRotationX\"]",
         "[\"FreezePositionY\", \"FreezeRotationX\"]",
         [](const Rigidbody& r) {
             // Compares the whole set rather than testing each flag, so an axis that was frozen by
             // mistake would fail the row as surely as a missing one.
             return r.constraints == (C::FreezePositionY | C::FreezeRotationX);
         }},
        {"constraints", "[\"FreezeRotationX\", \"FreezeRotationY\", \"FreezeRotationZ\"]",
         "\"FreezeRotation\"",
         [](const Rigidbody& r) { return r.constraints == C::FreezeRotation; }},
        {"constraints", "\"FreezeAll\"", "\"FreezeAll\"",
         [](const Rigidbody& r) { return r.constraints == C::FreezeAll; }},
        {"interpolation", "\"Interpolate\"", "\"Interpolate\"",
         [](const Rigidbody& r) { return r.interpolation == RigidbodyInterpolation::Interpolate; }},
    });
}

TEST_F(PhysicsContentTest, ColliderFields) {
    // Whole numbers in a vector are widened one component at a time: [0, 1, 0] is read as
    // Vector3(0, 1, 0) and written back as [0.0, 1.0, 0.0].
    CheckFieldCases<BoxCollider>({
        {"center", "[0, 1, 0]", "[0.0, 1.0, 0.0]",
         [](const BoxCollider& c) { return c.center == Vector3(0, 1, 0); }},
        {"size", "[2, 3, 4]", "[2.0, 3.0, 4.0]",
         [](const BoxCollider& c) { return c.size == Vector3(2, 3, 4); }},
        {"isTrigger", "true", "true", [](const BoxCollider& c) { return c.isTrigger; }},
    });
    CheckFieldCases<SphereCollider>({
        {"radius", "0.25", "0.25", [](const SphereCollider& c) { return c.radius == 0.25f; }},
        {"center", "[1, 0, 0]", "[1.0, 0.0, 0.0]",
         [](const SphereCollider& c) { return c.center == Vector3(1, 0, 0); }},
    });
    // The direction is an int naming an axis (0 is x, 1 is y), so its 2 comes back without a
    // fraction, unlike a whole number given to radius or height.
    CheckFieldCases<CapsuleCollider>({
        {"radius", "0.2", "0.2", [](const CapsuleCollider& c) { return c.radius == 0.2f; }},
        {"height", "1.5", "1.5", [](const CapsuleCollider& c) { return c.height == 1.5f; }},
        {"direction", "2", "2", [](const CapsuleCollider& c) { return c.direction == 2; }},
    });
    // Vertices and triangles arrive together, so the triangles may name any vertex.
    CheckFieldCases<MeshCollider>({
        {"mesh", R"({"vertices": [[0,0,0],[1,0,0],[0,0,1]], "triangles": [0, 2, 1]})",
         R"({"vertices": [[0.0,0.0,0.0],[1.0,0.0,0.0],[0.0,0.0,1.0]], "triangles": [0, 2, 1]})",
         [](const MeshCollider& c) {
             // The index order matters as much as the count, because the winding decides which
             // side of a triangle faces front. Sorting 0, 2, 1 into 0, 1, 2 would turn the face
             // over.
             return c.vertices().size() == 3 && c.triangles() == std::vector<int>{0, 2, 1};
         }},
    });
}

TEST_F(PhysicsContentTest, JointFields) {
    // Each limit is an object of its own with the angle inside, so the row compares the nested
    // text as well. The low twist limit carries its own sign, -30 here, rather than a size to be
    // negated. A null connectedBody must read as no body and still be written out as null.
    CheckFieldCases<CharacterJoint>({
        {"anchor", "[0, -0.2, 0]", "[0.0, -0.2, 0.0]",
         [](const CharacterJoint& j) { return j.anchor == Vector3(0, -0.2f, 0); }},
        {"axis", "[0, 1, 0]", "[0.0, 1.0, 0.0]",
         [](const CharacterJoint& j) { return j.axis == Vector3::up; }},
        {"swingAxis", "[0, 0, 1]", "[0.0, 0.0, 1.0]",
         [](const CharacterJoint& j) { return j.swingAxis == Vector3::forward; }},
        {"lowTwistLimit", "{\"limit\": -30}", "{\"limit\": -30.0}",
         [](const CharacterJoint& j) { return j.lowTwistLimit.limit == -30.0f; }},
        {"highTwistLimit", "{\"limit\": 45}", "{\"limit\": 45.0}",
         [](const CharacterJoint& j) { return j.highTwistLimit.limit == 45.0f; }},
        {"swing1Limit", "{\"limit\": 10}", "{\"limit\": 10.0}",
         [](const CharacterJoint& j) { return j.swing1Limit.limit == 10.0f; }},
        {"swing2Limit", "{\"limit\": 20}", "{\"limit\": 20.0}",
         [](const CharacterJoint& j) { return j.swing2Limit.limit == 20.0f; }},
        {"enableCollision", "true", "true",
         [](const CharacterJoint& j) { return j.enableCollision; }},
        {"connectedBody", "null", "null", [](const CharacterJoint& j) { return !j.connectedBody; }},
    });
    // Both ends of the range sit in one object and are checked in one predicate, so swapping min
    // and max on the way in would fail.
    CheckFieldCases<HingeJoint>({
        {"useLimits", "true", "true", [](const HingeJoint& j) { return j.useLimits; }},
        {"limits", "{\"min\": -10, \"max\": 80}", "{\"min\": -10.0, \"max\": 80.0}",
         [](const HingeJoint& j) { return j.limits.min == -10.0f && j.limits.max == 80.0f; }},
    });
}

TEST_F(PhysicsContentTest, Physics2DFields) {
    // Enums travel by name, not by number. A gravityScale of 0 must come back as an explicit 0.0,
    // so zero counts as a value like any other.
    CheckFieldCases<Rigidbody2D>({
        {"bodyType", "\"Kinematic\"", "\"Kinematic\"",
         [](const Rigidbody2D& r) { return r.bodyType == RigidbodyType2D::Kinematic; }},
        {"gravityScale", "0", "0.0", [](const Rigidbody2D& r) { return r.gravityScale == 0.0f; }},
        {"freezeRotation", "true", "true", [](const Rigidbody2D& r) { return r.freezeRotation; }},
        {"mass", "3", "3.0", [](const Rigidbody2D& r) { return r.mass == 3.0f; }},
    });
    // The 2D fields take two components where their 3D counterparts take three.
    CheckFieldCases<BoxCollider2D>({
        {"size", "[2, 1]", "[2.0, 1.0]",
         [](const BoxCollider2D& c) { return c.size == Vector2(2, 1); }},
        {"offset", "[0, 0.5]", "[0.0, 0.5]",
         [](const BoxCollider2D& c) { return c.offset == Vector2(0, 0.5f); }},
        {"isTrigger", "true", "true", [](const BoxCollider2D& c) { return c.isTrigger; }},
    });
    CheckFieldCases<CircleCollider2D>({
        {"radius", "0.75", "0.75", [](const CircleCollider2D& c) { return c.radius == 0.75f; }},
    });
}

TEST_F(PhysicsContentTest, WrongValuesNameTheField) {
    // This is the one case that pins the full message: file, path to the field, component type and
    // the suggested spelling. Changing that wording means changing this string; the cases below
    // look only for the path.
    EXPECT_EQ(FieldErrors<Rigidbody>("useGravty", "true"),
              std::vector<std::string>{"test.json: /fields/useGravty: unknown field 'useGravty' "
                                       "of 'Rigidbody' (did you mean 'useGravity'?)"});
    // The path ends in /0 because the fault lies in the first element of the list, not in the list
    // as a whole.
    auto errors = FieldErrors<Rigidbody>("constraints", "[\"FreezeUp\"]");
    // Asserted rather than expected, since errors[0] is read next and an empty list would be
    // indexed out of range.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("/fields/constraints/0"), std::string::npos) << errors[0];
    // Two numbers for a Vector3 are refused rather than padded with a zero. The path stops at the
    // field here, as no single element is wrong.
    errors = FieldErrors<BoxCollider>("size", "[1, 2]");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("/fields/size"), std::string::npos) << errors[0];
}

}  // namespace
