// IGeneratableSlot: a place that may point at a clonable asset (the variable references).
#pragma once

namespace kitbag {

class GeneratableAsset;

class IGeneratableSlot {
public:
    virtual ~IGeneratableSlot() = default;
    // True when the slot uses an asset rather than its own constant.
    virtual bool UsesRef() const = 0;
    // The asset it points at (null when none).
    virtual GeneratableAsset* GetRef() const = 0;
    // Points at another asset; one of the wrong kind leaves the slot with none.
    virtual void SetRef(GeneratableAsset* newRef) = 0;
    // Takes the data of another slot of the same kind (a slot of another kind is ignored).
    virtual void SetData(const IGeneratableSlot& slotData) = 0;
};

}  // namespace kitbag
