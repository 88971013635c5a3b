// RefConnector: its description.
#include "kitbag/procedural/ref_connector.h"

#include "engine/render/render_fields.h"

namespace kitbag {

// Registers the type and exposes its two lists by name, leaving every use of them to other code.
HUSHRUN_REGISTER_TYPE(RefConnector)

void RefConnector::Describe(engine::ClassBuilder<RefConnector>& b) {
    b.Field("sceneObjs", &RefConnector::sceneObjs).Field("materials", &RefConnector::materials);
}

}  // namespace kitbag
