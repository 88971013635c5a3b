// The canvas module's shared state and its frame-loop hook (pointer event dispatch in the input
// phase; everything dropped on engine reset). Not for game code.
#pragma once

#ifndef HUSHRUN_ENGINE_INTERNALS
#error "engine internals: code outside the engine uses the modules' public headers"
#endif

#include <cstdint>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/event_system.h"

namespace engine {

class Canvas;

class UiSystem : public Subsystem {
public:
    struct PointerState {
        PointerEventData data;
        bool seen = false;
    };
    struct Data {
        std::vector<Canvas*> canvases;     // enabled, in enable order
        std::vector<Canvas*> sortedRoots;  // root canvases in draw order
        bool rootsCollected = false;       // sortedRoots holds the current root canvases
        uint64_t canvasCounter = 0;
        PointerSource source;
        std::vector<PointerSample> samples;
        std::vector<PointerState> pointers;
    };

    static Data& State();
    // Hooks the module into the frame loop (once).
    static void EnsureRegistered();

    void ReadInput() override;
    void Reset() override;
};

}  // namespace engine
