// IGeneratable: an asset that can be cloned, so one authored asset can give each spawned object
// its own copy.
#pragma once

#include <memory>
#include <string>

namespace kitbag {

class GeneratableAsset;

class IGeneratable {
public:
    virtual ~IGeneratable() = default;
    // A new copy, owned by the caller.
    virtual std::unique_ptr<GeneratableAsset> GetClone(const std::string& generatedName) const = 0;
};

}  // namespace kitbag
