// ApproximatorColor: its subscriptions and the recomputation.
#include "kitbag/variables/approximator_color.h"

#include "engine/core/color.h"

namespace kitbag {

HUSHRUN_REGISTER_TYPE(ApproximatorColor)

void ApproximatorColor::Describe(engine::ClassBuilder<ApproximatorColor>& d) {
    d.Field("a", &ApproximatorColor::a)
        .Field("b", &ApproximatorColor::b)
        .Field("t", &ApproximatorColor::t)
        .Field("ac", &ApproximatorColor::ac);
    d.Method("UpdateApproximator", &ApproximatorColor::UpdateApproximator);
}

namespace {

// Mode, constant and variable; the reference's own listeners stay where they are.
template <class Reference>
void CopyReference(Reference& to, const Reference& from) {
    to.useMode = from.useMode;
    to.SetData(from);
    to.SetRef(from.GetRef());
}

}  // namespace

ApproximatorColor::~ApproximatorColor() {
    t.onChange.RemoveListener(referenceListener_);
    if (FloatVariable* v = listenedVariable_.Get()) v->onChange.RemoveListener(variableListener_);
}

void ApproximatorColor::Enabling() {
    t.onChange.RemoveListener(referenceListener_);
    referenceListener_ = t.onChange.AddListener([this] { UpdateApproximator(); });
    if (FloatVariable* old = listenedVariable_.Get())
        old->onChange.RemoveListener(variableListener_);
    variableListener_ = {};
    listenedVariable_ = t.variable;
    if (FloatVariable* v = listenedVariable_.Get())
        variableListener_ = v->onChange.AddListener([this] { UpdateApproximator(); });
}

void ApproximatorColor::UpdateApproximator() {
    const float k = ac.Evaluate(t.Value());
    SetValue(engine::Color::Lerp(a.Value(), b.Value(), k));
}

void ApproximatorColor::CopyFieldsFrom(const GeneratableAsset& source) {
    ColorVariable::CopyFieldsFrom(source);
    const auto& s = static_cast<const ApproximatorColor&>(source);
    CopyReference(a, s.a);
    CopyReference(b, s.b);
    CopyReference(t, s.t);
    ac = s.ac;
}

}  // namespace kitbag
