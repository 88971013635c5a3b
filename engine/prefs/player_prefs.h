// PlayerPrefs: typed key-value preferences kept in <data folder>/prefs.sqlite3.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

// One value per key; setting a key with another type replaces it. Every Set and Delete is
// committed before it returns, so a crash right after it loses nothing. Calls made before Open
// open the store lazily in the default folder. Each call holds a lock, so any thread may call.
class PlayerPrefs {
public:
    // Opens or creates <folder>/prefs.sqlite3 (and the folder), closing any open store first.
    // A damaged file is moved aside to prefs.sqlite3.damaged-<UTC time> and a fresh one started.
    // Returns false when no file can be used; the store then lives in memory (IsOpen() true,
    // IsPersistent() false) and nothing is saved.
    static bool Open(const std::string& folder);
    static void Close();
    static bool IsOpen();
    // True when the open store is a file, false for the in-memory fallback or when closed.
    static bool IsPersistent();
    // The file in use; "" when closed or in memory.
    static std::string Path();
    // Folder for the lazy open; when empty the lazy open uses memory and warns.
    static void SetDefaultFolder(const std::string& folder);

    // Each Get gives defaultValue when the key is missing or holds another type.
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    // Floats come back bit for bit, NaN and -0 included.
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetFloat(const std::string& key, float value);
    // UTF-8 text without NUL bytes.
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);

    // Stores every (key, int) pair in one transaction: after a crash either all of them are
    // stored or none is. An empty list does nothing.
    static void SetInts(const std::vector<std::pair<std::string, int>>& values);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes are already committed; this folds the write-ahead log into the main file and syncs it.
    static void Save();
};

}  // namespace engine
