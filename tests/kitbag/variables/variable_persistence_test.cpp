// Variable assets across scene changes and runs: every combination of auto-save and auto-load,
// the exact preferences keys of every typed form, and Reset/Load.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/prefs/player_prefs.h"
#include "kitbag/variables/boolean_variable.h"
#include "kitbag/variables/color_variable.h"
#include "kitbag/variables/float_variable.h"
#include "kitbag/variables/integer_variable.h"
#include "kitbag/variables/quaternion_variable.h"
#include "kitbag/variables/string_variable.h"
#include "kitbag/variables/vector2_variable.h"
#include "kitbag/variables/vector3_variable.h"
#include "kitbag/support/kitbag_fixture.h"

namespace {

using engine::PlayerPrefs;
using namespace kitbag;

// Exercises the variables against PlayerPrefs, mostly as local objects that are named by hand,
// because the name is the first part of each preferences key. Some tests go through scene changes,
// where a variable returns to its default or its stored value; others call SetToPrefs,
// GetFromPrefs, Save, Load and Reset directly. Listeners count notifications to separate
// assignments, which notify, from resets and loads, which stay silent. The store is shared by all
// variables in a test, so a name has to be set before anything is written or read.
class VariablePersistenceTest : public kitbag_test::KitbagTest {};

struct PersistCase {
    bool autoSave, autoLoad;
    int afterFirstScene;  // the store holds 9 from an earlier run; authored value 3, default 1
    int afterReload;      // after assigning 5 and reloading the same scene
    // The number left in the store at the end: 5 when the assignment was saved, otherwise the
    // earlier 9.
    int stored;
};

TEST_F(VariablePersistenceTest, AutoSaveAndAutoLoadAcrossFirstSceneAndReload) {
    // The second row shows that a scene-change reset does not save: SetValue(5) stores 5, the
    // reload puts the value back to the default 1, and the store still holds 5. In the last row
    // the same reload reads that 5 back.
    const PersistCase cases[] = {
        {false, false, 1, 1, 9},
        {true, false, 1, 1, 5},
        {false, true, 9, 9, 9},
        {true, true, 9, 5, 5},
    };
    for (const PersistCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "autoSave " << c.autoSave << " autoLoad " << c.autoLoad);
        // Each case rebuilds its scenes and stored value after the reset, because the case before
        // it may have left 5 in the store.
        engine::Engine::Reset();
        InstallScenes();
        PlayerPrefs::SetInt("LevelN_intPrefs", 9);
        IntegerVariable level;
        level.name = "LevelN";
        level.value = 3;
        level._defaultValue = 1;
        level.autoSave = c.autoSave;
        level.autoLoad = c.autoLoad;
        // Called by hand, since this variable is built here and not loaded from a file. It must
        // leave the authored 3 alone even with autoLoad set and 9 in the store.
        level.OnLoaded();
        int told = 0;
        level.onChange.AddListener([&] { ++told; });
        EXPECT_EQ(level.Value(), 3) << "the authored value holds until the first scene change";

        Enter("a");
        EXPECT_EQ(level.Value(), c.afterFirstScene);
        level.SetValue(5);
        Enter("a");
        EXPECT_EQ(level.Value(), c.afterReload);
        EXPECT_EQ(PlayerPrefs::GetInt("LevelN_intPrefs"), c.stored);
        // The single notification is from SetValue(5); the two scene changes around it add none.
        EXPECT_EQ(told, 1) << "scene-change resets tell nobody";
    }
}

IntegerVariable* shared = nullptr;
// Starts at -1, which is neither the default 0 nor the assigned 4, so the test also fails if Awake
// never runs.
int seenInAwake = -1;

class Reader : public engine::Behaviour {
    HUSHRUN_TYPE(Reader, engine::Behaviour)
public:
    void Awake() override { seenInAwake = shared->Value(); }
};

TEST_F(VariablePersistenceTest, ResetHappensBeforeTheNewScenesComponentsWake) {
    IntegerVariable kills;
    kills.name = "Kills";
    kills._defaultValue = 0;
    shared = &kills;
    // The component is created while scene b is being built, so its Awake reads the variable in
    // the middle of the scene change. A reset done after the build would let it see the old 4.
    engine::SceneManager::RegisterSceneFactory("scenes/b.json", [](engine::Scene s) {
        engine::GameObject::Create("reader", s)->AddComponent<Reader>();
    });
    Enter("a");
    kills.SetValue(4);
    Enter("b");
    EXPECT_EQ(seenInAwake, 0);
    // The variable is a local of this test, so the global pointer must not outlive it.
    shared = nullptr;
}

TEST_F(VariablePersistenceTest, EveryTypedFormWritesAndReadsItsExactKeys) {
    struct KeyCase {
        const char* form;
        std::function<void()> write;  // SetToPrefs on a variable named "V"
        std::vector<std::string> keys;
        std::function<bool()> readsBack;
    };
    BooleanVariable b;
    IntegerVariable i;
    FloatVariable f;
    StringVariable s;
    ColorVariable c;
    Vector2Variable v2;
    Vector3Variable v3;
    QuaternionVariable q;
    // All eight share one name on purpose: the type suffix alone keeps their keys apart, as in
    // V_intPrefs and V_floatPrefs.
    for (engine::Object* o : std::vector<engine::Object*>{&b, &i, &f, &s, &c, &v2, &v3, &q})
        o->name = "V";
    const KeyCase cases[] = {
        {"bool",
         [&] { b.SetToPrefs(true); },
         {"V_boolPrefs"},
         [&] { return b.GetFromPrefs() && PlayerPrefs::GetInt("V_boolPrefs") == 1; }},
        {"int", [&] { i.SetToPrefs(-7); }, {"V_intPrefs"}, [&] { return i.GetFromPrefs() == -7; }},
        {"float",
         [&] { f.SetToPrefs(2.5f); },
         {"V_floatPrefs"},
         [&] { return f.GetFromPrefs() == 2.5f; }},
        {"string",
         [&] { s.SetToPrefs("hi"); },
         {"V_stringPrefs"},
         [&] { return s.GetFromPrefs() == "hi"; }},
        {"color",
         [&] {
             c.SetToPrefs({0.1f, 0.2f, 0.3f, 0.4f});
         },
         {"V_R_colorPrefs", "V_G_colorPrefs", "V_B_colorPrefs", "V_A_colorPrefs"},
         [&] {
             engine::Color got = c.GetFromPrefs();
             return got.r == 0.1f && got.g == 0.2f && got.b == 0.3f && got.a == 0.4f;
         }},
        {"vector2",
         [&] {
             v2.SetToPrefs({1, 2});
         },
         {"V_X_v2Prefs", "V_Y_v2Prefs"},
         [&] { return v2.GetFromPrefs().x == 1 && v2.GetFromPrefs().y == 2; }},
        {"vector3",
         [&] {
             v3.SetToPrefs({1, 2, 3});
         },
         {"V_X_v3Prefs", "V_Y_v3Prefs", "V_Z_v3Prefs"},
         [&] {
             engine::Vector3 got = v3.GetFromPrefs();
             return got.x == 1 && got.y == 2 && got.z == 3;
         }},
        {"quaternion",
         [&] {
             // Not a unit quaternion, so normalising it on the way in or out would change the
             // components and fail the comparison.
             q.SetToPrefs({0.5f, 0.25f, 0.125f, 2});
         },
         {"V_X_quatPrefs", "V_Y_quatPrefs", "V_Z_quatPrefs", "V_W_quatPrefs"},
         [&] {
             engine::Quaternion got = q.GetFromPrefs();
             return got.x == 0.5f && got.y == 0.25f && got.z == 0.125f && got.w == 2;
         }},
    };
    for (const KeyCase& k : cases) {
        SCOPED_TRACE(k.form);
        // Clears what earlier forms wrote, so a key found below was written by this one.
        PlayerPrefs::DeleteAll();
        k.write();
        for (const std::string& key : k.keys) EXPECT_TRUE(PlayerPrefs::HasKey(key)) << key;
        EXPECT_TRUE(k.readsBack());
    }
}

// A colour, vector or quaternion is stored as one float per component; a save commits them as one
// transaction (changes that share a seq in the store's journal), so a crash never leaves half of
// a new value beside half of the old one.
TEST_F(VariablePersistenceTest, AValueOfManyComponentsIsSavedInOneCommit) {
    ColorVariable c;
    Vector2Variable v2;
    Vector3Variable v3;
    QuaternionVariable q;
    struct SaveCase {
        const char* form;
        std::function<void()> save;  // an assignment with autoSave on
        size_t components;
    };
    const SaveCase cases[] = {
        {"color",
         [&] {
             c.SetValue({0.1f, 0.2f, 0.3f, 0.4f});
         },
         4},
        {"vector2",
         [&] {
             v2.SetValue({1, 2});
         },
         2},
        {"vector3",
         [&] {
             v3.SetValue({1, 2, 3});
         },
         3},
        {"quaternion", [&] { q.Reset(); }, 4},  // Reset stores too, autoSave or not
    };
    for (kitbag::ScriptableWithDefault* v :
         std::vector<kitbag::ScriptableWithDefault*>{&c, &v2, &v3, &q})
        v->name = "V";
    c.autoSave = v2.autoSave = v3.autoSave = true;
    const auto journal = folder / "journal.jsonl";
    for (const SaveCase& k : cases) {
        SCOPED_TRACE(k.form);
        // Starts each form with a fresh journal, so that the counts below cover one save only.
        std::filesystem::remove(journal);
        std::string error;
        ASSERT_TRUE(PlayerPrefs::SetJournal(journal.string(), error)) << error;
        k.save();
        ASSERT_TRUE(PlayerPrefs::SetJournal("", error)) << error;
        std::vector<nlohmann::json> sets, commits;
        std::ifstream in(journal);
        for (std::string line; std::getline(in, line);) {
            // Any record that is not a set lands in commits, so an unexpected op upsets either the
            // count of one or the op check below.
            const nlohmann::json j = nlohmann::json::parse(line);
            (j["op"] == "set" ? sets : commits).push_back(j);
        }
        EXPECT_EQ(sets.size(), k.components);
        EXPECT_EQ(commits.size(), 1u) << "one commit for the whole value";
        // A failed EXPECT does not end the test, so this guards the access to the first element.
        if (commits.empty()) continue;
        EXPECT_EQ(commits[0]["op"], "commit");
        for (const nlohmann::json& set : sets) EXPECT_EQ(set["seq"], commits[0]["seq"]);
    }
}

TEST_F(VariablePersistenceTest, AbsentKeysFallBackToTheDefaultOneByOne) {
    ColorVariable tint;
    tint.name = "Tint";
    tint._defaultValue = {0.5f, 0.5f, 0.5f, 1};
    // Only green is stored, so the result mixes both sources: 0.9 from the store, with 0.5 and
    // alpha 1 from the default.
    PlayerPrefs::SetFloat("Tint_G_colorPrefs", 0.9f);
    engine::Color got = tint.GetFromPrefs();
    EXPECT_EQ(got.r, 0.5f);
    EXPECT_EQ(got.g, 0.9f);
    EXPECT_EQ(got.a, 1.0f);
}

TEST_F(VariablePersistenceTest, BooleanReadsTrueOnlyForAStoredOne) {
    BooleanVariable flag;
    flag.name = "Flag";
    flag._defaultValue = true;
    EXPECT_TRUE(flag.GetFromPrefs()) << "absent: the default";
    // The default is true, so false for 2 and -1 shows that a key which is present never falls
    // back to the default, whatever number it holds.
    for (auto [stored, expected] : {std::pair{1, true}, {0, false}, {2, false}, {-1, false}}) {
        PlayerPrefs::SetInt("Flag_boolPrefs", stored);
        EXPECT_EQ(flag.GetFromPrefs(), expected) << "stored " << stored;
    }
}

TEST_F(VariablePersistenceTest, ResetStoresTheDefaultWithoutAutoSaveAndTellsNobody) {
    IntegerVariable coins;
    coins.name = "Coins";
    coins._defaultValue = 10;
    coins.autoSave = false;
    coins.SetValue(40);
    // With autoSave off the assignment above stores nothing, so the old 40 is put there directly
    // for Reset to overwrite.
    PlayerPrefs::SetInt("Coins_intPrefs", 40);
    int told = 0;
    coins.onChange.AddListener([&] { ++told; });
    coins.Reset();
    EXPECT_EQ(coins.Value(), 10);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins_intPrefs"), 10);
    EXPECT_EQ(told, 0);
}

TEST_F(VariablePersistenceTest, SaveAndLoadOfAVariableDoNotNotify) {
    IntegerVariable level;
    level.name = "L";
    int told = 0;
    level.onChange.AddListener([&] { ++told; });
    level.value = 6;
    level.Save();
    EXPECT_EQ(PlayerPrefs::GetInt("L_intPrefs"), 6);
    // Changes the store behind the variable's back, so that Load has to fetch 8 and cannot pass by
    // keeping 6.
    PlayerPrefs::SetInt("L_intPrefs", 8);
    level.Load();
    EXPECT_EQ(level.Value(), 8);
    EXPECT_EQ(told, 0);
}

TEST_F(VariablePersistenceTest, ARenamedVariableNoLongerFindsItsOldValues) {
    IntegerVariable level;
    level.name = "LevelN";
    level._defaultValue = 1;
    level.SetToPrefs(7);
    // The key is built from the name at the time of the call: the 7 went to LevelN_intPrefs, the
    // read looks for LevelNumber_intPrefs, finds nothing and returns the default 1.
    level.name = "LevelNumber";
    EXPECT_EQ(level.GetFromPrefs(), 1);
}

}  // namespace
