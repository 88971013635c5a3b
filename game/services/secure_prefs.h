// SecurePrefs: preferences kept unreadable to a casual look at the store. By default a value is
// turned into text, enciphered (DES-CBC, PKCS#7 padding, over the text's UTF-16LE bytes) and kept
// as a Base64 string; with normal = true it goes to the store as it is.
//
// Errors: every read returns a Result, and every write a Status. A stored text that is not
// Base64, not whole DES blocks, badly padded or not UTF-16, a piece that does not parse, a key
// holding a value of another type, or a missing or wrong-length cipher key or IV gives an error
// text naming the key and what failed (ok() false); a read then carries its defaultValue (arrays:
// empty), a write stores nothing, and the store is never changed by a failure. A write the store
// cannot save to its file (read only, a full disk) gives an error too; the store then keeps the
// value in memory for the session.
//
// Choices:
// - The 8-byte key and IV are the app settings "cipherKey" and "cipherIV" (their bytes as
//   written), read at every call, so one fixed pair serves everything written with it.
// - A key that holds nothing reads as defaultValue (nothing is deciphered); the string array form
//   splits its defaultValue text as it is, so "" gives one empty string.
// - Int and float arrays read an empty text (never written, or an empty array) as no items.
// - Ints are decimal text; floats are the shortest text that reads back exactly, with "." as the
//   decimal point whatever the locale; reads accept surrounding spaces and a leading "+".
// - Bools are "True" and "False", read back without regard to case.
// - Text is UTF-8 in and out; invalid UTF-8 written is enciphered as U+FFFD, unpaired surrogates
//   read back become U+FFFD.
// - Arrays and lists are both std::vector; the list forms are the array forms under another name.
// Main thread only: the array writes share one text builder.
#pragma once

#include <string>
#include <vector>

namespace game {

class SecurePrefs {
public:
    // The outcome of a write: error is empty on success.
    struct Status {
        std::string error;
        bool ok() const { return error.empty(); }
    };
    // The outcome of a read: value, and error empty on success.
    template <class T>
    struct Result {
        T value{};
        std::string error;
        bool ok() const { return error.empty(); }
    };

    static Status SetString(const std::string& key, const std::string& value, bool normal = false);
    static Result<std::string> GetString(const std::string& key,
                                         const std::string& defaultValue = "", bool normal = false);
    // Plain mode uses the store's int.
    static Status SetInt(const std::string& key, int value, bool normal = false);
    static Result<int> GetInt(const std::string& key, int defaultValue = 0, bool normal = false);
    // Plain mode uses the store's float.
    static Status SetFloat(const std::string& key, float value, bool normal = false);
    static Result<float> GetFloat(const std::string& key, float defaultValue = 0.0f,
                                  bool normal = false);
    // Always a string: "True" or "False", enciphered unless plain.
    static Status SetBool(const std::string& key, bool value, bool normal = false);
    static Result<bool> GetBool(const std::string& key, bool defaultValue = false,
                                bool normal = false);

    // Arrays are the items' texts joined with ",". In the enciphered form a comma inside a
    // string item is kept apart from the separators, so every item reads back whole; the plain
    // form has no room for that, and there an item with a comma reads back as two.
    static Status SetStringArray(const std::string& key, const std::vector<std::string>& value,
                                 bool normal = false);
    static Result<std::vector<std::string>> GetStringArray(const std::string& key,
                                                           const std::string& defaultValue = "",
                                                           bool normal = false);
    static Status SetIntArray(const std::string& key, const std::vector<int>& value,
                              bool normal = false);
    static Status SetIntList(const std::string& key, const std::vector<int>& value,
                             bool normal = false);
    static Result<std::vector<int>> GetIntArray(const std::string& key, bool normal = false);
    static Result<std::vector<int>> GetIntList(const std::string& key, bool normal = false);
    static Status SetFloatArray(const std::string& key, const std::vector<float>& value,
                                bool normal = false);
    static Status SetFloatList(const std::string& key, const std::vector<float>& value,
                               bool normal = false);
    static Result<std::vector<float>> GetFloatArray(const std::string& key, bool normal = false);
    static Result<std::vector<float>> GetFloatList(const std::string& key, bool normal = false);

    // Straight to the store.
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // The store folds its writes into its file.
    static void Save();

    // Both only save the store; nothing calls them, as this is not a component.
    void OnApplicationQuit();
    void OnApplicationPause(bool pause);

private:
    static Result<std::string> encrypt(const std::string& text);
    static Result<std::string> decrypt(const std::string& text);
    // Enciphers unless plain, then stores the text as a string.
    static Status Store(const std::string& key, const std::string& text, bool normal);
    // The stored string deciphered unless plain; found is false when the key holds nothing.
    static Result<std::string> Load(const std::string& key, bool normal, bool& found);
    // The shared builder of array texts.
    static std::string sb;
};

}  // namespace game
