// DLog: discarding Log and Error, the watch message, and the optional diagnostic output.
#include "kitbag/utils/d_log.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/core/log.h"

namespace kitbag {

namespace {
// Sends messages down two separate routes. The Log and Error overloads fill in defaults and end in
// _Log, which writes to standard error only when level and filter pass; Watch goes to the engine
// log whatever the diagnostic level. The variables here hold the mode for the whole process, and
// the methods that depend on it call EnsureInitialised first, so no start-up call is needed.
bool initialised = false;
DLog::Level diagnosticLevel = DLog::Level::None;
constexpr const char* WATCH_HEAD = "\nCPAPI:{\"cmd\":\"Watch\" \"name\":\"";
constexpr const char* WATCH_TAIL = "\"}";
}  // namespace

// Reads the environment once, on first use. A currentLevel assigned before that is overwritten
// with Normal.
void DLog::EnsureInitialised() {
    if (initialised) return;
    initialised = true;
    currentLevel = Level::Normal;
    if (const char* env = std::getenv("HUSHRUN_LOG_LEVEL")) {
        Level level;
        // ParseLevel sets level only on success, so it must not be read outside this test; an
        // unknown name leaves diagnosticLevel unchanged.
        if (ParseLevel(env, level)) diagnosticLevel = level;
    }
}

const char* DLog::LevelName(Level level) {
    switch (level) {
        case Level::None:
            return "None";
        case Level::Critical:
            return "Critical";
        case Level::Normal:
            return "Normal";
        case Level::Verbose:
            return "Verbose";
        case Level::UltraVerbose:
            return "UltraVerbose";
    }
    return "?";
}

// Compares with LevelName, so both directions share one spelling. The match is exact: "verbose"
// fails and leaves out untouched. A new level has to join this list as well as the switch.
bool DLog::ParseLevel(std::string_view name, Level& out) {
    for (Level l :
         {Level::None, Level::Critical, Level::Normal, Level::Verbose, Level::UltraVerbose}) {
        if (name == LevelName(l)) {
            out = l;
            return true;
        }
    }
    return false;
}

void DLog::SetDiagnostic(Level level) {
    // Must come first, or a later first use would replace this choice with the environment's
    // level.
    EnsureInitialised();
    diagnosticLevel = level;
}

DLog::Level DLog::Diagnostic() {
    EnsureInitialised();
    return diagnosticLevel;
}

void DLog::Log(std::string_view o, Level level, const engine::Object* context,
               std::string_view filter) {
    EnsureInitialised();
    _Log(o, level, context, filter, true);
}
void DLog::Log(std::string_view o, const engine::Object* context) {
    Log(o, Level::Normal, context, "");
}
void DLog::Log(std::string_view o, Level level, std::string_view filter) {
    Log(o, level, nullptr, filter);
}
void DLog::Error(std::string_view o, Level level, const engine::Object* context,
                 std::string_view filter) {
    EnsureInitialised();
    _Log(o, level, context, filter, false);
}
void DLog::Error(std::string_view o, const engine::Object* context) {
    Error(o, Level::Normal, context, "");
}
void DLog::Error(std::string_view o, Level level, std::string_view filter) {
    Error(o, level, nullptr, filter);
}

// With Verbose (3) as diagnostic level, Normal (2) passes and UltraVerbose (4) is dropped.
void DLog::_Log(std::string_view o, Level level, const engine::Object* context,
                std::string_view additionalFilter, bool log) {
    // Shipped, this writes nothing; only the diagnostic mode reaches the line below.
    if (diagnosticLevel == Level::None || level == Level::None || level > diagnosticLevel) return;
    // An entry must equal the whole tag; an empty entry mutes messages that have no filter.
    if (std::find(ignoreFilter.begin(), ignoreFilter.end(), additionalFilter) != ignoreFilter.end())
        return;
    std::string line = "[DLog ";
    line += log ? "log " : "error ";
    line += LevelName(level);
    line += "] ";
    if (!additionalFilter.empty()) {
        line += additionalFilter;
        line += ' ';
    }
    if (engine::Exists(context)) {
        line += '<';
        line += context->name;
        line += "> ";
    }
    line += o;
    line += '\n';
    // Passing the length keeps message characters from being read as a format.
    std::fwrite(line.data(), 1, line.size(), stderr);
}

void DLog::Watch(std::string_view text, std::string_view watchName, const engine::Object* context) {
    EnsureInitialised();
    std::string message(text);
    message += WATCH_HEAD;
    message += watchName;
    message += WATCH_TAIL;
    engine::Log::Info(engine::Exists(context) ? std::string_view(context->name) : "DLog", message);
}

}  // namespace kitbag
