// The finger of the disabled tests that record a replay: every touch it makes goes into the
// input queue and into `timeline` at its frame.
#pragma once

#include "engine/core/vector2.h"
#include "engine/input/input.h"
#include "engine/input/input_replay.h"

namespace testing_support {

class RecordingFinger {
public:
    engine::InputTimeline timeline;

protected:
    void Queue(int frame, engine::InputEvent::Type type, engine::Vector2 at) {
        const engine::InputEvent e = engine::InputEvent::Touch(type, 0, at);
        engine::Input::QueueEvent(e);
        timeline.events.push_back({frame, e});
    }
    void Down(int frame, engine::Vector2 at) {
        press_ = finger_ = at;
        down_ = true;
        Queue(frame, engine::InputEvent::Type::TouchDown, at);
    }
    void Up(int frame) {
        down_ = false;
        Queue(frame, engine::InputEvent::Type::TouchUp, finger_);
    }

    engine::Vector2 press_, finger_;  // where the finger went down and where it is
    bool down_ = false;
};

}  // namespace testing_support
