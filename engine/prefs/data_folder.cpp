// Resolves and creates the data folder from the command line and the XDG environment.
#include "engine/prefs/data_folder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {

namespace {

std::string ChooseFolder(const std::string& dataDirFlag, std::string& error) {
    if (!dataDirFlag.empty()) return dataDirFlag;
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/hushrun";
    const char* home = std::getenv("HOME");
    if (!home || home[0] == '\0') {
        error = "cannot find the data folder: HOME is not set (pass --data-dir)";
        return "";
    }
    return std::string(home) + "/.local/share/hushrun";
}

}  // namespace

std::string ResolveDataFolder(const std::string& dataDirFlag, std::string& error) {
    std::string folder = ChooseFolder(dataDirFlag, error);
    if (folder.empty()) return "";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // create_directories reports no error when the path exists as a file, so check the result.
    if (!ec && !std::filesystem::is_directory(folder, ec) && !ec) {
        ec = std::make_error_code(std::errc::not_a_directory);
    }
    if (ec) {
        error = "cannot create data folder '" + folder + "': " + ec.message();
        return "";
    }
    return folder;
}

}  // namespace engine
