// Input timelines: device events stamped with the frame they belong to, read from and written to
// files (the format is in engine/input/README.md), played back into the input phase (--replay) and
// recorded from a window session (--record).
//
// Frames count from the start of the replay or recording: frame 1 is the first frame stepped
// after Start. A replay started before the first frame of a run therefore stamps events with the
// Time::frameCount the game sees in that frame.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input.h"

namespace engine {

struct TimedInputEvent {
    int frame = 1;  // 1 or more
    InputEvent event;
    bool operator==(const TimedInputEvent&) const = default;
};

struct InputTimeline {
    // In file order; frames never decrease.
    std::vector<TimedInputEvent> events;

    // Reads a timeline file; on failure returns nullopt and puts "<path>:<line>: <what>" in error.
    static std::optional<InputTimeline> Load(const std::string& path, std::string& error);
    // The same for text already in memory; `source` names it in errors.
    static std::optional<InputTimeline> Parse(std::string_view text, std::string_view source,
                                              std::string& error);
    // The whole timeline in the file format (a comment line, then one line per event).
    std::string ToText() const;
    bool Save(const std::string& path, std::string& error) const;

    // Writes one event line (without the newline) into buf; returns its length, or 0 when it does
    // not fit. Allocation-free, for the recorder.
    static size_t FormatLine(const TimedInputEvent& e, char* buf, size_t capacity);
};

// Plays a timeline into the input phase: before each frame's input is read, the events stamped
// with that frame are queued.
class InputReplay {
public:
    static void Start(InputTimeline timeline);
    static void Stop();
    static bool IsActive();
    // Active and every event has been queued.
    static bool IsFinished();
    // The frame of the replay being (or last) read; 0 before its first frame.
    static int CurrentFrame();

    // Called by the input phase.
    static void FeedFrame();
};

// Writes every device event of a session to a timeline file, stamped with its frame.
class InputRecorder {
public:
    // Opens (truncates) the file; false with the reason in error when it cannot be written.
    static bool Start(const std::string& path, std::string& error);
    // Flushes and closes the file; a no-op when not recording.
    static void Stop();
    static bool IsRecording();

    // Called by the input phase with the events queued for the frame being read.
    static void Capture(const std::vector<InputEvent>& events);
};

}  // namespace engine
