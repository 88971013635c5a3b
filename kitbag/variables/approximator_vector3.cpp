// ApproximatorVector3: its subscriptions and the recomputation.
#include "kitbag/variables/approximator_vector3.h"

#include "engine/core/vector3.h"

namespace kitbag {

HUSHRUN_REGISTER_TYPE(ApproximatorVector3)

void ApproximatorVector3::Describe(engine::ClassBuilder<ApproximatorVector3>& d) {
    d.Field("a", &ApproximatorVector3::a)
        .Field("b", &ApproximatorVector3::b)
        .Field("t", &ApproximatorVector3::t)
        .Field("ac", &ApproximatorVector3::ac);
    d.Method("UpdateApproximator", &ApproximatorVector3::UpdateApproximator);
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

ApproximatorVector3::~ApproximatorVector3() {
    t.onChange.RemoveListener(referenceListener_);
    if (FloatVariable* v = listenedVariable_.Get()) v->onChange.RemoveListener(variableListener_);
}

void ApproximatorVector3::Enabling() {
    t.onChange.RemoveListener(referenceListener_);
    referenceListener_ = t.onChange.AddListener([this] { UpdateApproximator(); });
    if (FloatVariable* old = listenedVariable_.Get())
        old->onChange.RemoveListener(variableListener_);
    variableListener_ = {};
    listenedVariable_ = t.variable;
    if (FloatVariable* v = listenedVariable_.Get())
        variableListener_ = v->onChange.AddListener([this] { UpdateApproximator(); });
}

void ApproximatorVector3::UpdateApproximator() {
    const float k = ac.Evaluate(t.Value());
    SetValue(engine::Vector3::Lerp(a.Value(), b.Value(), k));
}

void ApproximatorVector3::CopyFieldsFrom(const GeneratableAsset& source) {
    Vector3Variable::CopyFieldsFrom(source);
    const auto& s = static_cast<const ApproximatorVector3&>(source);
    CopyReference(a, s.a);
    CopyReference(b, s.b);
    CopyReference(t, s.t);
    ac = s.ac;
}

}  // namespace kitbag
