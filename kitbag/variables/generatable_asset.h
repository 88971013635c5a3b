// GeneratableAsset: the base of the framework's data assets that can be cloned per spawned object.
// A clone is a new asset of the same class with the source's fields, named
// "<source name> [<generatedName>]", and has OnLoaded run like a freshly loaded asset.
#pragma once

#include <memory>
#include <string>

// component.h defines HookMaskOf, which the type records of data assets need too.
#include "engine/core/component.h"
#include "engine/core/data_asset.h"
#include "kitbag/variables/i_generatable.h"

namespace kitbag {

class GeneratableAsset : public engine::DataAsset, public IGeneratable {
    HUSHRUN_TYPE(GeneratableAsset, engine::DataAsset)

public:
    // Null when the class cannot be created by its type record (abstract classes).
    std::unique_ptr<GeneratableAsset> GetClone(const std::string& generatedName) const override;

protected:
    GeneratableAsset() = default;
    // Copies this class's fields from `source`, which is of the same class. Each class with
    // fields calls its base first.
    virtual void CopyFieldsFrom(const GeneratableAsset& source) { (void)source; }
};

}  // namespace kitbag
