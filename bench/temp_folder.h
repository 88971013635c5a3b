// A fresh temporary folder for a benchmark's files, removed on destruction (tests/support/
// temp_folder.h, shared with the tests).
#pragma once

#include "support/temp_folder.h"

namespace bench_support {

struct TempFolder : testing_support::TempFolder {
    TempFolder() : testing_support::TempFolder("bench") {}
};

}  // namespace bench_support
