// The sprite reader: any text rasterises within its size bounds or gives an error naming the file.
#include <cstdint>
#include <string>

#include "engine/render/sprite.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::SpriteLibrary;
    fuzz::Folder();  // quiet logs
    engine::SpriteImage image;
    std::string error;
    if (SpriteLibrary::Rasterize(fuzz::Text(data, size), "sprites/fuzz.json", image, error)) {
        if (image.width < 1 || image.height < 1 || image.width > 2048 || image.height > 2048 ||
            image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4)
            __builtin_trap();
    } else if (error.rfind("sprites/fuzz.json", 0) != 0) {
        __builtin_trap();
    }
    return 0;
}
