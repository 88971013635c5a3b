// Input timelines: reading good and broken files, replaying them at the right frames, and
// recording a session that replays the same.
#include "engine/input/input_replay.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "support/engine_fixture.h"
#include "support/temp_folder.h"

namespace {

using namespace engine;
using T = InputEvent::Type;

class InputReplayTest : public testing_support::EngineTest {};

TEST_F(InputReplayTest, ParsesEveryKindOfEventSkippingCommentsAndBlankLines) {
    // Besides one line for each kind of event, the text mixes in indentation, a CRLF ending, a
    // whole frame number written as 7.0 and a last line without a newline. All of these must be
    // accepted.
    const std::string text =
        "# a hand-written timeline\n"
        "\n"
        "{\"frame\": 2, \"touch\": \"down\", \"id\": 0, \"x\": 270, \"y\": 300}\n"
        "  {\"frame\": 2, \"touch\": \"move\", \"id\": 1, \"x\": 1.5, \"y\": -2}\r\n"
        "{\"frame\": 3, \"touch\": \"up\", \"id\": 0, \"x\": 271, \"y\": 301}\n"
        "{\"frame\": 3, \"touch\": \"cancel\", \"id\": 1, \"x\": 0, \"y\": 0}\n"
        "{\"frame\": 4, \"mouse\": \"move\", \"x\": 10, \"y\": 20}\n"
        "{\"frame\": 4, \"mouse\": \"down\", \"button\": 1, \"x\": 10, \"y\": 20}\n"
        "{\"frame\": 5, \"mouse\": \"up\", \"button\": 2, \"x\": 11, \"y\": 21}\n"
        "{\"frame\": 6, \"key\": \"down\", \"code\": \"Space\"}\n"
        "{\"frame\": 7.0, \"key\": \"up\", \"code\": \"F12\"}\n"
        "{\"frame\": 8, \"scroll\": [0, -1]}";
    std::string error;
    auto timeline = InputTimeline::Parse(text, "hand.jsonl", error);
    ASSERT_TRUE(timeline) << error;
    // The list keeps file order, also among events that share a frame. A mouse move carries button
    // 0, since its line has no button field.
    const std::vector<TimedInputEvent> expected = {
        {2, InputEvent::Touch(T::TouchDown, 0, {270, 300})},
        {2, InputEvent::Touch(T::TouchMove, 1, {1.5f, -2})},
        {3, InputEvent::Touch(T::TouchUp, 0, {271, 301})},
        {3, InputEvent::Touch(T::TouchCancel, 1, {0, 0})},
        {4, InputEvent::Mouse(T::MouseMove, 0, {10, 20})},
        {4, InputEvent::Mouse(T::MouseDown, 1, {10, 20})},
        {5, InputEvent::Mouse(T::MouseUp, 2, {11, 21})},
        {6, InputEvent::Key(T::KeyDown, KeyCode::Space)},
        {7, InputEvent::Key(T::KeyUp, KeyCode::F12)},
        {8, InputEvent::Wheel({0, -1})},
    };
    EXPECT_EQ(timeline->events, expected);

    // What is written reads back the same.
    auto again = InputTimeline::Parse(timeline->ToText(), "written", error);
    ASSERT_TRUE(again) << error << "\n" << timeline->ToText();
    EXPECT_EQ(again->events, expected);
}

TEST_F(InputReplayTest, BadLinesNameTheFileTheLineAndWhatWasExpected) {
    struct Case {
        const char* line;
        const char* message;  // expected after "bad.jsonl:2: "
    };
    // Most lines use frame 5, the frame of the good line before them, so that only the fault under
    // test can trip the parser. Frame 4 is the decreasing case. In the first case the cut-off
    // object is 28 characters long, so the error lies at column 29, just past its end.
    const Case cases[] = {
        {"{\"frame\": 1, \"touch\": \"down\"",
         "column 29: malformed JSON: syntax error while parsing object - unexpected end of input; "
         "expected '}'"},
        {"[1, 2]", "expected an object like {\"frame\": 1, \"touch\": \"down\", ...}, got [1,2]"},
        {"{\"touch\": \"down\", \"id\": 0, \"x\": 1, \"y\": 1}", "missing \"frame\""},
        {"{\"frame\": 0, \"key\": \"down\", \"code\": \"A\"}",
         "\"frame\" must be a whole number from 1 up, got 0"},
        {"{\"frame\": 2.5, \"key\": \"down\", \"code\": \"A\"}",
         "\"frame\" must be a whole number from 1 up, got 2.5"},
        {"{\"frame\": 4, \"key\": \"down\", \"code\": \"A\"}",
         "frame 4 comes after frame 5 (frames must not decrease)"},
        {"{\"frame\": 5}", "expected one of \"touch\", \"mouse\", \"key\" or \"scroll\""},
        {"{\"frame\": 5, \"touch\": \"down\", \"key\": \"up\"}",
         "one event per line: both \"touch\" and \"key\""},
        {"{\"frame\": 5, \"touch\": \"press\", \"id\": 0, \"x\": 1, \"y\": 1}",
         "\"touch\" must be one of \"down\", \"move\", \"up\", \"cancel\", got \"press\""},
        {"{\"frame\": 5, \"touch\": \"down\", \"id\": -1, \"x\": 1, \"y\": 1}",
         "\"id\" must be a whole number from 0 to 1000, got -1"},
        {"{\"frame\": 5, \"touch\": \"down\", \"id\": 0, \"x\": 1}", "missing \"y\""},
        {"{\"frame\": 5, \"touch\": \"down\", \"id\": 0, \"x\": \"1\", \"y\": 1}",
         "\"x\" must be a number, got \"1\""},
        {"{\"frame\": 5, \"touch\": \"down\", \"id\": 0, \"x\": 1, \"y\": 1, \"button\": 0}",
         "unknown field \"button\" for a touch event (takes id, x, y)"},
        {"{\"frame\": 5, \"mouse\": \"down\", \"x\": 1, \"y\": 1}", "missing \"button\""},
        {"{\"frame\": 5, \"mouse\": \"down\", \"button\": 3, \"x\": 1, \"y\": 1}",
         "\"button\" must be a whole number from 0 to 2, got 3"},
        {"{\"frame\": 5, \"mouse\": \"move\", \"button\": 0, \"x\": 1, \"y\": 1}",
         "unknown field \"button\" for a mouse event (takes x, y, and button for down and up)"},
        {"{\"frame\": 5, \"key\": \"down\", \"code\": \"space\"}",
         "\"code\" must name a key (\"Space\", \"A\", \"Alpha1\", \"LeftArrow\" ...; mouse buttons "
         "are mouse events), got \"space\""},
        {"{\"frame\": 5, \"key\": \"down\", \"code\": \"Mouse0\"}",
         "\"code\" must name a key (\"Space\", \"A\", \"Alpha1\", \"LeftArrow\" ...; mouse buttons "
         "are mouse events), got \"Mouse0\""},
        {"{\"frame\": 5, \"scroll\": [0]}", "\"scroll\" must be [dx, dy], got [0]"},
        {"{\"frame\": 5, \"scroll\": [0, null]}", "\"scroll\"[1] must be a number, got null"},
    };
    for (const Case& c : cases) {
        std::string text = "{\"frame\": 5, \"scroll\": [0, 1]}\n" + std::string(c.line) + "\n";
        std::string error;
        EXPECT_FALSE(InputTimeline::Parse(text, "bad.jsonl", error)) << c.line;
        const std::string prefix = std::string("bad.jsonl:2: ") + c.message;
        // Only the start of the error is compared, so a message may go on with more detail than
        // the table holds.
        EXPECT_EQ(error.substr(0, prefix.size()), prefix) << c.line;
    }
}

TEST_F(InputReplayTest, MissingFileOrADirectoryIsAClearError) {
    // The three paths fail for different reasons: one cannot be opened, one is a directory, and
    // one is a device that never reaches an end. The last must be refused by its file type, as
    // reading it to the end would hang.
    const std::pair<const char*, const char*> cases[] = {
        {"/nonexistent/replay.jsonl",
         "/nonexistent/replay.jsonl: cannot read the input timeline (cannot open: No such file or "
         "directory)"},
        {"/tmp", "/tmp: cannot read the input timeline (is a directory, not a file)"},
        {"/dev/zero", "/dev/zero: cannot read the input timeline (is not a regular file)"},
    };
    for (const auto& [path, message] : cases) {
        std::string error;
        EXPECT_FALSE(InputTimeline::Load(path, error));
        // Here the whole message must match, including the path in front; there is no line number
        // because no line was read.
        EXPECT_EQ(error, message);
    }
}

TEST_F(InputReplayTest, ReplayQueuesEachEventInItsFrameCountingFromStart) {
    Engine::Run(10);  // a replay may start mid-run: its frames count from there
    InputTimeline timeline;
    // Frames 2 and 4 are left without events, which shows that the replay waits for the right
    // frame and does not hand out one event per step. Frame 5 has two, and both must arrive
    // together.
    timeline.events = {
        {1, InputEvent::Touch(T::TouchDown, 0, {100, 100})},
        {3, InputEvent::Touch(T::TouchMove, 0, {120, 100})},
        {5, InputEvent::Touch(T::TouchUp, 0, {120, 100})},
        {5, InputEvent::Key(T::KeyDown, KeyCode::Escape)},
    };
    InputReplay::Start(timeline);
    std::vector<std::string> seen;
    for (int frame = 1; frame <= 7; ++frame) {
        // The replay feeds its events within the step, so what is due in this frame is already
        // visible through Input when Step returns.
        Engine::Step();
        EXPECT_EQ(InputReplay::CurrentFrame(), frame);
        // Packs the frame into a short string: its number, one phase digit per touch, then "esc"
        // if Escape went down. Frame 5 gives "5:3esc".
        std::string s = std::to_string(frame) + ":";
        for (const Touch& t : Input::touches()) s += std::to_string(static_cast<int>(t.phase));
        if (Input::GetKeyDown(KeyCode::Escape)) s += "esc";
        seen.push_back(s);
    }
    // Phases: 0 began, 1 moved, 2 stationary, 3 ended.
    EXPECT_EQ(seen, (std::vector<std::string>{"1:0", "2:2", "3:1", "4:2", "5:3esc", "6:", "7:"}));
    EXPECT_TRUE(InputReplay::IsFinished());
}

// Plays a session live while recording it, then loads the file into a reset engine and plays it
// again. The two runs are compared frame by frame through what Input reports, not through the
// events themselves.
TEST_F(InputReplayTest, RecordedSessionReplaysTheSameTouches) {
    testing_support::TempFolder dir("input");
    const std::string path = dir.path + "/session.jsonl";
    std::string error;
    ASSERT_TRUE(InputRecorder::Start(path, error)) << error;

    // A session: events arrive from the window between frames.
    const std::vector<std::vector<InputEvent>> session = {
        {InputEvent::Touch(T::TouchDown, 0, {10.25f, 900.5f})},
        {},
        {InputEvent::Touch(T::TouchMove, 0, {33.3f, 870.1f}),
         InputEvent::Touch(T::TouchDown, 1, {400, 20}), InputEvent::Wheel({0, -2})},
        {InputEvent::Mouse(T::MouseDown, 0, {1, 2}), InputEvent::Key(T::KeyDown, KeyCode::W)},
        {InputEvent::Touch(T::TouchUp, 0, {33.3f, 870.1f}),
         InputEvent::Mouse(T::MouseUp, 0, {1, 2}), InputEvent::Key(T::KeyUp, KeyCode::W),
         InputEvent::Touch(T::TouchCancel, 1, {401, 21})},
        {},
    };
    // Describes the input state of the current frame as text: finger, phase and position of each
    // touch, then the one-frame flags of the mouse button and the W key, and the scroll.
    auto snapshot = [] {
        std::ostringstream s;
        for (const Touch& t : Input::touches())
            s << t.fingerId << "/" << static_cast<int>(t.phase) << "/" << t.position.x << ","
              << t.position.y << ";";
        s << Input::GetMouseButtonDown(0) << Input::GetMouseButtonUp(0)
          << Input::GetKeyDown(KeyCode::W) << Input::GetKeyUp(KeyCode::W)
          << Input::mouseScrollDelta().y;
        return s.str();
    };
    std::vector<std::string> live;
    for (const auto& frame : session) {
        // Events must be queued before the step, because the step is what turns them into the
        // state snapshot reads.
        for (const InputEvent& e : frame) Input::QueueEvent(e);
        Engine::Step();
        live.push_back(snapshot());
    }
    // Recording ends before the file is loaded and the replay begins, so the replay's own input is
    // not part of the recording.
    InputRecorder::Stop();
    EXPECT_FALSE(InputRecorder::IsRecording());

    // The live run may leave state behind, such as the last tap. Resetting gives the replay the
    // same blank start.
    Engine::Reset();
    auto timeline = InputTimeline::Load(path, error);
    ASSERT_TRUE(timeline) << error;
    // The session's frames hold 1, 0, 3, 2, 4 and 0 events, 10 in all, so nothing was dropped or
    // written twice.
    EXPECT_EQ(timeline->events.size(), 10u);
    InputReplay::Start(*timeline);
    std::vector<std::string> replayed;
    // Runs as many steps as the live session, including the empty last frame, where the ended
    // touches must be gone.
    for (size_t i = 0; i < session.size(); ++i) {
        Engine::Step();
        replayed.push_back(snapshot());
    }
    EXPECT_EQ(replayed, live);
}

// A failed start must leave the recorder off, not half started, and give the reason through the
// error string.
TEST_F(InputReplayTest, RecorderReportsAnUnwritablePath) {
    std::string error;
    EXPECT_FALSE(InputRecorder::Start("/nonexistent/dir/out.jsonl", error));
    EXPECT_EQ(error, "/nonexistent/dir/out.jsonl: cannot open for recording input");
    EXPECT_FALSE(InputRecorder::IsRecording());
}

}  // namespace
