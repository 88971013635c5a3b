// The hushrun command line: parsing and the one-line usage text.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    bool help = false;
    bool validate = false;
    bool schema = false;  // print the JSON Schema of content files and exit
    long frames = -1;     // -1: run until quit (window) or 600 frames (headless default)
    std::optional<unsigned> seed;
    std::string dataDir;     // empty: the default data folder
    std::string contentDir;  // empty: the repository's content/
    std::string scene;       // empty: the start scene
    std::string replayFile;
    std::string recordFile;
    std::string screenshotFile;
    std::string logLevel;
    std::string writeSoundsDir;  // write the synthesised effects as WAV files there and exit
    std::string writeIconFile;   // write the icon as a PNG and exit
    int iconSize = 256;
    bool fullscreen = false;
    std::string prefsJournal;  // empty: no commit journal of the preferences
    int width = 540, height = 960;
    // --autoplay: the level plays itself, from its recorded replay or (--route, or --record, or
    // without a replay) from its authored route; the run ends soon after the level is finished.
    bool autoplay = false;
    bool route = false;
    std::optional<int> level;  // --level N: the persisted level number to start from
    bool levels = false;       // --levels: print the level report and exit
    // Not on the command line: called before each headless frame with the frames run so far,
    // for drivers that play the game from code (the soak).
    std::function<void(long frame)> beforeFrame;
};

// Parses argv; on a bad argument returns nullopt and puts the reason in error.
std::optional<Options> ParseArguments(const std::vector<std::string>& args, std::string& error);

// The text printed by --help.
std::string UsageText();

}  // namespace app
