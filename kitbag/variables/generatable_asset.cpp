// GeneratableAsset: cloning through the type record.
#include "kitbag/variables/generatable_asset.h"

namespace kitbag {

// Creates an object of the source's runtime class, then copies the fields, sets the name and runs
// OnLoaded, in that order, so OnLoaded sees the finished copy.
std::unique_ptr<GeneratableAsset> GeneratableAsset::GetClone(
    const std::string& generatedName) const {
    std::unique_ptr<engine::Object> made(GetTypeInfo()->Create());
    auto* asset = dynamic_cast<GeneratableAsset*>(made.get());
    if (!asset) return nullptr;
    // Ownership moves only after the cast succeeds; on the early return `made` still frees the
    // object.
    made.release();
    std::unique_ptr<GeneratableAsset> clone(asset);
    clone->CopyFieldsFrom(*this);
    clone->name = name + " [" + generatedName + "]";
    clone->OnLoaded();
    return clone;
}

}  // namespace kitbag
