// GenerateMe: gives a spawned object its own copies of the shared assets whose names begin with
// an underscore. Placed on a root, it walks the root and every descendant when it wakes, visiting
// every described field of every component (engine::WalkFields): fields that hold a clonable
// asset (a Ref to a GeneratableAsset kind, alone or in an array) get this hierarchy's clone, and
// variable references that use such an asset are pointed at it. One clone is made per source
// asset and shared by the whole hierarchy (and by hierarchies joined to it), named
// "<source> [<root's name>]". It also copies a reference's data to every equal reference of the
// hierarchy (PropagateData) and finds such a reference (FindTrend).
//
// Choices made here:
// - Fields inside described records are walked too; a reference's own variable is handled only
//   through the reference (so a reference in constant mode leaves its asset alone).
// - An asset that already is one of this component's clones is kept as it is, so walking twice
//   never clones a clone.
// - Clones are shared by the components that made or received them and live while any of those
//   does.
// - A replacement given by a slot step is copied into the field with SetRef and SetData.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "kitbag/variables/generatable_asset.h"
#include "kitbag/variables/i_generatable_slot.h"

namespace kitbag {

class GenerateMe : public engine::Behaviour {
    HUSHRUN_TYPE(GenerateMe, engine::Behaviour)

public:
    // The step applied to each asset field: gives a replacement in igenOut or leaves it null.
    using IGenStep = void (GenerateMe::*)(GeneratableAsset* igenIn, GeneratableAsset*& igenOut);
    // The step applied to each reference: gives a replacement in igenSlotOut or leaves it null.
    using IGenSlotStep = void (GenerateMe::*)(IGeneratableSlot* igenSlotIn,
                                              IGeneratableSlot*& igenSlotOut);

    // Other components joined to this one; their hierarchies share this one's clones.
    std::vector<engine::Ref<GenerateMe>> externalConnections;
    // Set on a component another one has joined: it does not walk by itself.
    bool external = false;
    // Source assets met so far and their clones, same index.
    std::vector<engine::Ref<GeneratableAsset>> gens;
    std::vector<std::shared_ptr<GeneratableAsset>> clones;
    // The reference being propagated or searched, and the search result (only during and right
    // after a walk).
    IGeneratableSlot* mySlot = nullptr;
    IGeneratableSlot* resSlot = nullptr;
    // The node being walked and the field being handled, for messages.
    engine::Ref<engine::Transform> context;
    std::string addr0;
    IGenStep transformIGen = nullptr;
    IGenSlotStep transformIGenSlot = nullptr;

    static void Describe(engine::ClassBuilder<GenerateMe>& b) {
        b.Field("externalConnections", &GenerateMe::externalConnections);
        b.Field("external", &GenerateMe::external);
    }

    void Awake() override;

    // This object and its descendants, then each joined component's object and descendants.
    void RunThroughAll();
    // t and all its descendants.
    void RunThroughThis(engine::Transform* t);
    // Every field of every component on t.
    void CheckComponents(engine::Transform* t);

    // The clone made for that source asset, or null.
    GeneratableAsset* GetClone(const GeneratableAsset* original) const;
    // Joins gm's hierarchy to this component's clones.
    void AddAsExternalConnection(GenerateMe* gm);
    // Copies igs's data to every other reference of the walk that uses the same asset.
    void PropagateData(IGeneratableSlot* igs);
    // The last other reference of the walk that uses the same asset as igs, or null.
    IGeneratableSlot* FindTrend(IGeneratableSlot* igs);

    void CreateCloneForIGen(GeneratableAsset* igenIn, GeneratableAsset*& igenOut);
    void CreateCloneForIGenSlot(IGeneratableSlot* igenSlotIn, IGeneratableSlot*& igenSlotOut);
    void PropagateDataForIGenSlot(IGeneratableSlot* igenSlotIn, IGeneratableSlot*& igenSlotOut);
    void FindTrendDataForIGenSlot(IGeneratableSlot* igenSlotIn, IGeneratableSlot*& igenSlotOut);
    // The hierarchy's clone of an underscore asset (made on first meeting), with needed set;
    // null with needed false for anything else.
    GeneratableAsset* CloneIfNeeded(GeneratableAsset* igen, bool& needed);

private:
    void UseCloningSteps();
    std::string Name() const;
};

}  // namespace kitbag
