// PlayerPrefs: typed key-value preferences kept in <data folder>/prefs.sqlite3.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

// One value per key; setting a key with another type replaces it. Every Set and Delete is
// committed before it returns, so a crash right after it loses nothing. Calls made before Open
// open the store lazily in the default folder. Each call holds a lock, so any thread may call.
//
// When writes start failing (a read-only file, a full disk), one error says that progress is not
// being saved; the changes made since are kept in memory, so reads give what was set, and every
// later write first retries saving them. Until that succeeds IsPersistent() is false and each
// Set, Delete and Save returns false.
class PlayerPrefs {
public:
    // Opens or creates <folder>/prefs.sqlite3 (and the folder), closing any open store first.
    // A damaged file is moved aside to prefs.sqlite3.damaged-<UTC time> and a fresh one started.
    // Returns false when no file can be used; the store then lives in memory (IsOpen() true,
    // IsPersistent() false) and nothing is saved. A file that reads but cannot be written (a
    // full disk) is opened read only: its values are read, new ones kept in memory as above.
    static bool Open(const std::string& folder);
    static void Close();
    static bool IsOpen();
    // True when the open store is a file that takes writes; false for the in-memory fallback,
    // while changes wait in memory for a failing file, or when closed.
    static bool IsPersistent();
    // The file in use; "" when closed or in memory.
    static std::string Path();
    // Folder for the lazy open; when empty the lazy open uses memory and warns.
    static void SetDefaultFolder(const std::string& folder);

    // Each Get gives defaultValue when the key is missing or holds another type.
    static int GetInt(const std::string& key, int defaultValue = 0);
    static bool SetInt(const std::string& key, int value);
    // Floats come back bit for bit, NaN and -0 included.
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static bool SetFloat(const std::string& key, float value);
    // UTF-8 text without NUL bytes.
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool SetString(const std::string& key, const std::string& value);

    // Each Set and Delete returns true when the change is committed to the store in use, false
    // when it is only kept in memory for this session.
    // Stores every (key, int) pair in one transaction: after a crash either all of them are
    // stored or none is. An empty list does nothing (true). False, as for one Set, when the group
    // is only kept in memory.
    static bool SetInts(const std::vector<std::pair<std::string, int>>& values);
    static bool HasKey(const std::string& key);
    static bool DeleteKey(const std::string& key);
    static bool DeleteAll();
    // Writes are already committed; this folds the write-ahead log into the main file and syncs it
    // (and first retries saving changes waiting in memory). False when either fails.
    static bool Save();

    // Groups the changes made until the matching EndGroup into one transaction: after a crash
    // either all of them are stored or none is (values that belong together, such as the level
    // number and the progress earned by finishing it). Groups nest; the outermost one commits.
    // Reads inside a group see its changes. Each Set inside returns true when the change went
    // into the transaction; EndGroup returns true when the transaction committed, false when its
    // changes are only kept in memory (as for one failing Set). Prefer PlayerPrefsGroup.
    static void BeginGroup();
    static bool EndGroup();

    // The commit journal, for crash tests and support: every change is appended to the file as a
    // JSON line before it is written ({"seq": n, "op": "set", "key": k, "type": t, "value": v},
    // "delete" with its key, "delete_all"; t and v as stored: 0 int, 1 float bits, 2 text), and
    // its outcome after ({"seq": n, "op": "commit"} once the store took it, "kept" when it is only
    // kept in memory). Changes that share a seq are one transaction. So after a crash each key
    // holds its last committed value, or the value of the one change still waiting for an
    // outcome. Each line is a single write of its own, so a killed process leaves whole lines
    // (and at most one torn last line). "" stops journalling. False with the reason in error when
    // the file cannot be opened for appending.
    static bool SetJournal(const std::string& path, std::string& error);
};

// A group of preference changes for the length of a scope (PlayerPrefs::BeginGroup).
class PlayerPrefsGroup {
public:
    PlayerPrefsGroup() { PlayerPrefs::BeginGroup(); }
    ~PlayerPrefsGroup() { PlayerPrefs::EndGroup(); }
    PlayerPrefsGroup(const PlayerPrefsGroup&) = delete;
    PlayerPrefsGroup& operator=(const PlayerPrefsGroup&) = delete;
};

}  // namespace engine
