// SecurePrefs: text forms of values, DES-CBC with PKCS#7 padding and Base64 through nettle.
#include "game/services/secure_prefs.h"

#include <nettle/base64.h>
#include <nettle/cbc.h>
#include <nettle/des.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/project_settings.h"
#include "engine/prefs/player_prefs.h"

namespace game {

using engine::PlayerPrefs;

// Stores typed values in PlayerPrefs, either directly or, when normal is false, as enciphered
// text. A setter turns its value into text, which is enciphered and written; a getter goes the
// other way through Load and a parser. Problems come back as error text beside the caller's
// default, or beside an empty list for arrays. The key and IV are read from the project settings
// for each cipher operation. Setters that join a list share this one static buffer, whose text
// lasts only until the next join.
std::string SecurePrefs::sb;

namespace {

// Also the length of the key and the IV, since DES uses 8 bytes for all three.
constexpr size_t BLOCK = DES_BLOCK_SIZE;
// Stored strings never hold NUL bytes, so this default tells "no string here" from any value.
const std::string NO_STRING("\0", 1);

std::string Quoted(const std::string& key) {
    return "SecurePrefs \"" + key + "\": ";
}

// The app setting `name` as exactly 8 bytes, or an error.
std::string ReadSetting(const char* name, uint8_t out[BLOCK]) {
    const std::string value = engine::ProjectSettings::Current().App(name);
    if (value.size() != BLOCK)
        return std::string("the app setting \"") + name + "\" must be 8 bytes, " +
               (value.empty() ? "it is missing or empty"
                              : "it has " + std::to_string(value.size()));
    std::memcpy(out, value.data(), BLOCK);
    return "";
}

// Key and IV from the settings, with the cipher keyed; an error text on failure.
std::string Keyed(des_ctx& ctx, uint8_t iv[BLOCK]) {
    uint8_t key[BLOCK];
    if (std::string e = ReadSetting("cipherKey", key); !e.empty()) return e;
    // The caller gets a fresh copy for every operation because nettle's CBC functions overwrite
    // the IV as they run. Reusing the same buffer would change the next result.
    if (std::string e = ReadSetting("cipherIV", iv); !e.empty()) return e;
    if (!des_set_key(&ctx, key)) return "the app setting \"cipherKey\" is a weak DES key";
    return "";
}

// Expects a code point up to 0x10FFFF that is not a surrogate; ToUtf16 checks this first. Above
// 0xFFFF it is split into a pair: 0x1F600 less 0x10000 is 0xF600, whose upper bits give 0xD83D and
// lower ten bits 0xDE00.
void AppendUtf16(std::u16string& out, uint32_t cp) {
    if (cp >= 0x10000) {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(cp));
    }
}

// UTF-8 to UTF-16 code units; each invalid sequence becomes U+FFFD.
std::u16string ToUtf16(std::string_view s) {
    std::u16string out;
    // The byte count is enough room: each UTF-8 byte yields at most one unit, and a four-byte
    // character yields two.
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const uint8_t c = static_cast<uint8_t>(s[i]);
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        // The lead byte's high bits tell how many continuation bytes follow: 110 means one, 1110
        // two, 11110 three. Anything else, including a stray continuation byte, gives -1. The next
        // test also catches a sequence cut short by the end of the text, so the loop below cannot
        // read past it.
        const int extra = (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three
        // followers. For E2 82 AC the value grows from 0x2 to 0x82 to 0x20AC.
        uint32_t cp = c & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            const uint8_t cc = static_cast<uint8_t>(s[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        static constexpr uint32_t MIN_FOR[] = {0, 0x80, 0x800, 0x10000};
        // The minimum rejects overlong forms, such as C0 AF for 0x2F. Rejecting surrogates also
        // keeps ITEM_COMMA unique: the bytes ED B0 AC would otherwise decode to 0xDC2C and be read
        // back as a comma.
        if (!valid || cp < MIN_FOR[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            // Only the lead byte is skipped, so decoding resumes at the very next byte and a valid
            // character after a broken lead is kept. C0 AF therefore gives two U+FFFD.
            ++i;
            continue;
        }
        AppendUtf16(out, cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// Takes a code point that is not a surrogate; FromUtf16Le replaces lone ones beforehand. Each
// branch puts the top bits in the lead byte and six bits in each follower, so 0xE9 becomes C3 A9.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// UTF-16LE bytes (an even count) to UTF-8; unpaired surrogates become U+FFFD.
std::string FromUtf16Le(const uint8_t* bytes, size_t count) {
    std::string out;
    out.reserve(count / 2);
    const size_t units = count / 2;
    auto unit = [&](size_t i) {
        return static_cast<uint32_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    };
    for (size_t i = 0; i < units; ++i) {
        uint32_t u = unit(i);
        // A high surrogate counts only with a low one right after it, and the index test comes
        // first so that the peek stays inside the text. D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
        // 0x1F600, and the extra step below skips the second half.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units && unit(i + 1) >= 0xDC00 &&
            unit(i + 1) <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (unit(i + 1) - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            AppendUtf8(out, 0xFFFD);
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}

// The result is a view into the caller's text, so that text must outlive it. Text of nothing but
// spaces gives an empty view.
std::string_view Trim(std::string_view s) {
    const char* spaces = " \t\n\r\f\v";
    size_t b = s.find_first_not_of(spaces);
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(spaces) - b + 1);
}

// Whole-text number parsing: surrounding spaces and one leading "+" allowed.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    std::string_view s = Trim(text);
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        // from_chars takes a minus sign but no plus, so the plus is removed by hand. Without this
        // test "+-5" would then be read as -5.
        if (!s.empty() && s.front() == '-') return false;
    }
    if (s.empty()) return false;
    T v{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Leftover characters ("12px") and values out of range (3000000000 for an int) both fail. out
    // is assigned only after this point, so a failure leaves it unchanged.
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    out = v;
    return true;
}

bool ParseBool(std::string_view text, bool& out) {
    std::string s(Trim(text));
    // Only ASCII letters are lowered, so the "True" and "False" that SetBool writes match, as does
    // any other casing.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    if (s == "true")
        out = true;
    else if (s == "false")
        out = false;
    else
        return false;
    return true;
}

void AppendText(std::string& out, int v) {
    // The longest int, -2147483648, takes 11 characters, so the conversion always fits. to_chars
    // writes no terminator; r.ptr marks the end.
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void AppendText(std::string& out, float v) {
    char buf[64];
    // Without a precision, to_chars writes the shortest digits that read back as the same float,
    // so 0.1f becomes "0.1". It ignores the locale and always uses a point, which keeps the comma
    // free as the separator in arrays.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void AppendText(std::string& out, const std::string& v) {
    out += v;
}

template <class T>
std::string TextOf(const T& v) {
    std::string s;
    AppendText(s, v);
    return s;
}

// Splits at every ",", keeping empty pieces.
std::vector<std::string_view> Split(std::string_view text) {
    // The pieces are views into text, which must stay alive while they are used. There is always
    // one piece more than there are commas: "a,,b" gives three, and empty text gives one empty
    // piece, not none.
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
}

// The store keeps a value it could not save in memory for the session; the caller hears of it.
SecurePrefs::Status Saved(const std::string& key, bool saved) {
    if (saved) return {};
    return {Quoted(key) +
            "not saved: the preferences store cannot write its file (the value is "
            "kept for this session only)"};
}

// Meant for the two element types ReadNumbers is used with; any type but int is called a float.
template <class T>
const char* KindName() {
    return std::is_same_v<T, int> ? "an int" : "a float";
}

}  // namespace

namespace {

// UTF-16 code units enciphered and turned into Base64; an error text on failure.
std::string EncipherUnits(const std::u16string& units, std::string& out) {
    des_ctx ctx;
    uint8_t iv[BLOCK];
    if (std::string e = Keyed(ctx, iv); !e.empty()) return e;

    std::vector<uint8_t> plain;
    // The extra block leaves room for the longest padding, 8 bytes.
    plain.reserve(units.size() * 2 + BLOCK);
    for (char16_t u : units) {
        // The low byte goes first whatever the machine's byte order, matching how FromUtf16Le and
        // GetStringArray put units together.
        plain.push_back(static_cast<uint8_t>(u & 0xFF));
        plain.push_back(static_cast<uint8_t>(u >> 8));
    }
    // The padding is 1 to 8 bytes, never 0, so deciphering can always strip it. "Hi" is 4 bytes
    // and gets 4 more; a text of 4 units already fills a block and gets a whole extra one; empty
    // text becomes 8 bytes of padding.
    const size_t pad = BLOCK - plain.size() % BLOCK;
    plain.insert(plain.end(), pad, static_cast<uint8_t>(pad));

    std::vector<uint8_t> cipher(plain.size());
    // The cast is needed because des_encrypt takes a des_ctx pointer where nettle's generic cipher
    // type takes a void pointer.
    cbc_encrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(des_encrypt), BLOCK, iv, plain.size(),
                cipher.data(), plain.data());

    // The raw encoder adds no line breaks and no terminator, so the string gets its exact size
    // first: 8 cipher bytes make 12 characters, 16 make 24.
    out.assign(BASE64_ENCODE_RAW_LENGTH(cipher.size()), '\0');
    base64_encode_raw(out.data(), cipher.size(), cipher.data());
    return "";
}

// Base64 text deciphered into its UTF-16LE bytes (an even count); an error text on failure.
std::string DecipherBytes(const std::string& text, std::vector<uint8_t>& plain, size_t& count) {
    des_ctx ctx;
    uint8_t iv[BLOCK];
    if (std::string e = Keyed(ctx, iv); !e.empty()) return e;

    // Base64: whitespace is skipped; the rest must be whole groups of four.
    size_t significant = 0;
    for (char c : text)
        if (!std::strchr(" \t\r\n", c)) ++significant;
    if (significant % 4 != 0) return "the stored text is not valid Base64 (length)";
    std::vector<uint8_t> cipher(BASE64_DECODE_LENGTH(text.size()) + 1);
    base64_decode_ctx b64;
    base64_decode_init(&b64);
    size_t length = cipher.size();
    // The update step rejects characters outside the alphabet, and the final step rejects text
    // that stops partway through a group. Afterwards length holds the number of bytes really
    // written, which is less than the buffer's size, so the vector is cut to it.
    if (!base64_decode_update(&b64, &length, cipher.data(), text.size(), text.data()) ||
        !base64_decode_final(&b64))
        return "the stored text is not valid Base64";
    cipher.resize(length);

    // Even empty text enciphers to one block, so no bytes at all means damage. This test also
    // guarantees that plain.back() below has a byte to read.
    if (cipher.empty() || cipher.size() % BLOCK != 0)
        return "the stored text is not whole DES blocks (" + std::to_string(cipher.size()) +
               " bytes)";
    plain.assign(cipher.size(), 0);
    cbc_decrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(des_decrypt), BLOCK, iv, cipher.size(),
                plain.data(), cipher.data());

    const uint8_t pad = plain.back();
    // The last byte gives the padding length, and that many bytes at the end must all hold the
    // same value. The range test comes first: a length of at most 8 cannot reach back past the
    // start, as there is at least one block.
    bool padOk = pad >= 1 && pad <= BLOCK;
    for (size_t i = 0; padOk && i < pad; ++i) padOk = plain[plain.size() - 1 - i] == pad;
    if (!padOk) return "the deciphered text has bad padding (wrong cipher key or damaged)";
    // plain keeps its full size; count marks where the text ends, and it may be 0. For "Hi" it is
    // 8 - 4 = 4.
    count = plain.size() - pad;
    if (count % 2 != 0) return "the deciphered bytes are not UTF-16 text (odd count)";
    return "";
}

// In an enciphered string array a comma inside an item is stored as this lone low surrogate:
// text from UTF-8 never holds one, so it cannot be mistaken for anything an item holds, and
// items without commas are stored exactly as the plain join always stored them.
constexpr char16_t ITEM_COMMA = 0xDC2C;

}  // namespace

SecurePrefs::Result<std::string> SecurePrefs::encrypt(const std::string& text) {
    Result<std::string> r;
    // The text goes through UTF-16, so bytes that are not valid UTF-8 come back from decrypt as
    // U+FFFD, not as they were.
    r.error = EncipherUnits(ToUtf16(text), r.value);
    return r;
}

SecurePrefs::Result<std::string> SecurePrefs::decrypt(const std::string& text) {
    std::vector<uint8_t> plain;
    size_t count = 0;
    if (std::string e = DecipherBytes(text, plain, count); !e.empty()) return {"", e};
    return {FromUtf16Le(plain.data(), count), ""};
}

SecurePrefs::Status SecurePrefs::Store(const std::string& key, const std::string& text,
                                       bool normal) {
    if (normal) return Saved(key, PlayerPrefs::SetString(key, text));
    Result<std::string> cipher = encrypt(text);
    // A cipher failure returns before the store is touched, so the key keeps its earlier value. It
    // is logged as well as returned.
    if (!cipher.ok()) {
        std::string error = Quoted(key) + "not written: " + cipher.error;
        engine::Log::Error("SecurePrefs", error);
        return {error};
    }
    return Saved(key, PlayerPrefs::SetString(key, cipher.value));
}

// Read found together with the error. An absent key gives found false and no error, while a stored
// number or text that fails to decipher gives found true with an error.
SecurePrefs::Result<std::string> SecurePrefs::Load(const std::string& key, bool normal,
                                                   bool& found) {
    std::string raw = PlayerPrefs::GetString(key, NO_STRING);
    found = raw != NO_STRING;
    if (!found) {
        // The marker came back although the key exists, which means its value is of another type.
        if (PlayerPrefs::HasKey(key)) {
            found = true;
            return {"", Quoted(key) + "holds a number, not a string"};
        }
        return {};
    }
    if (normal) return {std::move(raw), ""};
    Result<std::string> text = decrypt(raw);
    if (!text.ok()) text.error = Quoted(key) + text.error;
    return text;
}

SecurePrefs::Status SecurePrefs::SetString(const std::string& key, const std::string& value,
                                           bool normal) {
    return Store(key, value, normal);
}

SecurePrefs::Result<std::string> SecurePrefs::GetString(const std::string& key,
                                                        const std::string& defaultValue,
                                                        bool normal) {
    bool found = false;
    Result<std::string> r = Load(key, normal, found);
    // The error stays set beside the default, so a caller can use the value and still learn that
    // the stored one was unusable. An absent key gives the default with no error.
    if (!found || !r.ok()) r.value = defaultValue;
    return r;
}

SecurePrefs::Status SecurePrefs::SetInt(const std::string& key, int value, bool normal) {
    // A plain int is kept in the store's own int form, an enciphered one as text. A key must
    // therefore be read with the flag it was written with: a plain int read with normal false
    // gives the default and an error.
    if (normal) return Saved(key, PlayerPrefs::SetInt(key, value));
    return Store(key, TextOf(value), false);
}

SecurePrefs::Result<int> SecurePrefs::GetInt(const std::string& key, int defaultValue,
                                             bool normal) {
    if (normal) return {PlayerPrefs::GetInt(key, defaultValue), ""};
    bool found = false;
    Result<std::string> text = Load(key, false, found);
    // The error is tested before found, since a failed load can also report the key as found.
    if (!text.ok()) return {defaultValue, text.error};
    if (!found) return {defaultValue, ""};
    int v = 0;
    if (!ParseNumber(text.value, v))
        return {defaultValue, Quoted(key) + "\"" + text.value + "\" is not an int"};
    return {v, ""};
}

SecurePrefs::Status SecurePrefs::SetFloat(const std::string& key, float value, bool normal) {
    if (normal) return Saved(key, PlayerPrefs::SetFloat(key, value));
    return Store(key, TextOf(value), false);
}

SecurePrefs::Result<float> SecurePrefs::GetFloat(const std::string& key, float defaultValue,
                                                 bool normal) {
    if (normal) return {PlayerPrefs::GetFloat(key, defaultValue), ""};
    bool found = false;
    Result<std::string> text = Load(key, false, found);
    if (!text.ok()) return {defaultValue, text.error};
    if (!found) return {defaultValue, ""};
    float v = 0;
    // A value too large for a float, such as "1e50", fails here too and gives the default with an
    // error.
    if (!ParseNumber(text.value, v))
        return {defaultValue, Quoted(key) + "\"" + text.value + "\" is not a float"};
    return {v, ""};
}

SecurePrefs::Status SecurePrefs::SetBool(const std::string& key, bool value, bool normal) {
    // Unlike ints and floats, a bool is stored as text in both modes, so GetBool goes through Load
    // and ParseBool whatever the flag.
    return Store(key, value ? "True" : "False", normal);
}

SecurePrefs::Result<bool> SecurePrefs::GetBool(const std::string& key, bool defaultValue,
                                               bool normal) {
    bool found = false;
    Result<std::string> text = Load(key, normal, found);
    if (!text.ok()) return {defaultValue, text.error};
    if (!found) return {defaultValue, ""};
    bool v = false;
    if (!ParseBool(text.value, v))
        return {defaultValue, Quoted(key) + "\"" + text.value + "\" is not True or False"};
    return {v, ""};
}

namespace {
template <class T>
void Join(std::string& builder, const std::vector<T>& items) {
    // The shared buffer still holds the previous join, so it has to be emptied first. An empty
    // list then leaves "", and {1, 2, 3} gives "1,2,3".
    builder.clear();
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) builder += ',';
        AppendText(builder, items[i]);
    }
}
}  // namespace

SecurePrefs::Status SecurePrefs::SetStringArray(const std::string& key,
                                                const std::vector<std::string>& value,
                                                bool normal) {
    if (normal) {
        Join(sb, value);
        return Store(key, sb, true);
    }
    // The enciphered form is built from UTF-16 units and does not go through Store: a trip through
    // UTF-8 could not carry the lone surrogate that marks an item's comma. {"a,b", "c"} becomes a,
    // 0xDC2C, b, a real comma, c.
    std::u16string units;
    for (size_t i = 0; i < value.size(); ++i) {
        if (i > 0) units.push_back(u',');
        for (char16_t u : ToUtf16(value[i])) units.push_back(u == u',' ? ITEM_COMMA : u);
    }
    std::string cipher;
    if (std::string e = EncipherUnits(units, cipher); !e.empty()) {
        std::string error = Quoted(key) + "not written: " + e;
        engine::Log::Error("SecurePrefs", error);
        return {error};
    }
    return Saved(key, PlayerPrefs::SetString(key, cipher));
}

SecurePrefs::Result<std::vector<std::string>> SecurePrefs::GetStringArray(
    const std::string& key, const std::string& defaultValue, bool normal) {
    bool found = false;
    std::vector<std::string> items;
    if (normal) {
        Result<std::string> text = Load(key, true, found);
        if (!text.ok()) return {{}, text.error};
        for (std::string_view piece : Split(found ? text.value : defaultValue))
            items.emplace_back(piece);
        return {std::move(items), ""};
    }
    // Loaded as plain text on purpose and deciphered below, because decrypt would turn each stored
    // item comma into U+FFFD before the split could see it.
    Result<std::string> raw = Load(key, true, found);
    if (!raw.ok()) return {{}, raw.error};
    if (!found) {
        for (std::string_view piece : Split(defaultValue)) items.emplace_back(piece);
        return {std::move(items), ""};
    }
    std::vector<uint8_t> plain;
    size_t count = 0;
    if (std::string e = DecipherBytes(raw.value, plain, count); !e.empty())
        return {{}, Quoted(key) + e};
    // Split on the code units, so a stored item comma turns back into a comma inside its item.
    size_t start = 0;
    // The loop runs one step past the last unit, where an imagined comma closes the final item
    // without reading plain. For {"a,b", "c"} count is 10: the comma at byte 6 ends "a,b", start
    // moves to 8, and the step at 10 adds "c".
    for (size_t i = 0; i <= count; i += 2) {
        const bool end = i == count;
        const char16_t u = end ? u',' : static_cast<char16_t>(plain[i] | plain[i + 1] << 8);
        if (u == ITEM_COMMA) {
            plain[i] = ',';
            plain[i + 1] = 0;
        } else if (u == u',') {
            items.push_back(FromUtf16Le(plain.data() + start, i - start));
            start = i + 2;
        }
    }
    return {std::move(items), ""};
}

namespace {
// load sets found and returns the text. One bad item fails the whole read: "1,x,3" gives an empty
// list and an error naming item 1, counted from 0.
template <class T, class LoadText>
SecurePrefs::Result<std::vector<T>> ReadNumbers(const std::string& key, LoadText&& load) {
    bool found = false;
    auto text = load(found);
    if (!text.ok()) return {{}, text.error};
    std::vector<T> items;
    // Empty text is how an empty list is stored. It needs its own case because Split would return
    // one empty piece, which is not a number.
    if (!found || text.value.empty()) return {items, ""};
    const auto pieces = Split(text.value);
    items.reserve(pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
        T v{};
        if (!ParseNumber(pieces[i], v))
            return {{},
                    Quoted(key) + "item " + std::to_string(i) + " (\"" + std::string(pieces[i]) +
                        "\") is not " + KindName<T>()};
        items.push_back(v);
    }
    return {std::move(items), ""};
}
}  // namespace

SecurePrefs::Status SecurePrefs::SetIntArray(const std::string& key, const std::vector<int>& value,
                                             bool normal) {
    Join(sb, value);
    return Store(key, sb, normal);
}

SecurePrefs::Status SecurePrefs::SetIntList(const std::string& key, const std::vector<int>& value,
                                            bool normal) {
    // Lists and arrays share one stored form, so a key written by either can be read by the other.
    // The float versions work the same way.
    return SetIntArray(key, value, normal);
}

SecurePrefs::Result<std::vector<int>> SecurePrefs::GetIntArray(const std::string& key,
                                                               bool normal) {
    return ReadNumbers<int>(key, [&](bool& found) { return Load(key, normal, found); });
}

SecurePrefs::Result<std::vector<int>> SecurePrefs::GetIntList(const std::string& key, bool normal) {
    return GetIntArray(key, normal);
}

SecurePrefs::Status SecurePrefs::SetFloatArray(const std::string& key,
                                               const std::vector<float>& value, bool normal) {
    Join(sb, value);
    return Store(key, sb, normal);
}

SecurePrefs::Status SecurePrefs::SetFloatList(const std::string& key,
                                              const std::vector<float>& value, bool normal) {
    return SetFloatArray(key, value, normal);
}

SecurePrefs::Result<std::vector<float>> SecurePrefs::GetFloatArray(const std::string& key,
                                                                   bool normal) {
    return ReadNumbers<float>(key, [&](bool& found) { return Load(key, normal, found); });
}

SecurePrefs::Result<std::vector<float>> SecurePrefs::GetFloatList(const std::string& key,
                                                                  bool normal) {
    return GetFloatArray(key, normal);
}

// Key names are stored unchanged in both modes, so no flag is needed here or for deleting. This
// tells only that the key exists, not that its value can be read.
bool SecurePrefs::HasKey(const std::string& key) {
    return PlayerPrefs::HasKey(key);
}

void SecurePrefs::DeleteKey(const std::string& key) {
    PlayerPrefs::DeleteKey(key);
}

// Clears the whole preferences store, including keys that other code writes to PlayerPrefs
// directly, such as the rating prompt's flag.
void SecurePrefs::DeleteAll() {
    PlayerPrefs::DeleteAll();
}

void SecurePrefs::Save() {
    PlayerPrefs::Save();
}

void SecurePrefs::OnApplicationQuit() {
    PlayerPrefs::Save();
}

// The argument is ignored, so the store is saved whichever value is passed.
void SecurePrefs::OnApplicationPause(bool) {
    PlayerPrefs::Save();
}

}  // namespace game
