// The publisher SDK's remote config reader: any file gives the file's whole number or the
// fallback, never a throw.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "game/services/sdk/publisher_sdk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using game::PublisherSdk;
    fuzz::WriteFile(fuzz::Folder() / "remote_config.json", data, size);
    game::PublisherSdkConfig config;
    // A refused key keeps the SDK from starting its clock; the remote values still read.
    config.appKey = "refused";
    config.dataFolder = fuzz::Folder().string();
    PublisherSdk::Init(config);
    for (const char* key : {"color_scheme", "controls_mode", "", "a"})
        (void)PublisherSdk::GetRemoteInt(key, 7);
    PublisherSdk::Shutdown();
    return 0;
}
