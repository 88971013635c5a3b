// SceneReference: a serialisable scene path; it reads as the path string the scene loader takes.
// In content files it is the bare path ("scenes/level1.json"), and a path naming no file is an
// error at load time rather than a failed scene load later.
#pragma once

#include <string>

#include "engine/core/class_description.h"

namespace kitbag {

struct SceneReference {
    // The content path of one scene of the build, e.g. "scenes/level1.json".
    std::string scenePath;

    operator const std::string&() const { return scenePath; }  // NOLINT: used as the path itself
};

}  // namespace kitbag

template <>
struct engine::FieldCodec<kitbag::SceneReference> {
    static std::string Expected() { return "a scene path (\"scenes/level1.json\")"; }
    static bool Read(const DataValue& in, kitbag::SceneReference& out, ReadContext& ctx);
    static void Write(const kitbag::SceneReference& v, DataOut out, WriteContext&) {
        out.SetString(v.scenePath);
    }
};
