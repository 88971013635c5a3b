// SecurePrefs: the enciphered form (sizes and a published DES-CBC vector), round trips of every
// typed and array form in both modes, and damaged or misconfigured data giving clear errors that
// leave the store alone.
#include "game/services/secure_prefs.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/project_settings.h"
#include "engine/prefs/player_prefs.h"
#include "support/full_disk.h"
#include "support/mutations.h"
#include "support/temp_folder.h"

namespace {

using engine::PlayerPrefs;
using game::SecurePrefs;

// A fresh store in its own folder and the project's key and IV for each test.
class SecurePrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(PlayerPrefs::Open(folder));
        // Copied before SetCipher changes the settings, so a test may replace or even erase
        // entries and TearDown puts the whole map back.
        savedApp = engine::ProjectSettings::Current().app;
        SetCipher("Hushrun8", "Hushrun8");
        engine::Log::SetQuiet(true);
    }
    void TearDown() override {
        PlayerPrefs::Close();
        engine::ProjectSettings::Current().app = savedApp;
        engine::Log::SetQuiet(false);
    }
    // Takes effect from the next SecurePrefs call: tests switch ciphers between a write and a read
    // and expect the new one to be used.
    static void SetCipher(const std::string& key, const std::string& iv) {
        engine::ProjectSettings::Current().app["cipherKey"] = key;
        engine::ProjectSettings::Current().app["cipherIV"] = iv;
    }
    // Reads the store's text without deciphering it. The marker for an absent key cannot be
    // mistaken for cipher text, since '<' is not in the Base64 alphabet.
    static std::string Raw(const std::string& key) { return PlayerPrefs::GetString(key, "<none>"); }

    // Must stay above folder, which is initialised from its path.
    testing_support::TempFolder temp_{"secure-prefs"};
    const std::string folder{temp_.path};
    std::map<std::string, std::string> savedApp;
};

// Collects six bits a character and emits a byte whenever eight are held. For "QUJD" the values
// 16, 20, 9 and 3 give 65, 66 and 67, the bytes of "ABC". The input must be valid Base64 without
// line breaks, as no character is checked; leftover bits before '=' are dropped.
std::string FromBase64(const std::string& b64) {
    static const std::string ALPHABET =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    int bits = 0, acc = 0;
    for (char c : b64) {
        if (c == '=') break;
        acc = acc << 6 | static_cast<int>(ALPHABET.find(c));
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((acc >> bits) & 0xFF));
        }
    }
    return out;
}

// The inverse of FromBase64, used to put altered cipher bytes back into valid Base64. Three bytes
// become four characters; a tail of one byte becomes two characters and "==", a tail of two
// becomes three and "=". So 16 bytes are five full groups and one byte over, 24 characters in all.
std::string ToBase64(const std::string& bytes) {
    static const char* ALPHABET =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        // Without the unsigned casts a byte from 0x80 up would be sign-extended on platforms where
        // char is signed and overwrite the bits of its neighbours.
        uint32_t n = static_cast<uint8_t>(bytes[i]) << 16 |
                     static_cast<uint8_t>(bytes[i + 1]) << 8 | static_cast<uint8_t>(bytes[i + 2]);
        for (int k = 3; k >= 0; --k) out.push_back(ALPHABET[(n >> (6 * k)) & 63]);
    }
    if (i < bytes.size()) {
        uint32_t n = static_cast<uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        out.push_back(ALPHABET[(n >> 18) & 63]);
        out.push_back(ALPHABET[(n >> 12) & 63]);
        out.push_back(i + 1 < bytes.size() ? ALPHABET[(n >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

TEST_F(SecurePrefsTest, TextBecomesTwoBytesACharacterBeforePadding) {
    struct Case {
        std::string text;
        size_t base64Length;
    };
    // The stored length follows from three steps: two bytes a UTF-16 unit, padding up to the next
    // multiple of 8 with at least one byte added, then four characters for every three bytes
    // begun. Hence 8, 16 and 24 padded bytes give 12, 24 and 32 characters.
    const Case cases[] = {
        {"abcd", 24},                              // 8 bytes, padded with a whole block to 16
        {"abc", 12},                               // 6 bytes, padded to 8
        {"", 12},                                  // padding alone
        {"abcdefgh", 32},                          // 16 bytes + a padding block = 24 bytes
        {"\xF0\x9F\x99\x82\xF0\x9F\x99\x82", 24},  // two emoji: four UTF-16 units
        {"\xC3\xA9t\xC3\xA9", 12},                 // "été": three units although 5 UTF-8 bytes
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(SecurePrefs::SetString("k", c.text).ok());
        const std::string stored = Raw("k");
        EXPECT_EQ(stored.size(), c.base64Length) << c.text;
        // Finding an empty text succeeds at position 0, so the empty case skips this check.
        if (!c.text.empty()) {
            EXPECT_EQ(stored.find(c.text), std::string::npos);
        }
        EXPECT_EQ(SecurePrefs::GetString("k").value, c.text);
    }
}

// A round trip alone would still pass if the byte order, chaining or padding were wrong in the
// same way in both directions; fixed cipher text from outside would not match. The 24 plain bytes
// gain a whole padding block, so 32 bytes are stored as 44 characters.
TEST_F(SecurePrefsTest, MatchesThePublishedDesCbcVector) {
    // The classic DES-CBC example: key 0123456789abcdef, IV 1234567890abcdef, plain text
    // "Now is the time for all ". These UTF-16 units have exactly those bytes little-endian.
    SetCipher(std::string("\x01\x23\x45\x67\x89\xab\xcd\xef", 8),
              std::string("\x12\x34\x56\x78\x90\xab\xcd\xef", 8));
    const std::string text =
        "\xE6\xBD\x8E\xE2\x81\xB7\xE7\x8D\xA9\xE7\x90\xA0\xE6\x95\xA8\xE7\x90\xA0"
        "\xE6\xB5\xA9\xE2\x81\xA5\xE6\xBD\xA6\xE2\x81\xB2\xE6\xB1\xA1\xE2\x81\xAC";
    ASSERT_TRUE(SecurePrefs::SetString("fips", text).ok());
    EXPECT_EQ(Raw("fips"), "5cfN3ocr8nxD6TQAjDicD2g3iEmafAX2YsFqJ+T88nc=");
}

// Runs each named check on the same keys, first enciphered and then plain, so the second pass also
// overwrites values left in the other form. For the single values the getter's default differs
// from what was written, so a lost write cannot pass as a round trip.
TEST_F(SecurePrefsTest, EveryTypedFormRoundTripsInBothModes) {
    using Check = std::function<void(bool normal)>;
    const float NaN = std::numeric_limits<float>::quiet_NaN();
    const std::pair<const char*, Check> cases[] = {
        {"string",
         [](bool n) {
             SecurePrefs::SetString("s", "h\xC3\xA9llo, w\xF0\x9F\x99\x82rld", n);
             EXPECT_EQ(SecurePrefs::GetString("s", "", n).value,
                       "h\xC3\xA9llo, w\xF0\x9F\x99\x82rld");
         }},
        {"int",
         [](bool n) {
             for (int v :
                  {0, -1, 42, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
                 SecurePrefs::SetInt("i", v, n);
                 EXPECT_EQ(SecurePrefs::GetInt("i", 7, n).value, v);
             }
         }},
        {"float",
         [&](bool n) {
             // Values that a conversion to text easily spoils: 0.1f needs enough digits to come
             // back exactly, 3.4028235e38f is the largest float, and 16777217.0f is already
             // rounded to 16777216 because a float has 24 bits of precision.
             for (float v : {0.1f, -2.5f, 1e-30f, 3.4028235e38f, 16777217.0f, -0.0f}) {
                 SecurePrefs::SetFloat("f", v, n);
                 auto r = SecurePrefs::GetFloat("f", 7, n);
                 EXPECT_TRUE(r.ok()) << r.error;
                 EXPECT_EQ(r.value, v);
                 // -0.0f == 0.0f is true, so only the sign bit shows whether the minus survived.
                 EXPECT_EQ(std::signbit(r.value), std::signbit(v));
             }
             SecurePrefs::SetFloat("f", NaN, n);
             EXPECT_TRUE(std::isnan(SecurePrefs::GetFloat("f", 0, n).value));
         }},
        {"bool",
         [](bool n) {
             for (bool v : {true, false}) {
                 SecurePrefs::SetBool("b", v, n);
                 EXPECT_EQ(SecurePrefs::GetBool("b", !v, n).value, v);
             }
         }},
        {"string array",
         [](bool n) {
             const std::vector<std::string> v{"a", "", "b c"};
             SecurePrefs::SetStringArray("sa", v, n);
             EXPECT_EQ(SecurePrefs::GetStringArray("sa", "", n).value, v);
         }},
        {"int array and list",
         [](bool n) {
             const std::vector<int> v{3, -1, 0, 2000000000};
             SecurePrefs::SetIntArray("ia", v, n);
             EXPECT_EQ(SecurePrefs::GetIntArray("ia", n).value, v);
             SecurePrefs::SetIntList("il", v, n);
             EXPECT_EQ(SecurePrefs::GetIntList("il", n).value, v);
         }},
        {"float array and list",
         [](bool n) {
             const std::vector<float> v{0.1f, -7.25f, 1e20f};
             SecurePrefs::SetFloatArray("fa", v, n);
             EXPECT_EQ(SecurePrefs::GetFloatArray("fa", n).value, v);
             SecurePrefs::SetFloatList("fl", v, n);
             EXPECT_EQ(SecurePrefs::GetFloatList("fl", n).value, v);
         }},
        {"empty arrays",
         [](bool n) {
             // Empty text reads as no items for numbers, while for strings it is one empty item,
             // as the last check shows.
             SecurePrefs::SetIntArray("e", {}, n);
             EXPECT_TRUE(SecurePrefs::GetIntArray("e", n).value.empty());
             SecurePrefs::SetFloatArray("e", {}, n);
             EXPECT_TRUE(SecurePrefs::GetFloatArray("e", n).value.empty());
             // No items and one empty item are the same text.
             SecurePrefs::SetStringArray("e", {}, n);
             EXPECT_EQ(SecurePrefs::GetStringArray("e", "", n).value, std::vector<std::string>{""});
         }},
    };
    for (bool normal : {false, true})
        for (const auto& [name, check] : cases) {
            SCOPED_TRACE(std::string(name) + (normal ? " (plain)" : " (enciphered)"));
            check(normal);
        }
}

// Items holding commas come back whole; items without one are stored exactly as the plain join
// of the items always was, so arrays saved before read back unchanged.
TEST_F(SecurePrefsTest, EncipheredStringArrayItemsKeepTheirCommas) {
    const std::vector<std::vector<std::string>> arrays = {
        {"a,b"}, {",", ""}, {"", ",,", "x"}, {"h\xC3\xA9, w\xF0\x9F\x99\x82rld", "plain"}};
    for (const auto& items : arrays) {
        ASSERT_TRUE(SecurePrefs::SetStringArray("sa", items).ok());
        auto r = SecurePrefs::GetStringArray("sa");
        EXPECT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.value, items);
    }
    ASSERT_TRUE(SecurePrefs::SetStringArray("new", {"red", "", "deep blue"}).ok());
    ASSERT_TRUE(SecurePrefs::SetString("joined", "red,,deep blue").ok());
    // Both entries hold the same joined text, "red,,deep blue". With one key and IV, equal plain
    // text gives equal cipher text, so comparing the raw strings shows that the array form added
    // nothing.
    EXPECT_EQ(Raw("new"), Raw("joined"));
    EXPECT_EQ(SecurePrefs::GetStringArray("joined").value,
              (std::vector<std::string>{"red", "", "deep blue"}));
}

// A store that cannot save (a full disk) makes every setter report it, in both modes; the value
// is still read back for the rest of the session.
TEST_F(SecurePrefsTest, SettersReportAStoreThatCannotSave) {
    ASSERT_TRUE(SecurePrefs::SetInt("coins", 5).ok());
    // Lasts until the end of the test body, so TearDown closes the store with the disk usable
    // again.
    testing_support::FullDisk full;
    for (bool normal : {false, true}) {
        SCOPED_TRACE(normal ? "plain" : "enciphered");
        const SecurePrefs::Status writes[] = {
            SecurePrefs::SetInt("coins", 9, normal),
            SecurePrefs::SetFloat("volume", 0.5f, normal),
            SecurePrefs::SetString("name", "ada", normal),
            SecurePrefs::SetBool("music", true, normal),
            SecurePrefs::SetStringArray("skins", {"red"}, normal),
            SecurePrefs::SetIntArray("stars", {1, 2}, normal),
            SecurePrefs::SetFloatList("times", {1.5f}, normal),
        };
        for (const auto& status : writes) {
            EXPECT_FALSE(status.ok());
            EXPECT_NE(status.error.find("not saved"), std::string::npos) << status.error;
        }
        EXPECT_EQ(SecurePrefs::GetInt("coins", 0, normal).value, 9);
        EXPECT_EQ(SecurePrefs::GetString("name", "", normal).value, "ada");
    }
}

TEST_F(SecurePrefsTest, PlainModeWritesReadableValuesOfTheStoresTypes) {
    SecurePrefs::SetIntArray("ints", {1, 2, 3}, true);
    EXPECT_EQ(Raw("ints"), "1,2,3");
    SecurePrefs::SetBool("flag", true, true);
    EXPECT_EQ(Raw("flag"), "True") << "a bool is text, not an int";
    SecurePrefs::SetFloatArray("floats", {0.5f, -2}, true);
    EXPECT_EQ(Raw("floats"), "0.5,-2");
    SecurePrefs::SetInt("n", 5, true);
    EXPECT_EQ(PlayerPrefs::GetInt("n", 0), 5);
    SecurePrefs::SetFloat("x", 1.5f, true);
    EXPECT_EQ(PlayerPrefs::GetFloat("x", 0), 1.5f);
    SecurePrefs::SetString("s", "open", true);
    EXPECT_EQ(Raw("s"), "open");

    // An enciphered int is a string in the store, not the store's int.
    SecurePrefs::SetInt("secret", 5);
    // The store's typed getter gives its default for a key that holds a string, so -1 shows that
    // no int was written.
    EXPECT_EQ(PlayerPrefs::GetInt("secret", -1), -1);
    EXPECT_NE(Raw("secret"), "5");

    // Bools read back whatever their case; plain items with commas split.
    PlayerPrefs::SetString("yes", "tRuE");
    EXPECT_TRUE(SecurePrefs::GetBool("yes", false, true).value);
    // Plain mode joins without protecting commas: {"a,b", "c"} becomes "a,b,c" and comes back as
    // three items, unlike in enciphered mode.
    SecurePrefs::SetStringArray("words", {"a,b", "c"}, true);
    EXPECT_EQ(SecurePrefs::GetStringArray("words", "", true).value,
              (std::vector<std::string>{"a", "b", "c"}));
}

// An absent key is not an error: ok() holds and the caller's default comes back. The number arrays
// take no default and come back empty; the string array takes its default as joined text and
// splits it, "x,y" giving two items.
TEST_F(SecurePrefsTest, KeysThatHoldNothingGiveTheDefaults) {
    for (bool n : {false, true}) {
        EXPECT_EQ(SecurePrefs::GetString("none", "dflt", n).value, "dflt");
        EXPECT_EQ(SecurePrefs::GetInt("none", 9, n).value, 9);
        EXPECT_EQ(SecurePrefs::GetFloat("none", 2.5f, n).value, 2.5f);
        EXPECT_TRUE(SecurePrefs::GetBool("none", true, n).value);
        EXPECT_TRUE(SecurePrefs::GetIntArray("none", n).value.empty());
        EXPECT_TRUE(SecurePrefs::GetFloatArray("none", n).ok());
        EXPECT_EQ(SecurePrefs::GetStringArray("none", "x,y", n).value,
                  (std::vector<std::string>{"x", "y"}));
        EXPECT_TRUE(SecurePrefs::GetInt("none", 9, n).ok());
    }
    EXPECT_FALSE(SecurePrefs::HasKey("none"));
}

TEST_F(SecurePrefsTest, KeysWithUnicodeAreKeptApart) {
    const std::string keys[] = {"ключ", "\xE9\x8D\xB5", "\xF0\x9F\x94\x91", "key"};
    // All keys are written before any is read, each with its own index, so two keys that ended up
    // as one would show the later index under the earlier key.
    for (size_t i = 0; i < std::size(keys); ++i) SecurePrefs::SetInt(keys[i], static_cast<int>(i));
    for (size_t i = 0; i < std::size(keys); ++i) {
        EXPECT_TRUE(SecurePrefs::HasKey(keys[i]));
        EXPECT_EQ(SecurePrefs::GetInt(keys[i]).value, static_cast<int>(i)) << keys[i];
    }
    SecurePrefs::DeleteKey("ключ");
    EXPECT_FALSE(SecurePrefs::HasKey("ключ"));
    EXPECT_TRUE(SecurePrefs::HasKey("key"));
    SecurePrefs::DeleteAll();
    EXPECT_FALSE(SecurePrefs::HasKey("key"));
}

// Damages each layer in the order a read meets them: Base64, whole DES blocks, padding, then
// UTF-16. A failure at any of them must return the default, name the key and leave both this entry
// and its neighbour as they were.
TEST_F(SecurePrefsTest, DamagedCipherTextsAreClearErrorsAndChangeNothing) {
    SecurePrefs::SetString("good", "abcd");  // two blocks: the text, then a whole padding block
    const std::string good = Raw("good");
    const std::string bytes = FromBase64(good);
    ASSERT_EQ(bytes.size(), 16u);
    // In CBC the first cipher block is XORed into the second plain block, so changing its last
    // byte changes the padding byte in a known way.
    auto withByte = [&](size_t i, char x) {
        std::string b = bytes;
        // XOR with old ^ new turns the old plain byte into the new one: a padding byte of 0x08
        // becomes 9 through 0x08 ^ 0x09. Byte 7 of the first cipher block governs plain byte 15,
        // the last padding byte, and byte 0 governs plain byte 8.
        b[i] = static_cast<char>(b[i] ^ x);
        return ToBase64(b);
    };
    struct Case {
        const char* what;
        std::string stored;
        const char* errorHas;
    };
    // Twenty characters decode to 15 bytes, not a multiple of 8. A padding count must lie between
    // 1 and 8, so 9 and 0 are refused. In the last case the count becomes a valid 1, but removing
    // one byte from 16 leaves 15, and UTF-16 needs pairs.
    const Case cases[] = {
        {"not Base64 at all", "this is *not* base64", "Base64"},
        {"a Base64 length cut short", good.substr(0, good.size() - 1), "Base64"},
        {"truncated to part of a block", good.substr(0, 20), "DES blocks"},
        {"whole Base64 but 3 bytes", "QUJD", "DES blocks"},
        {"empty", "", "DES blocks"},
        {"padding byte 9", withByte(7, 0x08 ^ 0x09), "padding"},
        {"padding byte 0", withByte(7, 0x08), "padding"},
        {"padding bytes not all alike", withByte(0, 0x01), "padding"},
        {"an odd number of bytes", withByte(7, 0x08 ^ 0x01), "UTF-16"},
    };
    for (const auto& c : cases) {
        PlayerPrefs::SetString("bad", c.stored);
        PlayerPrefs::SetInt("other", 77);
        auto r = SecurePrefs::GetString("bad", "dflt");
        EXPECT_FALSE(r.ok()) << c.what;
        EXPECT_NE(r.error.find(c.errorHas), std::string::npos) << c.what << ": " << r.error;
        EXPECT_NE(r.error.find("\"bad\""), std::string::npos) << "names the key: " << r.error;
        EXPECT_EQ(r.value, "dflt") << c.what;
        EXPECT_FALSE(SecurePrefs::GetInt("bad", 3).ok()) << c.what;
        EXPECT_FALSE(SecurePrefs::GetIntArray("bad").ok()) << c.what;
        EXPECT_TRUE(SecurePrefs::GetIntArray("bad").value.empty()) << c.what;
        EXPECT_EQ(Raw("bad"), c.stored) << "the store is left as it was: " << c.what;
        EXPECT_EQ(PlayerPrefs::GetInt("other", 0), 77);
    }
    EXPECT_EQ(SecurePrefs::GetString("good").value, "abcd") << "the intact text still reads";
}

TEST_F(SecurePrefsTest, TextsThatDoNotParseAreClearErrors) {
    struct Case {
        const char* what;
        std::string text;
        std::function<std::string()> read;
    };
    // 99999999999 is beyond the int maximum of 2147483647. A comma is no decimal mark in a float,
    // and an empty item is an error in a number array although a string array keeps it.
    const Case cases[] = {
        {"int with letters", "12x", [] { return SecurePrefs::GetInt("v").error; }},
        {"int with a decimal point", "1.5", [] { return SecurePrefs::GetInt("v").error; }},
        {"int out of range", "99999999999", [] { return SecurePrefs::GetInt("v").error; }},
        {"float with a comma", "1,5", [] { return SecurePrefs::GetFloat("v").error; }},
        {"bool that is neither", "yes", [] { return SecurePrefs::GetBool("v").error; }},
        {"int array with an empty item", "1,,2",
         [] { return SecurePrefs::GetIntArray("v").error; }},
        {"float array with a word", "1,two", [] { return SecurePrefs::GetFloatArray("v").error; }},
    };
    for (const auto& c : cases) {
        // The text is written with SetString, so it deciphers without trouble and the error can
        // only come from parsing it as the other type.
        ASSERT_TRUE(SecurePrefs::SetString("v", c.text).ok());
        const std::string before = Raw("v");
        const std::string error = c.read();
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_NE(error.find("\"v\""), std::string::npos) << error;
        EXPECT_EQ(Raw("v"), before) << c.what;
    }
    // Spaces and a leading plus are fine, as the usual number parsers allow.
    SecurePrefs::SetString("v", " +12 ");
    EXPECT_EQ(SecurePrefs::GetInt("v").value, 12);
    // A key holding a plain number is not an enciphered text.
    PlayerPrefs::SetInt("n", 4);
    // The key exists but holds the store's own int, so the read reports that instead of quietly
    // giving the default.
    EXPECT_NE(SecurePrefs::GetString("n").error.find("number"), std::string::npos);
}

TEST_F(SecurePrefsTest, AMissingOrWrongCipherSettingIsAClearError) {
    SecurePrefs::SetInt("kept", 1);
    const std::string kept = Raw("kept");
    struct Case {
        std::string key, iv;
        const char* errorHas;
    };
    // Key and IV must each be 8 bytes, the DES block size: "short" has 5 and "nine byte" has 9.
    // Eight bytes of 0x01 have the right length but are a known weak DES key, for which
    // enciphering twice gives back the plain text.
    const Case cases[] = {
        {"", "Hushrun8", "cipherKey"},
        {"short", "Hushrun8", "cipherKey"},
        {"Hushrun8", "", "cipherIV"},
        {"Hushrun8", "nine byte", "cipherIV"},
        {std::string("\x01\x01\x01\x01\x01\x01\x01\x01", 8), "Hushrun8", "weak"},
    };
    for (const auto& c : cases) {
        SetCipher(c.key, c.iv);
        // A bad key or IV stops writing as well as reading: the attempted 2 must not replace the
        // stored cipher text, and the read gives its default 5 although the old entry is intact.
        auto w = SecurePrefs::SetInt("kept", 2);
        EXPECT_FALSE(w.ok());
        EXPECT_NE(w.error.find(c.errorHas), std::string::npos) << w.error;
        auto r = SecurePrefs::GetInt("kept", 5);
        EXPECT_NE(r.error.find(c.errorHas), std::string::npos) << r.error;
        EXPECT_EQ(r.value, 5);
        EXPECT_EQ(Raw("kept"), kept);
        EXPECT_TRUE(SecurePrefs::SetInt("plain", 3, true).ok()) << "plain mode needs no cipher";
    }
    engine::ProjectSettings::Current().app.erase("cipherKey");
    EXPECT_NE(SecurePrefs::SetString("x", "y").error.find("missing"), std::string::npos);

    // Another key reads the old text as damaged rather than as garbage.
    SetCipher("Other_k8", "Hushrun8");
    // A wrong key shows only through what it deciphers to, which then fails a later check; key and
    // text are fixed, so the outcome is the same on each run. DES ignores the lowest bit of each
    // key byte, so a replacement key has to differ in more than those bits.
    EXPECT_FALSE(SecurePrefs::GetInt("kept").ok());
    SetCipher("Hushrun8", "Hushrun8");
    EXPECT_EQ(SecurePrefs::GetInt("kept").value, 1);
}

// Garbage where an enciphered text should be: damaged Base64, and cipher bytes that decipher to
// nonsense. Every typed read either succeeds or names the key with its default, and the store is
// never touched.
TEST_F(SecurePrefsTest, GarbageStoredTextsNeverBreakAReader) {
    ASSERT_TRUE(
        SecurePrefs::SetString("k", "caf\xc3\xa9 \xf0\x9f\x8e\xb2 long enough for blocks").ok());
    const std::string text = Raw("k");
    ASSERT_TRUE(SecurePrefs::SetIntArray("k", {1, -20, 300, 4000}).ok());
    const std::string ints = Raw("k");
    std::vector<mutations::Mutant> mutants;
    for (const std::string& valid : {text, ints}) {
        for (auto& m : mutations::ByteMutants(valid, 31337, 30, 30)) mutants.push_back(m);
        // Valid Base64 of damaged cipher bytes: the padding, UTF-16 and parse checks meet it.
        const std::string bytes = FromBase64(valid);
        for (auto& m : mutations::ByteMutants(bytes, 8086, 0, 60))
            mutants.push_back({ToBase64(m.text), "cipher " + m.how});
    }
    // 200000 characters decode to 150000 bytes, or 18750 whole blocks, so this text passes the
    // Base64 and block checks and has to be deciphered.
    mutants.push_back({std::string(200000, 'A'), "a very long text"});
    mutants.push_back({ToBase64(std::string(8 * 4096, '\xff')), "many blocks of 0xff"});
    for (const auto& m : mutants) {
        PlayerPrefs::SetString("k", m.text);
        // A read may succeed, since damaged bytes can still decipher to some valid text, and then
        // its value is not judged. A reported error has to name the key and come with the value
        // given as the default.
        auto expectReadable = [&](const std::string& error, bool isDefault, const char* form) {
            if (!error.empty()) {
                EXPECT_NE(error.find("\"k\""), std::string::npos) << form << ", " << m.how;
                EXPECT_TRUE(isDefault) << form << ", " << m.how;
            }
        };
        auto s = SecurePrefs::GetString("k", "dflt");
        expectReadable(s.error, s.value == "dflt", "string");
        auto i = SecurePrefs::GetInt("k", -5);
        expectReadable(i.error, i.value == -5, "int");
        auto f = SecurePrefs::GetFloat("k", 0.25f);
        expectReadable(f.error, f.value == 0.25f, "float");
        auto b = SecurePrefs::GetBool("k", true);
        expectReadable(b.error, b.value, "bool");
        auto ia = SecurePrefs::GetIntArray("k");
        expectReadable(ia.error, ia.value.empty(), "int array");
        auto fa = SecurePrefs::GetFloatArray("k");
        expectReadable(fa.error, fa.value.empty(), "float array");
        auto sa = SecurePrefs::GetStringArray("k", "d");
        // On an error the result is an empty list, not the default "d", which is for an absent
        // key.
        expectReadable(sa.error, sa.value.empty(), "string array");
        EXPECT_EQ(Raw("k"), m.text) << "reads leave the store alone: " << m.how;
    }
}

}  // namespace
