// The enciphered preference decoder: any stored text reads as a value or a clear error with the
// default, and string arrays built from the input come back item for item.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/project_settings.h"
#include "engine/prefs/player_prefs.h"
#include "fuzz_support.h"
#include "game/services/secure_prefs.h"

namespace {

// Valid UTF-8 without NUL: what the store keeps as text and what round trips exactly.
bool IsCleanUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == 0) return false;
        const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || (extra > 0 && i + static_cast<size_t>(extra) >= s.size())) return false;
        uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = cp << 6 | (cc & 0x3F);
        }
        static constexpr uint32_t MIN_FOR[] = {0, 0x80, 0x800, 0x10000};
        if (cp < MIN_FOR[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::PlayerPrefs;
    using game::SecurePrefs;
    static const bool ready = [] {
        fuzz::Folder();  // quiet logs
        auto& app = engine::ProjectSettings::Current().app;
        app["cipherKey"] = "Hushrun8";
        app["cipherIV"] = "Hushrun8";
        PlayerPrefs::SetDefaultFolder("");  // the in-memory store
        return true;
    }();
    (void)ready;
    const std::string text = fuzz::Text(data, size);
    // The input as a stored text, read back in every form.
    PlayerPrefs::SetString("raw", text);
    SecurePrefs::GetString("raw", "d");
    SecurePrefs::GetInt("raw", 1);
    SecurePrefs::GetFloat("raw", 1);
    SecurePrefs::GetBool("raw", true);
    SecurePrefs::GetStringArray("raw", "a,b");
    SecurePrefs::GetIntArray("raw");
    SecurePrefs::GetFloatArray("raw");
    // The input's lines as an array: every item must come back whole.
    if (!IsCleanUtf8(text)) return 0;
    std::vector<std::string> items;
    size_t start = 0;
    for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
        items.push_back(text.substr(start, nl - start));
    items.push_back(text.substr(start));
    if (!SecurePrefs::SetStringArray("items", items).ok()) __builtin_trap();
    auto back = SecurePrefs::GetStringArray("items");
    if (!back.ok() || back.value != items) __builtin_trap();
    if (SecurePrefs::GetString("raw", "").value.size() > 4 * text.size() + 8) __builtin_trap();
    return 0;
}
