// InputHelper: every touch reader of the framework and the game goes through here. Real touches
// come first; without any, mouse button 0 is turned into one synthetic touch (finger 0), so the
// same code runs on a phone, on a desktop and in the editor.
//
// The list is built once per frame and kept in a buffer of its own, so readers in one frame see
// the same touches (the synthetic touch's delta is measured once per frame, whoever asks first)
// and a steady frame allocates nothing. The synthetic touch is never cancelled: it begins on the
// mouse press, moves (also with a zero delta) while held and ends on the release.
#pragma once

#include <optional>
#include <vector>

#include "engine/input/input.h"

namespace kitbag {

class InputHelper {
public:
    // The touch made from the mouse in the last frame that built one; empty while the mouse is
    // up or a real touch is down.
    static inline std::optional<engine::Touch> lastFakeTouch;

    // This frame's touches: the real ones, else the synthetic one, else none. The reference is
    // good until the next frame's first call.
    static const std::vector<engine::Touch>& GetTouches();

private:
    static void Build();
};

}  // namespace kitbag
