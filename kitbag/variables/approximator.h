// Approximator: the shared body of the computed variables ApproximatorFloat, ApproximatorColor and
// ApproximatorVector3. The value is the interpolation from `a` to `b` at the factor `ac` gives
// for the driver `t`, recomputed whenever the driver changes (changes of `a` or `b` show at the
// driver's next change).
#pragma once

#include "engine/core/animation_curve.h"
#include "engine/core/class_description.h"
#include "engine/core/event.h"
#include "kitbag/variables/float_reference.h"
#include "kitbag/variables/float_variable.h"

namespace kitbag {

// Variable: the variable class it computes (FloatVariable ...); Reference: the reference kind of
// its ends; Lerp: the clamped interpolation of the value type.
template <class Variable, class Reference, auto Lerp>
class Approximator : public Variable {
public:
    // The two ends.
    Reference a;
    Reference b;
    // The driver.
    FloatReference t;
    // Maps the driver to the blend factor (clamped to 0..1).
    engine::AnimationCurve ac;

    ~Approximator() override {
        t.onChange.RemoveListener(referenceListener_);
        if (FloatVariable* v = listenedVariable_.Get())
            v->onChange.RemoveListener(variableListener_);
    }

    // Listens to the driver reference and, when it has one, to its variable; each listener
    // replaces the one made before, so none is held twice.
    void Enabling() override {
        t.onChange.RemoveListener(referenceListener_);
        referenceListener_ = t.onChange.AddListener([this] { UpdateApproximator(); });
        if (FloatVariable* old = listenedVariable_.Get())
            old->onChange.RemoveListener(variableListener_);
        variableListener_ = {};
        listenedVariable_ = t.variable;
        if (FloatVariable* v = listenedVariable_.Get())
            variableListener_ = v->onChange.AddListener([this] { UpdateApproximator(); });
    }

    // Sets Value (saving and notifying as any assignment does) from the driver.
    void UpdateApproximator() {
        this->SetValue(Lerp(a.Value(), b.Value(), ac.Evaluate(t.Value())));
    }

protected:
    // The fields of a concrete approximator, for its Describe.
    template <class Self>
    static void DescribeApproximator(engine::ClassBuilder<Self>& d) {
        d.Field("a", static_cast<Reference Self::*>(&Self::a))
            .Field("b", static_cast<Reference Self::*>(&Self::b))
            .Field("t", static_cast<FloatReference Self::*>(&Self::t))
            .Field("ac", static_cast<engine::AnimationCurve Self::*>(&Self::ac));
        d.Method("UpdateApproximator", static_cast<void (Self::*)()>(&Self::UpdateApproximator));
    }

    void CopyFieldsFrom(const GeneratableAsset& source) override {
        Variable::CopyFieldsFrom(source);
        const auto& s = static_cast<const Approximator&>(source);
        CopyReference(a, s.a);
        CopyReference(b, s.b);
        CopyReference(t, s.t);
        ac = s.ac;
    }

private:
    // Mode, constant and variable; the reference's own listeners stay where they are.
    template <class R>
    static void CopyReference(R& to, const R& from) {
        to.useMode = from.useMode;
        to.SetData(from);
        to.SetRef(from.GetRef());
    }

    engine::ListenerId referenceListener_;
    engine::ListenerId variableListener_;
    engine::Ref<FloatVariable> listenedVariable_;
};

}  // namespace kitbag
