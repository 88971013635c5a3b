// Runs the built game as a child process, for the suites that test the executable end to end.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace testing_support {

struct GameRun {
    int status = -1;     // the exit status; -1 when it did not exit by itself
    std::string output;  // what it printed (standard error too, unless left out)
};

// Runs `hushrun ARGS` from the build's bin folder. ARGS is shell text: the callers' own
// options and temporary paths.
inline GameRun RunGame(const std::string& args, bool withErrors = true) {
    std::string cmd = HUSHRUN_BIN_DIR "/hushrun " + args;
    if (withErrors) cmd += " 2>&1";
    GameRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    while (fgets(buf.data(), buf.size(), p)) r.output += buf.data();
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

}  // namespace testing_support
