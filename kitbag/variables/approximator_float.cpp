// ApproximatorFloat: its subscriptions and the recomputation.
#include "kitbag/variables/approximator_float.h"

#include "engine/core/mathf.h"

namespace kitbag {

HUSHRUN_REGISTER_TYPE(ApproximatorFloat)

void ApproximatorFloat::Describe(engine::ClassBuilder<ApproximatorFloat>& d) {
    d.Field("a", &ApproximatorFloat::a)
        .Field("b", &ApproximatorFloat::b)
        .Field("t", &ApproximatorFloat::t)
        .Field("ac", &ApproximatorFloat::ac);
    d.Method("UpdateApproximator", &ApproximatorFloat::UpdateApproximator);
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

ApproximatorFloat::~ApproximatorFloat() {
    t.onChange.RemoveListener(referenceListener_);
    if (FloatVariable* v = listenedVariable_.Get()) v->onChange.RemoveListener(variableListener_);
}

void ApproximatorFloat::Enabling() {
    t.onChange.RemoveListener(referenceListener_);
    referenceListener_ = t.onChange.AddListener([this] { UpdateApproximator(); });
    if (FloatVariable* old = listenedVariable_.Get())
        old->onChange.RemoveListener(variableListener_);
    variableListener_ = {};
    listenedVariable_ = t.variable;
    if (FloatVariable* v = listenedVariable_.Get())
        variableListener_ = v->onChange.AddListener([this] { UpdateApproximator(); });
}

void ApproximatorFloat::UpdateApproximator() {
    const float k = ac.Evaluate(t.Value());
    SetValue(engine::Mathf::Lerp(a.Value(), b.Value(), k));
}

void ApproximatorFloat::CopyFieldsFrom(const GeneratableAsset& source) {
    FloatVariable::CopyFieldsFrom(source);
    const auto& s = static_cast<const ApproximatorFloat&>(source);
    CopyReference(a, s.a);
    CopyReference(b, s.b);
    CopyReference(t, s.t);
    ac = s.ac;
}

}  // namespace kitbag
