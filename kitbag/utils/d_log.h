// DLog: the framework's levelled logger. Shipped, Log and Error discard their messages and only
// Watch writes (one engine log line for an outside watch tool). A diagnostic mode, off by default,
// writes Log and Error lines to standard error: turn it on with SetDiagnostic(level) or by
// starting with HUSHRUN_LOG_LEVEL set to a level name (e.g. "Verbose"). It writes a message when
// its level is at most the diagnostic level and its filter is not in ignoreFilter, as
//   [DLog error Normal] TIMER (KB) <Enemy>: message
// (filter and context only when given). Nothing in the game depends on what is written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"

namespace kitbag {

class DLog {
public:
    // Rising verbosity.
    enum class Level : int32_t {
        None = 0,
        Critical = 1,
        Normal = 2,
        Verbose = 3,
        UltraVerbose = 4
    };

    // Normal from the first use; nothing in the game changes these.
    static inline Level currentLevel = Level::Normal;
    static inline engine::Ref<engine::Object> currentContext;
    static inline std::vector<std::string> ignoreFilter;

    // `o` is the already composed message; `context` the engine object it is about (may be null);
    // `filter` the tag of the speaking service ("" for game code).
    static void Log(std::string_view o, Level level = Level::Normal,
                    const engine::Object* context = nullptr, std::string_view filter = "");
    static void Log(std::string_view o, const engine::Object* context);
    static void Log(std::string_view o, Level level, std::string_view filter);
    static void Error(std::string_view o, Level level = Level::Normal,
                      const engine::Object* context = nullptr, std::string_view filter = "");
    static void Error(std::string_view o, const engine::Object* context);
    static void Error(std::string_view o, Level level, std::string_view filter);

    // Writes `text`, then a line "CPAPI:{"cmd":"Watch" "name":"<watchName>"}", as one info line of
    // the engine log. Its source is the context's name, or "DLog" without a context.
    static void Watch(std::string_view text, std::string_view watchName,
                      const engine::Object* context = nullptr);

    // Diagnostic output of Log and Error up to `level`; None turns it off.
    static void SetDiagnostic(Level level);
    static Level Diagnostic();
    // True when a message of `level` would be written; per-frame callers test this before
    // composing a text that would only be discarded.
    static bool Writes(Level level) { return level != Level::None && level <= Diagnostic(); }
    // "None", "Critical", ...; ParseLevel gives false for an unknown name.
    static const char* LevelName(Level level);
    static bool ParseLevel(std::string_view name, Level& out);

private:
    // The common writer; `log` is true for Log and false for Error.
    static void _Log(std::string_view o, Level level, const engine::Object* context,
                     std::string_view additionalFilter, bool log);
    static void EnsureInitialised();
};

}  // namespace kitbag
