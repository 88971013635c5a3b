// GenerateMe: the walk over a hierarchy's fields and its cloning, propagating and searching steps.
#include "kitbag/procedural/generate_me.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/game_object.h"
#include "kitbag/utils/d_log.h"
#include "kitbag/utils/helper.h"
#include "kitbag/variables/boolean_reference.h"
#include "kitbag/variables/color_reference.h"
#include "kitbag/variables/float_reference.h"
#include "kitbag/variables/integer_reference.h"
#include "kitbag/variables/quaternion_reference.h"
#include "kitbag/variables/string_reference.h"
#include "kitbag/variables/vector2_reference.h"
#include "kitbag/variables/vector3_reference.h"

namespace kitbag {

// Walks the described fields of a hierarchy and hands each asset field or variable reference to
// whichever step is installed in transformIGen and transformIGenSlot. Cloning, propagating and
// searching share that one walk and differ in those two pointers, with mySlot as input of the last
// two and resSlot as result of the search. Both cloning steps end in CloneIfNeeded, which fills
// gens and clones side by side so that a source met again gets the same clone. Installed steps
// stay set after a walk, so Awake, AddAsExternalConnection, PropagateData and FindTrend install
// theirs before walking.
HUSHRUN_REGISTER_TYPE(GenerateMe)

namespace {

// The reference kinds a walk can meet, as slots.
template <class... R>
struct SlotKinds {
    // The reference held by a walked value, or null when it is not one.
    static IGeneratableSlot* AsSlot(engine::FieldSlot& s) {
        // The fold tries the kinds in order and keeps the first non-null cast, so later kinds
        // cannot overwrite a match.
        IGeneratableSlot* out = nullptr;
        ((out = out ? out : static_cast<IGeneratableSlot*>(s.As<R>())), ...);
        return out;
    }
    // True for a described field that holds references (alone or in an array).
    static bool HoldsSlots(const std::type_info& t) {
        return ((t == typeid(R) || t == typeid(std::vector<R>)) || ...);
    }
};
using Slots = SlotKinds<BooleanReference, ColorReference, FloatReference, IntegerReference,
                        QuaternionReference, StringReference, Vector2Reference, Vector3Reference>;

// Checked before a normal message or addr0 is built, which saves the string work on every field
// when such messages are off.
bool Writes() {
    return DLog::Writes(DLog::Level::Normal);
}

}  // namespace

std::string GenerateMe::Name() const {
    return gameObject() ? gameObject()->name : name;
}

void GenerateMe::UseCloningSteps() {
    transformIGen = &GenerateMe::CreateCloneForIGen;
    transformIGenSlot = &GenerateMe::CreateCloneForIGenSlot;
}

void GenerateMe::Awake() {
    if (Writes()) DLog::Log("GenerateMe started for " + Name(), this);
    // A joined component installs no steps here; its hierarchy is walked by the component that
    // joined it.
    if (external) return;
    UseCloningSteps();
    RunThroughAll();
}

void GenerateMe::RunThroughThis(engine::Transform* t) {
    if (!t) return;
    CheckComponents(t);
    Helper::RunActionToAllChildren(t, [this](engine::Transform* c) { CheckComponents(c); });
}

// Only direct connections are followed: a component joined to a joined one is not visited unless
// it is in this list too.
void GenerateMe::RunThroughAll() {
    RunThroughThis(transform());
    // By index: a step could in principle join more components while we walk.
    for (size_t i = 0; i < externalConnections.size(); ++i) {
        GenerateMe* gm = externalConnections[i].Get();
        if (gm) RunThroughThis(gm->transform());
    }
}

void GenerateMe::CheckComponents(engine::Transform* t) {
    if (!t) return;
    engine::GameObject* go = t->gameObject();
    if (Writes()) DLog::Log("Entering the " + Name() + "." + go->name, this);
    context = t;
    if (!transformIGen && !transformIGenSlot) return;
    engine::WalkFields(*go, [&](engine::FieldSlot& slot) {
        // Tested on the field's type before the value is cast, so a part of a reference returns
        // from this branch instead of reaching the asset branch below and being cloned behind the
        // reference's back.
        if (Slots::HoldsSlots(*slot.Field().type)) {
            // The reference itself; its variable (a part of it) is left to the reference.
            IGeneratableSlot* in = Slots::AsSlot(slot);
            if (!in || !transformIGenSlot) return;
            if (Writes())
                addr0 = Name() + "." + go->name + "." + slot.Owner()->GetTypeInfo()->Name();
            IGeneratableSlot* out = nullptr;
            (this->*transformIGenSlot)(in, out);
            if (out && out != in) {
                in->SetRef(out->GetRef());
                in->SetData(*out);
            }
            // Marked whether or not out was set: the cloning and propagating steps edit through in
            // and leave out null, so out cannot tell if anything changed.
            slot.MarkChanged();
            return;
        }
        if (!transformIGen || !slot.IsReference()) return;
        const engine::TypeInfo* type = slot.ReferenceType();
        if (!type || !type->IsA(GeneratableAsset::StaticType())) return;
        if (Writes()) {
            addr0 = Name() + "." + go->name + "." + slot.Owner()->GetTypeInfo()->Name();
            if (slot.Index() >= 0) addr0 += " [" + std::to_string(slot.Index()) + "]";
        }
        GeneratableAsset* out = nullptr;
        (this->*transformIGen)(dynamic_cast<GeneratableAsset*>(slot.ReferenceTarget()), out);
        if (out && slot.SetReferenceTarget(out)) slot.MarkChanged();
    });
}

GeneratableAsset* GenerateMe::GetClone(const GeneratableAsset* original) const {
    if (!original) return nullptr;
    // Matches by pointer, not by name. The index pairs the two lists, so they must grow together
    // and keep their order.
    for (size_t i = 0; i < gens.size() && i < clones.size(); ++i)
        if (gens[i].GetEvenIfDestroying() == original) return clones[i].get();
    return nullptr;
}

GeneratableAsset* GenerateMe::CloneIfNeeded(GeneratableAsset* igen, bool& needed) {
    needed = false;
    if (!igen || igen->name.empty() || igen->name[0] != '_') return nullptr;
    // Must come before the lookup by source. A clone keeps the leading underscore, as "_hp" under
    // root "Orc" becomes "_hp [Orc]", so the name test alone would clone it again on a second
    // walk.
    const bool ours = std::any_of(clones.begin(), clones.end(),
                                  [igen](const auto& c) { return c.get() == igen; });
    if (ours) {
        needed = true;
        return igen;
    }
    GeneratableAsset* clone = GetClone(igen);
    if (!clone) {
        std::unique_ptr<GeneratableAsset> made = igen->GetClone(Name());
        if (!made) {
            DLog::Error("GenerateMe: " + igen->name + " (" + igen->GetTypeInfo()->Name() +
                            ") cannot be cloned for " + Name(),
                        this);
            // needed is still false, so the field keeps the shared source. Nothing is recorded
            // either, and the next field with this asset tries again and logs again.
            return nullptr;
        }
        // The raw pointer is taken first because the move on the next line empties made.
        clone = made.get();
        clones.push_back(std::shared_ptr<GeneratableAsset>(std::move(made)));
        gens.push_back(igen);
        if (Writes()) DLog::Log(addr0 + " gets new clone!", this);
    } else if (Writes()) {
        DLog::Log(addr0 + " gets existing clone reference", this);
    }
    needed = true;
    return clone;
}

void GenerateMe::CreateCloneForIGen(GeneratableAsset* igenIn, GeneratableAsset*& igenOut) {
    bool needed = false;
    GeneratableAsset* clone = CloneIfNeeded(igenIn, needed);
    igenOut = needed ? clone : nullptr;
}

void GenerateMe::CreateCloneForIGenSlot(IGeneratableSlot* igenSlotIn,
                                        IGeneratableSlot*& igenSlotOut) {
    igenSlotOut = nullptr;
    if (!igenSlotIn || !igenSlotIn->UsesRef()) return;
    bool needed = false;
    GeneratableAsset* clone = CloneIfNeeded(igenSlotIn->GetRef(), needed);
    if (needed) igenSlotIn->SetRef(clone);
}

void GenerateMe::PropagateDataForIGenSlot(IGeneratableSlot* igenSlotIn,
                                          IGeneratableSlot*& igenSlotOut) {
    igenSlotOut = nullptr;
    if (!igenSlotIn || !mySlot || igenSlotIn == mySlot || !igenSlotIn->UsesRef()) return;
    GeneratableAsset* asset = igenSlotIn->GetRef();
    // Two empty references do not count as equal. The assets are already the same here, so only
    // the data is copied.
    if (asset && asset == mySlot->GetRef()) igenSlotIn->SetData(*mySlot);
}

void GenerateMe::FindTrendDataForIGenSlot(IGeneratableSlot* igenSlotIn,
                                          IGeneratableSlot*& igenSlotOut) {
    igenSlotOut = nullptr;
    if (!igenSlotIn || !mySlot || igenSlotIn == mySlot || !igenSlotIn->UsesRef()) return;
    GeneratableAsset* asset = igenSlotIn->GetRef();
    // Each match overwrites the one before and the walk does not stop early, which is why the last
    // one wins.
    if (asset && asset == mySlot->GetRef()) resSlot = igenSlotIn;
}

void GenerateMe::AddAsExternalConnection(GenerateMe* gm) {
    if (!gm || gm == this) {
        DLog::Error(
            "GenerateMe: AddAsExternalConnection on " + Name() + " needs another GenerateMe", this);
        return;
    }
    // Linked both ways, so RunThroughAll started on either component reaches both hierarchies.
    externalConnections.push_back(gm);
    gm->externalConnections.push_back(this);
    gm->external = true;
    // An earlier PropagateData or FindTrend may have left its own steps installed; the walk below
    // has to clone.
    UseCloningSteps();
    RunThroughThis(gm->transform());
    // Copied after the walk so that gm also holds the clones just made for it. These are separate
    // lists sharing ownership: entries added to one later do not appear in the other.
    gm->clones = clones;
    gm->gens = gens;
}

void GenerateMe::PropagateData(IGeneratableSlot* igs) {
    mySlot = igs;
    // With no asset step, plain asset fields are passed over and only references are handled.
    transformIGen = nullptr;
    transformIGenSlot = &GenerateMe::PropagateDataForIGenSlot;
    RunThroughAll();
}

IGeneratableSlot* GenerateMe::FindTrend(IGeneratableSlot* igs) {
    mySlot = igs;
    // Cleared first, or a search without a match would return the result of the previous one.
    resSlot = nullptr;
    transformIGen = nullptr;
    transformIGenSlot = &GenerateMe::FindTrendDataForIGenSlot;
    RunThroughAll();
    return resSlot;
}

}  // namespace kitbag
