// Approximators: each eases from a to b through its curve as its driver changes, listens to the
// driver's reference and variable exactly once each, and ignores changes of its ends.
#include <gtest/gtest.h>

#include <memory>

#include "kitbag/variables/approximator_color.h"
#include "kitbag/variables/approximator_float.h"
#include "kitbag/variables/approximator_vector3.h"
#include "support/engine_fixture.h"

namespace {

using kitbag::ApproximatorColor;
using kitbag::ApproximatorFloat;
using kitbag::ApproximatorVector3;
using Mode = kitbag::VariableReference::UseMode;

// Adds nothing to the engine fixture but a suite name of its own.
class ApproximatorTest : public testing_support::EngineTest {};

TEST_F(ApproximatorTest, EachKindBlendsItsEndsByTheCurveOfTheDriver) {
    kitbag::FloatVariable driver;
    ApproximatorFloat f;
    f.a.SetValue(10);
    f.b.SetValue(20);
    ApproximatorColor c;
    c.a.SetValue(engine::Color(0, 0, 0, 0));
    c.b.SetValue(engine::Color(1, 0.5f, 0.25f, 1));
    ApproximatorVector3 v;
    v.a.SetValue(engine::Vector3(0, 0, 0));
    v.b.SetValue(engine::Vector3(2, -4, 8));
    // Driver 0..2 maps to factor 0..1; past the ends the factor is clamped (the curve runs on).
    const auto curve = engine::AnimationCurve::Linear(0, 0, 2, 1);
    // All three drivers are the same reference type whatever the approximator blends, so one loop
    // can point them at the shared variable.
    for (auto* t : {&f.t, &c.t, &v.t}) {
        t->useMode = Mode::useVariable;
        t->variable = &driver;
    }
    f.ac = curve;
    c.ac = engine::AnimationCurve::Linear(0, 0, 2, 1);
    // This curve keeps rising outside 0..1: driver 6 gives 3 and driver -1 gives -0.5. The
    // expected factors 1 and 0 therefore show that the approximator clamps, not the curve.
    v.ac = engine::AnimationCurve::Linear(-10, -5, 10, 5);  // factor = driver / 2 beyond 0..1
    // Loading comes after the driver mode and variable are set, since this is where the
    // approximators start listening to them.
    f.OnLoaded();
    c.OnLoaded();
    v.OnLoaded();

    const struct {
        float driver, factor, vectorFactor;
    } steps[] = {{0, 0, 0}, {1, 0.5f, 0.5f}, {2, 1, 1}, {-1, 0, 0}, {6, 1, 1}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.driver);
        driver.SetValue(s.driver);
        // The blend is a + (b - a) * factor; driver 1 gives factor 0.5 and so 15. The colour and
        // vector start from zero, so theirs reduces to the end times the factor.
        EXPECT_FLOAT_EQ(f.Value(), 10 + 10 * s.factor);
        EXPECT_EQ(c.Value(), engine::Color(1, 0.5f, 0.25f, 1) * s.factor);
        EXPECT_EQ(v.Value(), engine::Vector3(2, -4, 8) * s.vectorFactor);
    }
}

TEST_F(ApproximatorTest, OnlyDriverChangesRecomputeAndEachListenerIsHeldOnce) {
    kitbag::FloatVariable driver;
    ApproximatorFloat f;
    f.a.SetValue(0);
    f.b.SetValue(100);
    f.ac = engine::AnimationCurve::Linear(0, 0, 1, 1);
    f.t.useMode = Mode::useVariable;
    f.t.variable = &driver;
    int told = 0;
    // Added before OnLoaded, so the later count of 1 also shows that loading and enabling notify
    // nobody.
    f.onChange.AddListener([&] { ++told; });
    f.OnLoaded();
    f.Enabling();  // enabling again replaces its listeners
    EXPECT_EQ(driver.onChange.ListenerCount(), 1u);
    EXPECT_EQ(f.t.onChange.ListenerCount(), 1u);

    driver.SetValue(0.25f);
    EXPECT_FLOAT_EQ(f.Value(), 25);
    EXPECT_EQ(told, 1) << "one recomputation, one notification";

    f.b.SetValue(200);
    EXPECT_FLOAT_EQ(f.Value(), 25) << "a change of an end waits for the driver";
    // The same value is assigned again and still triggers a recomputation: the variable announces
    // assignments, not differences. The changed end now counts, 200 * 0.25 = 50.
    driver.SetValue(0.25f);
    EXPECT_FLOAT_EQ(f.Value(), 50);
}

TEST_F(ApproximatorTest, ADriverWithoutVariableRecomputesOnlyOnConstantAssignments) {
    ApproximatorFloat f;
    f.a.SetValue(1);
    f.b.SetValue(3);
    f.ac = engine::AnimationCurve::Linear(0, 0, 1, 1);
    f.OnLoaded();
    // The driver is in constant mode here, and assigning the constant announces itself: 1 + (3 -
    // 1) * 0.5 = 2.
    f.t.SetValue(0.5f);
    EXPECT_FLOAT_EQ(f.Value(), 2);
    f.t.useMode = Mode::useVariable;  // no variable: assignments are dropped, nobody is told
    f.t.SetValue(1.0f);
    // Had the dropped assignment got through, the value would be 3.
    EXPECT_FLOAT_EQ(f.Value(), 2);
}

TEST_F(ApproximatorTest, ListenersGoWithTheApproximatorAndClonesKeepTheirFields) {
    // Declared ahead of both approximators, so it is destroyed after them. They hold a plain
    // pointer to it and take their listeners off when they go.
    kitbag::FloatVariable driver;
    // Held by pointer so the original can be destroyed halfway through while its clone lives on.
    auto f = std::make_unique<ApproximatorFloat>();
    f->name = "Fade";
    f->b.SetValue(4);
    f->ac = engine::AnimationCurve::Linear(0, 0, 1, 1);
    f->t.useMode = Mode::useVariable;
    f->t.variable = &driver;
    f->OnLoaded();
    std::unique_ptr<kitbag::GeneratableAsset> clone = f->GetClone("copy");
    auto* copy = dynamic_cast<ApproximatorFloat*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(driver.onChange.ListenerCount(), 2u) << "the clone listens on its own";
    f.reset();
    EXPECT_EQ(driver.onChange.ListenerCount(), 1u);
    driver.SetValue(0.5f);
    // The result 4 * 0.5 = 2 needs the end b, the curve and the driver all copied, and a working
    // listener after the original has gone.
    EXPECT_FLOAT_EQ(copy->Value(), 2);
}

}  // namespace
