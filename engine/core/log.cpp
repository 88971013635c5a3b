// Engine log lines: "[warning] Physics: message".
#include "engine/core/log.h"

#include <cstdio>
#include <string>

namespace engine {

namespace {
LogLevel minimumLevel = LogLevel::Info;
bool quiet = false;
Log::Listener listener;
}  // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    // Reached only when the value is none of the three enumerators, such as one cast from an
    // integer.
    return "?";
}

void Log::Write(LogLevel level, std::string_view source, std::string_view message) {
    // Runs before the quiet and level checks, so the listener also gets lines that standard error
    // drops. The test is needed because calling an empty std::function throws.
    if (listener) listener(level, source, message);
    // Relies on the enumerators being declared in rising severity: with the minimum at Warning,
    // Info stops here and Warning still goes out.
    if (quiet || level < minimumLevel) return;
    std::string line = "[";
    line += LevelName(level);
    line += "] ";
    line += source;
    line += ": ";
    line += message;
    line += '\n';
    // Writes the finished line in one call, by length.
    std::fwrite(line.data(), 1, line.size(), stderr);
}

void Log::Info(std::string_view source, std::string_view message) {
    Write(LogLevel::Info, source, message);
}
void Log::Warning(std::string_view source, std::string_view message) {
    Write(LogLevel::Warning, source, message);
}
void Log::Error(std::string_view source, std::string_view message) {
    Write(LogLevel::Error, source, message);
}
void Log::SetMinimumLevel(LogLevel level) {
    minimumLevel = level;
}
void Log::SetQuiet(bool q) {
    quiet = q;
}
void Log::SetListener(Listener l) {
    listener = std::move(l);
}

}  // namespace engine
