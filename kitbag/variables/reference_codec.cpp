// The names of a reference's use modes, for content files.
#include "kitbag/variables/reference_codec.h"

namespace kitbag {

void DeclareUseModeNames() {
    static const bool declared = [] {
        using M = VariableReference::UseMode;
        engine::DeclareEnum<M>({{"useConstant", M::useConstant},
                                {"useVariable", M::useVariable},
                                {"monitorVariable", M::monitorVariable}});
        return true;
    }();
    (void)declared;
}

}  // namespace kitbag
