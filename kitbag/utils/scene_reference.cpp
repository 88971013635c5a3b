// SceneReference: reading it from content, with the check that the scene file is there.
#include "kitbag/utils/scene_reference.h"

#include "engine/core/content.h"

// Accepts a non-empty string that names an existing content file and reports anything else through
// the context. The output is written only after both checks pass, so a failed read leaves it
// unchanged.
bool engine::FieldCodec<kitbag::SceneReference>::Read(const DataValue& in,
                                                      kitbag::SceneReference& out,
                                                      ReadContext& ctx) {
    if (!in.IsString() || in.AsString().empty()) {
        ctx.ExpectError(in, Expected());
        return false;
    }
    const std::string& path = in.AsString();
    if (!Content::FileExists(path)) {
        std::string refused = Content::PathError(path);
        // PathError's own explanation wins; the generic message is for when it has none.
        ctx.Error(in, refused.empty() ? "there is no scene file '" + path + "'" : refused);
        return false;
    }
    out.scenePath = path;
    return true;
}
