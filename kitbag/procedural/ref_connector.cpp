// RefConnector: its description.
#include "kitbag/procedural/ref_connector.h"

namespace kitbag {

HUSHRUN_REGISTER_TYPE(RefConnector)

void RefConnector::Describe(engine::ClassBuilder<RefConnector>& b) {
    b.Field("sceneObjs", &RefConnector::sceneObjs);
    // materials: materials have no field kind in content yet; they are set up in code.
}

}  // namespace kitbag
