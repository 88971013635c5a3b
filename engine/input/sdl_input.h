// Window events to input events: the window owner passes every SDL event here. Finger positions
// arrive normalised (0..1 from the top-left) and mouse positions in window units from the
// top-left; both become screen pixels from the bottom-left (Screen::width x Screen::height).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/vector2.h"

namespace engine {

// Queues the input events of one SDL event (an `SDL_Event*`); other events are ignored. Key
// repeats are dropped.
void HandleSdlEvent(const void* sdlEvent);
// Forgets the device fingers seen so far (an engine reset ends every touch).
void ResetSdlInput();

// A window point (origin top-left, in a window of windowWidth x windowHeight units) in screen
// pixels, origin bottom-left: the window's top edge is y = Screen::height.
Vector2 WindowToScreen(float x, float y, int windowWidth, int windowHeight);

// Small finger ids for the device's arbitrary ones: the lowest free id when a finger goes down,
// free again once it is up.
class FingerIdMap {
public:
    // The small id for a device finger, given one if it has none yet.
    int Acquire(int64_t deviceId);
    // The small id, or -1 when the finger is not down.
    int Find(int64_t deviceId) const;
    void Release(int64_t deviceId);
    void Clear() { ids_.clear(); }

private:
    std::vector<int64_t> ids_;  // index = small id; -1 marks a free slot
};

}  // namespace engine
