// Input timeline files (one JSON object per line), their playback and their recording.
#include "engine/input/input_replay.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/internal/content_internal.h"
#include "engine/core/file_io.h"
#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "engine/core/time.h"

namespace engine {

namespace {

using json = nlohmann::json;
using Type = InputEvent::Type;

// Turns lines of JSON into frame-stamped input events and back, feeds them into the input queue
// during playback, and writes live events out while recording. Loading runs each line through the
// shared JSON parser and then ParseLine, which rejects a bad line by throwing LineError; Parse
// turns that into an error string with the line number. Playback and recording each keep one
// file-wide state, and both measure frames as Time::frameCount minus the count at Start. One table
// of kinds drives reading and writing alike, and FormatLine serves both saving and recording.
constexpr size_t LINE_CAPACITY = 160;

// Pairs the JSON spelling of an event with its type. ParseLine searches by group and action,
// KindOf by type.
struct Kind {
    const char* group;  // "touch", "mouse", "key", "scroll"
    const char* action;
    Type type;
};
// Scroll has no action word because its value is the [dx, dy] array. Code that reads action must
// handle scroll first, as ParseLine and FormatLine do, since a std::string or string_view cannot
// be built from null.
constexpr Kind KINDS[] = {
    {"touch", "down", Type::TouchDown}, {"touch", "move", Type::TouchMove},
    {"touch", "up", Type::TouchUp},     {"touch", "cancel", Type::TouchCancel},
    {"mouse", "move", Type::MouseMove}, {"mouse", "down", Type::MouseDown},
    {"mouse", "up", Type::MouseUp},     {"key", "down", Type::KeyDown},
    {"key", "up", Type::KeyUp},         {"scroll", nullptr, Type::Scroll},
};

// A type absent from the table falls back to the first row, touch down, so a new event type needs
// its own row here to be written correctly.
const Kind& KindOf(Type t) {
    for (const Kind& k : KINDS)
        if (k.type == t) return k;
    return KINDS[0];
}

// Fields each group takes besides "frame" and the group itself.
const char* FieldsOf(std::string_view group) {
    if (group == "touch") return "id, x, y";
    if (group == "mouse") return "x, y, and button for down and up";
    if (group == "key") return "code";
    return "nothing else";
}

// Thrown by the parsing helpers and caught in Parse, which adds the source and line number. It
// does not derive from std::exception, so it needs its own catch clause.
struct LineError {
    std::string what;
};

// A value as quoted in errors, in the compact JSON form: cut short, and only a few levels deep,
// so a huge or deeply nested value neither floods the message nor recurses without bound.
constexpr size_t SHOWN_LENGTH = 80;
constexpr int SHOWN_DEPTH = 4;
// Containers down to depth 3 are opened; a non-empty one at depth 4 prints only dots, so
// [[[[[1]]]]] becomes [[[[[...]]]]]. The length checks stop the walk once out has passed the
// limit, which may leave brackets unclosed; Shown then cuts the text anyway.
void AppendShown(const json& v, int depth, std::string& out) {
    if (out.size() > SHOWN_LENGTH) return;
    if (v.is_array() || v.is_object()) {
        const bool array = v.is_array();
        out += array ? '[' : '{';
        if (depth >= SHOWN_DEPTH && !v.empty()) out += "...";
        for (auto it = v.begin(); depth < SHOWN_DEPTH && it != v.end(); ++it) {
            if (it != v.begin()) out += ',';
            if (!array) out += json(it.key()).dump() + ':';
            AppendShown(*it, depth + 1, out);
            if (out.size() > SHOWN_LENGTH) return;
        }
        out += array ? ']' : '}';
        return;
    }
    out += v.dump();
}
// Cuts on a UTF-8 character boundary so that the message stays valid text. The dots come on top of
// the limit, giving at most 83 bytes.
std::string Shown(const json& v) {
    std::string out;
    AppendShown(v, 0, out);
    if (out.size() > SHOWN_LENGTH)
        out.replace(Utf8PrefixLength(out, SHOWN_LENGTH), std::string::npos, "...");
    return out;
}

// Accepts floats with no fractional part, so 3.0 reads as 3 while 3.5 is refused. Both bounds must
// fit in an int, because the result is cast to one.
int WholeNumber(const json& obj, const char* field, long long min, long long max) {
    auto it = obj.find(field);
    if (it == obj.end()) throw LineError{std::string("missing \"") + field + "\""};
    const json& v = *it;
    if (v.is_number_integer() || v.is_number_unsigned() ||
        (v.is_number_float() && std::floor(v.get<double>()) == v.get<double>())) {
        // The range is tested as a double before the cast, since converting a double that does not
        // fit in an int is undefined behaviour.
        double d = v.get<double>();
        if (d >= static_cast<double>(min) && d <= static_cast<double>(max))
            return static_cast<int>(d);
    }
    throw LineError{
        std::string("\"") + field + "\" must be a whole number from " + std::to_string(min) +
        (max == std::numeric_limits<int>::max() ? " up" : " to " + std::to_string(max)) + ", got " +
        Shown(v)};
}

// The what text is the already quoted name of the value, such as "x" or "scroll"[0], and starts
// the error message. The limit of 1e9 applies to both signs and is itself allowed.
float Number(const json& v, const std::string& what) {
    if (!v.is_number()) throw LineError{what + " must be a number, got " + Shown(v)};
    double d = v.get<double>();
    if (!std::isfinite(d) || std::abs(d) > 1e9)
        throw LineError{what + " is out of range: " + Shown(v)};
    return static_cast<float>(d);
}

float NumberField(const json& obj, const char* field) {
    auto it = obj.find(field);
    if (it == obj.end()) throw LineError{std::string("missing \"") + field + "\""};
    return Number(*it, std::string("\"") + field + "\"");
}

// Checks the frame first, then finds the event group, reads that group's fields and finally looks
// for leftovers. A missing or bad field is therefore reported before an unknown one.
TimedInputEvent ParseLine(const json& obj, int previousFrame) {
    if (!obj.is_object())
        throw LineError{"expected an object like {\"frame\": 1, \"touch\": \"down\", ...}, got " +
                        Shown(obj)};
    TimedInputEvent out;
    out.frame = WholeNumber(obj, "frame", 1, std::numeric_limits<int>::max());
    // Equal frames are allowed, so several events can share one frame. Playback walks the list
    // with a single forward cursor and relies on this order.
    if (out.frame < previousFrame)
        throw LineError{"frame " + std::to_string(out.frame) + " comes after frame " +
                        std::to_string(previousFrame) + " (frames must not decrease)"};

    const char* group = nullptr;
    // Goes through all four groups instead of stopping at the first, so that a line naming two of
    // them is refused. A key counts as present even if its value is null.
    for (const char* g : {"touch", "mouse", "key", "scroll"}) {
        if (!obj.contains(g)) continue;
        if (group)
            throw LineError{std::string("one event per line: both \"") + group + "\" and \"" + g +
                            "\""};
        group = g;
    }
    if (!group) throw LineError{"expected one of \"touch\", \"mouse\", \"key\" or \"scroll\""};
    const std::string_view groupName = group;
    const json& action = obj.at(group);

    // Starts with the two names shared by all events; each branch below adds the fields it reads,
    // and the final loop checks the object against the result.
    std::vector<std::string> allowed = {"frame", group};
    InputEvent& e = out.event;
    if (groupName == "scroll") {
        if (!action.is_array() || action.size() != 2)
            throw LineError{"\"scroll\" must be [dx, dy], got " + Shown(action)};
        e = InputEvent::Wheel(
            {Number(action[0], "\"scroll\"[0]"), Number(action[1], "\"scroll\"[1]")});
    } else {
        const Kind* kind = nullptr;
        // Collects the group's valid actions while searching, so a mouse error can list "move",
        // "down", "up" without a second table.
        std::string choices;
        for (const Kind& k : KINDS) {
            if (groupName != k.group) continue;
            choices += (choices.empty() ? "\"" : ", \"") + std::string(k.action) + "\"";
            if (action.is_string() && action.get<std::string>() == k.action) kind = &k;
        }
        if (!kind)
            throw LineError{std::string("\"") + group + "\" must be one of " + choices + ", got " +
                            Shown(action)};
        e.type = kind->type;
        if (groupName == "touch") {
            // Ids up to 1000 are accepted, both ends included.
            e.fingerId = WholeNumber(obj, "id", 0, 1000);
            e.position = {NumberField(obj, "x"), NumberField(obj, "y")};
            allowed.insert(allowed.end(), {"id", "x", "y"});
        } else if (groupName == "mouse") {
            e.position = {NumberField(obj, "x"), NumberField(obj, "y")};
            allowed.insert(allowed.end(), {"x", "y"});
            // A move carries no button, so a "button" field on a move line ends up refused as
            // unknown.
            if (e.type != Type::MouseMove) {
                e.button = WholeNumber(obj, "button", 0, Input::MOUSE_BUTTONS - 1);
                allowed.push_back("button");
            }
        } else {
            auto it = obj.find("code");
            if (it == obj.end()) throw LineError{"missing \"code\""};
            if (it->is_string()) e.key = KeyCodeFromName(it->get<std::string>());
            // Mouse buttons also have key codes, but they are refused here because a button press
            // is written as a mouse event with a position.
            if (e.key == KeyCode::None || (e.key >= KeyCode::Mouse0 && e.key <= KeyCode::Mouse2))
                throw LineError{
                    "\"code\" must name a key (\"Space\", \"A\", \"Alpha1\", "
                    "\"LeftArrow\" ...; mouse buttons are mouse events), got " +
                    Shown(*it)};
            allowed.push_back("code");
        }
    }
    // Catches misspelt and misplaced fields, such as "code" on a touch line, which would otherwise
    // be ignored silently.
    for (auto it = obj.begin(); it != obj.end(); ++it)
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
            throw LineError{"unknown field \"" + it.key() + "\" for a " + group + " event (takes " +
                            FieldsOf(groupName) + ")"};
    return out;
}

// Shortest text that reads back as the same float.
char* PutFloat(char* p, char* end, float v) {
    // When the text does not fit, to_chars returns end as its pointer, which is the same overflow
    // signal that PutText gives.
    return std::to_chars(p, end, v).ptr;
}
char* PutInt(char* p, char* end, int v) {
    return std::to_chars(p, end, v).ptr;
}
char* PutText(char* p, char* end, std::string_view s) {
    // Writes nothing when the text is too long and returns end. With no room left, later puts of
    // non-empty text also return end, so FormatLine needs just one check when it finishes.
    if (static_cast<size_t>(end - p) < s.size()) return end;
    for (char c : s) *p++ = c;
    return p;
}

// The cursor is the index of the next event to queue; those before it have already gone out.
struct ReplayState {
    bool active = false;
    InputTimeline timeline;
    size_t cursor = 0;
    int startFrame = 0;
    int currentFrame = 0;
};
ReplayState replay;

struct RecorderState {
    std::ofstream file;
    std::string path;
    bool recording = false;
    int startFrame = 0;
};
// Built on first use, and the one stream object is reused by successive recordings.
RecorderState& Recorder() {
    static RecorderState state;
    return state;
}

}  // namespace

std::optional<InputTimeline> InputTimeline::Parse(std::string_view text, std::string_view source,
                                                  std::string& error) {
    InputTimeline timeline;
    int lineNumber = 0;
    // Starts at the lowest legal frame, so the first event passes the order check whatever its
    // frame.
    int previousFrame = 1;
    size_t pos = 0;
    // The <= lets the loop run once more after a final newline, giving an empty line that is
    // skipped. Without a final newline, pos becomes size + 1 and the loop ends.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        size_t first = line.find_first_not_of(" \t\r");
        // Blank and comment lines are skipped after being counted, so error line numbers match the
        // file. Indented # lines count as comments too.
        if (first == std::string_view::npos || line[first] == '#') continue;
        const std::string where = std::string(source) + ":" + std::to_string(lineNumber);
        json obj;
        std::vector<ContentError> errors;
        // The shared strict parse; its error gives the column within the line.
        if (!content_internal::ParseJsonText(std::string(line), where, obj, errors)) {
            const ContentError& e = errors.front();
            error = where + ": " + e.pointer.substr(e.pointer.find("column")) + ": " + e.message;
            return std::nullopt;
        }
        try {
            TimedInputEvent e = ParseLine(obj, previousFrame);
            previousFrame = e.frame;
            timeline.events.push_back(e);
        } catch (const json::exception& ex) {
            error = where + ": " + ex.what();
            return std::nullopt;
        } catch (const LineError& ex) {
            error = std::string(source) + ":" + std::to_string(lineNumber) + ": " + ex.what;
            return std::nullopt;
        }
    }
    return timeline;
}

std::optional<InputTimeline> InputTimeline::Load(const std::string& path, std::string& error) {
    std::string text, readError;
    if (!ReadWholeFile(path, text, readError)) {
        error = path + ": cannot read the input timeline (" + readError + ")";
        return std::nullopt;
    }
    return Parse(text, path, error);
}

// Example: touch down at frame 12 with id 0 at (100, 50.5) gives {"frame": 12, "touch": "down",
// "id": 0, "x": 100, "y": 50.5}. The buffer gets no terminating zero, so callers must use the
// returned length.
size_t InputTimeline::FormatLine(const TimedInputEvent& e, char* buf, size_t capacity) {
    char* p = buf;
    char* end = buf + capacity;
    const Kind& kind = KindOf(e.event.type);
    const std::string_view group = kind.group;
    p = PutText(p, end, "{\"frame\": ");
    p = PutInt(p, end, e.frame);
    p = PutText(p, end, ", \"");
    p = PutText(p, end, group);
    p = PutText(p, end, "\": ");
    if (group == "scroll") {
        p = PutText(p, end, "[");
        p = PutFloat(p, end, e.event.scroll.x);
        p = PutText(p, end, ", ");
        p = PutFloat(p, end, e.event.scroll.y);
        p = PutText(p, end, "]}");
    } else {
        p = PutText(p, end, "\"");
        p = PutText(p, end, kind.action);
        p = PutText(p, end, "\"");
        if (group == "key") {
            p = PutText(p, end, ", \"code\": \"");
            p = PutText(p, end, KeyCodeName(e.event.key));
            p = PutText(p, end, "\"}");
        } else {
            if (group == "touch") {
                p = PutText(p, end, ", \"id\": ");
                p = PutInt(p, end, e.event.fingerId);
            } else if (e.event.type != Type::MouseMove) {
                p = PutText(p, end, ", \"button\": ");
                p = PutInt(p, end, e.event.button);
            }
            p = PutText(p, end, ", \"x\": ");
            p = PutFloat(p, end, e.event.position.x);
            p = PutText(p, end, ", \"y\": ");
            p = PutFloat(p, end, e.event.position.y);
            p = PutText(p, end, "}");
        }
    }
    // Reaching end marks overflow, so a line that exactly fills the buffer also counts as not
    // fitting. One spare byte is needed.
    return p >= end ? 0 : static_cast<size_t>(p - buf);
}

std::string InputTimeline::ToText() const {
    std::string out = "# hushrun input timeline\n";
    char line[LINE_CAPACITY];
    for (const TimedInputEvent& e : events) {
        size_t n = FormatLine(e, line, sizeof line);
        out.append(line, n);
        out += '\n';
    }
    return out;
}

bool InputTimeline::Save(const std::string& path, std::string& error) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out << ToText();
    // Closing flushes the buffered text, so an error such as a full disk may only show up here.
    // The stream is tested again afterwards for that reason.
    if (out) out.close();
    if (!out) {
        error = path + ": cannot write the input timeline";
        return false;
    }
    return true;
}

void InputReplay::Start(InputTimeline timeline) {
    Input::EnsureRegistered();
    replay.timeline = std::move(timeline);
    replay.cursor = 0;
    // The current count becomes frame 0, so events stamped 1 are due once Time::frameCount has
    // gone up by one.
    replay.startFrame = Time::frameCount;
    replay.currentFrame = 0;
    replay.active = true;
}

void InputReplay::Stop() {
    replay.active = false;
    replay.timeline.events.clear();
    replay.cursor = 0;
    replay.currentFrame = 0;
}

bool InputReplay::IsActive() {
    return replay.active;
}

bool InputReplay::IsFinished() {
    // An empty timeline is finished as soon as it starts. After Stop this is false, because the
    // replay is no longer active.
    return replay.active && replay.cursor >= replay.timeline.events.size();
}

int InputReplay::CurrentFrame() {
    return replay.currentFrame;
}

void InputReplay::FeedFrame() {
    if (!replay.active) return;
    // The frame running: its clock moved on before the input phase.
    replay.currentFrame = Time::frameCount - replay.startFrame;
    const auto& events = replay.timeline.events;
    // With a start at count 100 and a count of 103 now, the frame is 3: events stamped 3 or less
    // go out in file order and one stamped 5 waits. Using <= also delivers events whose frame was
    // stepped over.
    while (replay.cursor < events.size() && events[replay.cursor].frame <= replay.currentFrame)
        Input::QueueEvent(events[replay.cursor++].event);
}

bool InputRecorder::Start(const std::string& path, std::string& error) {
    // Ends a running recording first, so its file is closed before the stream is reopened. That
    // recording stays ended even if the new file cannot be opened.
    Stop();
    RecorderState& r = Recorder();
    r.file.open(path, std::ios::binary | std::ios::trunc);
    if (!r.file) {
        error = path + ": cannot open for recording input";
        r.file.clear();
        return false;
    }
    Input::EnsureRegistered();
    r.file << "# hushrun input timeline, recorded\n";
    r.path = path;
    r.recording = true;
    r.startFrame = Time::frameCount;
    return true;
}

void InputRecorder::Stop() {
    RecorderState& r = Recorder();
    if (!r.recording) return;
    r.recording = false;
    r.file.close();
    // Stream errors persist, so this one test covers failed writes from Capture as well as the
    // final flush in close.
    if (!r.file) Log::Error("Input", r.path + ": the recorded input could not be written");
    r.file.clear();
}

bool InputRecorder::IsRecording() {
    return Recorder().recording;
}

void InputRecorder::Capture(const std::vector<InputEvent>& events) {
    RecorderState& r = Recorder();
    if (!r.recording || events.empty()) return;
    // The same subtraction as in FeedFrame, so recorded stamps and playback count frames alike.
    const int frame = Time::frameCount - r.startFrame;  // the frame running
    char line[LINE_CAPACITY];
    for (const InputEvent& e : events) {
        // Offers one byte less than the buffer holds, which keeps room for the newline added next.
        size_t n = InputTimeline::FormatLine({frame, e}, line, sizeof line - 1);
        line[n++] = '\n';
        r.file.write(line, static_cast<std::streamsize>(n));
    }
}

}  // namespace engine
