// SceneReference: a serialisable scene path; it reads as the path string the scene loader takes.
#pragma once

#include <string>

namespace kitbag {

struct SceneReference {
    // The content path of one scene of the build, e.g. "scenes/level1.json".
    std::string scenePath;

    operator const std::string&() const { return scenePath; }  // NOLINT: used as the path itself
};

}  // namespace kitbag
