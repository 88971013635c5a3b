// Parses the hushrun command line strictly: unknown flags and bad values are errors.
#include "app/cli.h"

#include <charconv>
#include <cstdio>

namespace app {

namespace {

// Turns the argument list into an Options value, or into nullopt with one message in error.
// ParseArguments walks the list once; a flag that takes a value pulls the next argument through
// the local value helper, and numbers go on through ParseLong and a range check before they are
// narrowed. The first bad argument ends the parse. Checks that involve two flags wait until the
// walk is over, so the order of the flags doesn't matter. UsageText is a separate, handwritten
// list, so a new flag has to be added in both places.
bool ParseLong(const std::string& text, long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // Requiring ptr to reach the end refuses trailing text such as "12a"; an empty string or a
    // number too large for long comes back as an error code. A minus sign is accepted, so callers
    // check the lower bound themselves.
    return ec == std::errc() && ptr == end;
}

bool ParseSize(const std::string& text, int& w, int& h) {
    // Splits at the first x: "540x960" gives 540 and 960, while "540x960x2" fails because "960x2"
    // is not a whole number.
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    long lw = 0, lh = 0;
    if (!ParseLong(text.substr(0, x), lw) || !ParseLong(text.substr(x + 1), lh)) return false;
    // The range is checked while the values are still long, so the casts can't lose anything; w
    // and h are written only when both sides are good.
    if (lw < 64 || lh < 64 || lw > 16384 || lh > 16384) return false;
    w = static_cast<int>(lw);
    h = static_cast<int>(lh);
    return true;
}

}  // namespace

std::string UsageText() {
    return "usage: hushrun [options]\n"
           "  --headless            run without a window, on a simulated clock\n"
           "  --frames N            stop after N frames\n"
           "  --seed N              seed the random generator so runs repeat\n"
           "  --data-dir DIR        keep preferences and events in DIR\n"
           "  --content DIR         load content from DIR instead of content/\n"
           "  --scene NAME          start in this scene (build-list name or content path)\n"
           "  --replay FILE         replay an input timeline\n"
           "  --record FILE         record the input of a window session (or an autoplay) to FILE\n"
           "  --autoplay            the level plays itself from its replay (or its route)\n"
           "  --route               with --autoplay, play the authored route even with a replay\n"
           "  --level N             start at level number N (0 is the tutorial)\n"
           "  --levels              print every level's guards, route, mechanics and replay\n"
           "  --screenshot FILE     with --frames, render that frame offscreen to a PNG\n"
           "  --size WxH            window or screen size in pixels (default 540x960)\n"
           "  --validate            load all content and list every error\n"
           "  --schema              print the JSON Schema of every class's fields\n"
           "  --log-level LEVEL     Verbose, Info, Warning or Error\n"
           "  --fullscreen          start in fullscreen (F11 toggles it)\n"
           "  --write-sounds DIR    write the game's sound effects as WAV files and exit\n"
           "  --write-icon FILE     write the game's icon as a PNG and exit\n"
           "  --icon-size N         the icon's size in pixels for --write-icon (default 256)\n"
           "  --prefs-journal FILE  append every preference change and its commit to FILE\n"
           "  --help                show this text\n";
}

std::optional<Options> ParseArguments(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An empty value or another flag in its place is a missing value, not a name: "" would
        // silently mean the default, and "--headless" would be taken for a file.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = a + " needs a value";
                return false;
            }
            // Only a double dash counts as a flag, so "--frames -5" gets past this and is refused
            // by the range check with its own message.
            if (args[i + 1].rfind("--", 0) == 0) {
                error = a + " needs a value, got the flag '" + args[i + 1] + "'";
                return false;
            }
            // Moving i on here keeps the outer loop from reading the value as an argument of its
            // own. out is written only on success.
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after --help, so a bad argument later in the list still makes the
            // whole call fail.
            o.help = true;
        } else if (a == "--validate") {
            o.validate = true;
        } else if (a == "--schema") {
            o.schema = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--route") {
            o.route = true;
        } else if (a == "--levels") {
            o.levels = true;
        } else if (a == "--level") {
            // value has already filled error, so there is nothing more to set here.
            if (!value(v)) return std::nullopt;
            long n = 0;
            if (!ParseLong(v, n) || n < 0 || n > 100000) {
                error = "--level expects a level number from 0 to 100000, got '" + v + "'";
                return std::nullopt;
            }
            o.level = static_cast<int>(n);
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            long n = 0;
            // Negative counts are refused, which keeps -1 free to mean that --frames was not
            // given; 0 is allowed.
            if (!ParseLong(v, n) || n < 0) {
                error = "--frames expects a whole number of frames (0 or more), got '" + v + "'";
                return std::nullopt;
            }
            o.frames = n;
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            long n = 0;
            // The upper bound is the largest 32-bit unsigned value, so the cast below keeps the
            // number as it is.
            if (!ParseLong(v, n) || n < 0 || n > 4294967295L) {
                error = "--seed expects a whole number from 0 to 4294967295, got '" + v + "'";
                return std::nullopt;
            }
            o.seed = static_cast<unsigned>(n);
        } else if (a == "--size") {
            if (!value(v)) return std::nullopt;
            if (!ParseSize(v, o.width, o.height)) {
                error = "--size expects WIDTHxHEIGHT in pixels (64 to 16384 each), got '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--data-dir") {
            // A string option is written straight into its field; a repeated flag overwrites the
            // earlier value, so the last one wins.
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--content") {
            if (!value(o.contentDir)) return std::nullopt;
        } else if (a == "--scene") {
            if (!value(o.scene)) return std::nullopt;
        } else if (a == "--replay") {
            if (!value(o.replayFile)) return std::nullopt;
        } else if (a == "--record") {
            if (!value(o.recordFile)) return std::nullopt;
        } else if (a == "--screenshot") {
            if (!value(o.screenshotFile)) return std::nullopt;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--write-sounds") {
            if (!value(o.writeSoundsDir)) return std::nullopt;
        } else if (a == "--write-icon") {
            if (!value(o.writeIconFile)) return std::nullopt;
        } else if (a == "--icon-size") {
            if (!value(v)) return std::nullopt;
            long n = 0;
            if (!ParseLong(v, n) || n < 16 || n > 1024) {
                error = "--icon-size expects a whole number from 16 to 1024, got '" + v + "'";
                return std::nullopt;
            }
            o.iconSize = static_cast<int>(n);
        } else if (a == "--prefs-journal") {
            if (!value(o.prefsJournal)) return std::nullopt;
        } else if (a == "--log-level") {
            if (!value(o.logLevel)) return std::nullopt;
            // The match is exact, including case, so "info" is refused. ApplyLogLevel knows just
            // these four names and would do nothing for another.
            if (o.logLevel != "Verbose" && o.logLevel != "Info" && o.logLevel != "Warning" &&
                o.logLevel != "Error") {
                error =
                    "--log-level expects Verbose, Info, Warning or Error, got '" + o.logLevel + "'";
                return std::nullopt;
            }
        } else {
            error = "unknown argument '" + a + "' (see --help)";
            return std::nullopt;
        }
    }
    // frames is below 0 only when --frames was absent, so "--frames 0" satisfies this check.
    if (!o.screenshotFile.empty() && o.frames < 0) {
        error = "--screenshot needs --frames N to say which frame to render";
        return std::nullopt;
    }
    if (o.route && !o.autoplay) {
        error = "--route only goes with --autoplay";
        return std::nullopt;
    }
    // value refuses an empty string, so a non-empty replayFile means that --replay was given.
    if (o.autoplay && !o.replayFile.empty()) {
        error = "--autoplay plays the level's own replay or route; it does not take --replay";
        return std::nullopt;
    }
    return o;
}

}  // namespace app
