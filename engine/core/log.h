// The engine log: info, warning and error lines on standard error, each naming its source.
#pragma once

#include <functional>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    // Receives every line; a listener set by tests or tools sees lines even when output is quiet.
    using Listener =
        std::function<void(LogLevel, std::string_view source, std::string_view message)>;

    static void Info(std::string_view source, std::string_view message);
    static void Warning(std::string_view source, std::string_view message);
    static void Error(std::string_view source, std::string_view message);
    static void Write(LogLevel level, std::string_view source, std::string_view message);

    // Lines below this level are not written to standard error (listeners still get them).
    static void SetMinimumLevel(LogLevel level);
    // Silences standard error entirely (tests); listeners still get every line.
    static void SetQuiet(bool quiet);
    // Replaces the listener; an empty function removes it.
    static void SetListener(Listener listener);

    static const char* LevelName(LogLevel level);
};

}  // namespace engine
