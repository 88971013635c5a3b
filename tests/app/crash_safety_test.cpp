// The game killed with SIGKILL at random moments of play (coin pickups, the results screen, the
// skin unlock) and started again. The game journals every preference change before it writes it
// and its commit after (--prefs-journal), so after the kill the test knows what was committed:
// the store must pass SQLite's integrity check and hold exactly the committed values, give or
// take the one change in flight, and the restarted game must enter the stored level and keep the
// level number, coins and skins.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/prefs/player_prefs.h"
#include "game/flow/level_loader.h"
#include "support/temp_folder.h"

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// One stored row as the store keeps it: the type column (0 int, 1 float bits, 2 text) and value.
struct Stored {
    int type = 0;
    json value;
    bool operator==(const Stored&) const = default;
};
using Store = std::map<std::string, Stored>;

std::string Describe(const Store& s) {
    std::string out;
    for (const auto& [k, v] : s) out += k + "=" + v.value.dump() + " ";
    return out;
}

// Reads every row of <data>/prefs.sqlite3 through SQLite (which reads its write-ahead log as the
// game's next start would) after PRAGMA integrity_check; integrity holds its first answer.
bool ReadStore(const std::string& data, Store& out, std::string& integrity) {
    out.clear();
    sqlite3* db = nullptr;
    const std::string path = data + "/prefs.sqlite3";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        integrity = "cannot open: " + std::string(db ? sqlite3_errmsg(db) : "?");
        sqlite3_close(db);
        return false;
    }
    sqlite3_stmt* st = nullptr;
    integrity = "no answer";
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        integrity = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    bool ok =
        sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &st, nullptr) == SQLITE_OK;
    while (ok && sqlite3_step(st) == SQLITE_ROW) {
        Stored s;
        s.type = sqlite3_column_int(st, 1);
        if (s.type == 2)
            s.value = std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)));
        else
            s.value = static_cast<long long>(sqlite3_column_int64(st, 2));
        out[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = s;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return ok && integrity == "ok";
}

// One transaction of the journal: its changes and how it ended ("" while in flight).
struct Group {
    long long seq = 0;
    std::vector<json> changes;
    std::string outcome;
};

struct Journal {
    std::vector<Group> groups;
    int unreadable = 0;     // lines that are not JSON
    bool tornTail = false;  // the only unreadable line is the last one, cut by the kill
};

Journal ReadJournal(const std::string& path) {
    Journal j;
    std::ifstream in(path);
    std::string line;
    std::map<long long, size_t> index;
    bool lastUnreadable = false;
    while (std::getline(in, line)) {
        const json e = json::parse(line, nullptr, false);
        lastUnreadable = !e.is_object() || !e.contains("seq");
        if (lastUnreadable) {
            ++j.unreadable;
            continue;
        }
        const long long seq = e["seq"];
        auto [it, fresh] = index.try_emplace(seq, j.groups.size());
        if (fresh) j.groups.push_back({seq, {}, ""});
        Group& g = j.groups[it->second];
        const std::string op = e["op"];
        if (op == "commit" || op == "kept")
            g.outcome = op;
        else
            g.changes.push_back(e);
    }
    j.tornTail = j.unreadable == 1 && lastUnreadable;
    return j;
}

void Apply(Store& s, const Group& g) {
    for (const json& c : g.changes) {
        const std::string op = c["op"];
        if (op == "delete_all")
            s.clear();
        else if (op == "delete")
            s.erase(c["key"].get<std::string>());
        else
            s[c["key"].get<std::string>()] = {c["type"].get<int>(), c["value"]};
    }
}

// What the store may hold after `j` ran on `start`: the committed groups applied, and, if the
// last group was cut before its outcome, that state with it applied too. Any other group without
// an outcome is an error put in problem.
std::vector<Store> Allowed(const Store& start, const Journal& j, std::string& problem) {
    Store committed = start;
    const Group* inFlight = nullptr;
    for (size_t i = 0; i < j.groups.size(); ++i) {
        const Group& g = j.groups[i];
        if (g.outcome == "commit") Apply(committed, g);
        if (g.outcome.empty()) {
            if (i + 1 != j.groups.size())
                problem = "group " + std::to_string(g.seq) + " has no outcome but is not the last";
            inFlight = &g;
        }
    }
    std::vector<Store> allowed{committed};
    if (inFlight) {
        Store with = committed;
        Apply(with, *inFlight);
        allowed.push_back(with);
    }
    return allowed;
}

pid_t Launch(const std::vector<std::string>& args, const std::string& output) {
    const std::string bin = std::string(HUSHRUN_BIN_DIR) + "/hushrun";
    std::vector<std::string> all{bin};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        execv(bin.c_str(), argv.data());
        _exit(127);
    }
    return pid;
}

// Follows a growing journal file line by line.
class Follower {
public:
    explicit Follower(std::string path) : path_(std::move(path)) {}
    ~Follower() {
        if (fd_ >= 0) close(fd_);
    }
    // Whole lines added since the last call.
    std::vector<std::string> NewLines() {
        std::vector<std::string> lines;
        if (fd_ < 0) fd_ = open(path_.c_str(), O_RDONLY);
        if (fd_ < 0) return lines;
        char buf[4096];
        ssize_t n;
        while ((n = read(fd_, buf, sizeof buf)) > 0) partial_.append(buf, static_cast<size_t>(n));
        size_t start = 0, end;
        while ((end = partial_.find('\n', start)) != std::string::npos) {
            lines.push_back(partial_.substr(start, end - start));
            start = end + 1;
        }
        partial_.erase(0, start);
        return lines;
    }

private:
    std::string path_;
    int fd_ = -1;
    std::string partial_;
};

enum class Phase { Coins, Results, Skins };
const char* Name(Phase p) {
    return p == Phase::Coins ? "coins" : p == Phase::Results ? "results" : "skin unlock";
}

struct Scenario {
    std::vector<std::string> args;          // the game's command line, without data and journal
    std::function<bool(const json&)> mark;  // a journal line that marks the phase
    int markCount = 1;                      // how many such lines occur in a whole run
    long spanUs = 0;                        // real time from the first mark to the run's end
};

// The moment of one kill: the k-th marking line, then a delay.
struct Moment {
    Phase phase;
    int k = 1;
    long delayUs = 0;
};

struct KillRun {
    bool killed = false;  // the process died by our SIGKILL, not by ending first
    bool marked = false;
};

// Runs the scenario in data and kills it at the moment; with a negative delay, lets it end.
KillRun RunAndKill(const Scenario& sc, const std::string& data, const std::string& journal,
                   const Moment& m, long* spanUs = nullptr) {
    std::vector<std::string> args = sc.args;
    args.insert(args.end(), {"--data-dir", data, "--prefs-journal", journal});
    Follower follow(journal);
    KillRun run;
    const pid_t pid = Launch(args, journal + ".out");
    int seen = 0, status = 0;
    bool exited = false;
    Clock::time_point markedAt;
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (!run.marked && !exited && Clock::now() < deadline) {
        for (const std::string& line : follow.NewLines()) {
            const json e = json::parse(line, nullptr, false);
            if (e.is_object() && sc.mark(e) && ++seen == m.k) {
                run.marked = true;
                markedAt = Clock::now();
                break;
            }
        }
        if (!run.marked) exited = waitpid(pid, &status, WNOHANG) == pid;
    }
    if (m.delayUs < 0) {
        if (!exited) waitpid(pid, &status, 0);
        if (spanUs)
            *spanUs = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - markedAt)
                          .count();
        return run;
    }
    if (run.marked) {
        // A busy wait: sleeps are too coarse for the few microseconds a commit takes.
        const auto at = markedAt + std::chrono::microseconds(m.delayUs);
        while (Clock::now() < at && waitpid(pid, &status, WNOHANG) == 0) {
        }
        exited = waitpid(pid, &status, WNOHANG) == pid;
    }
    if (!exited) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }
    return run;
}

// The scene the level loader serves for a stored level number, by its content list.
std::string SceneOfLevel(long long level) {
    std::ifstream in(std::string(HUSHRUN_SOURCE_DIR) + "/content/assets/level_loader.json");
    const json loader = json::parse(in, nullptr, false);
    if (!loader.is_object()) return "?";
    const json& scenes = loader["fields"]["scenes"];
    const int i =
        game::LevelLoader::SceneIndexFor(static_cast<int>(level), static_cast<int>(scenes.size()));
    if (i < 0) return "?";
    return std::filesystem::path(scenes[static_cast<size_t>(i)].get<std::string>()).stem();
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool IsSet(const json& e, const std::string& prefix) {
    return e.value("op", "") == "set" && e.value("key", "").rfind(prefix, 0) == 0;
}

bool Guarded(const std::string& key) {
    return key == "LevelN_intPrefs" || key == "kCurCoins" || key.rfind("skin_", 0) == 0 ||
           key.rfind("currentSkin_", 0) == 0;
}

constexpr int kCoins = 500;      // the balance the player starts every run with
constexpr int kUnlockCost = 50;  // the skins scene's price of a random unlock

class CrashSafety : public ::testing::Test {
protected:
    // A data folder with the progress of a player who has played before.
    std::string Seeded(const std::string& name, int coins) {
        const std::string data = root_ + "/" + name;
        EXPECT_TRUE(engine::PlayerPrefs::Open(data));
        engine::PlayerPrefs::SetInt("kCurCoins", coins);
        engine::PlayerPrefs::SetInt("rateus_showed", 1);
        engine::PlayerPrefs::SetInt("kSoundMuted", 1);
        engine::PlayerPrefs::Close();
        return data;
    }

    testing_support::TempFolder temp_{"crash"};
    const std::string root_{temp_.path};
};

TEST_F(CrashSafety, KillsAtRandomMomentsLeaveTheLastCommittedProgress) {
    const std::string replays = std::string(HUSHRUN_SOURCE_DIR) + "/content/replays/";
    std::map<Phase, Scenario> scenarios;
    scenarios[Phase::Coins] = {
        {"--headless", "--scene", "level1", "--replay", replays + "level1.jsonl"},
        [](const json& e) { return IsSet(e, "kCurCoins"); }};
    // The results screen opens with its first write: the outfit progress, then the level.
    scenarios[Phase::Results] = {
        {"--headless", "--scene", "level1", "--replay", replays + "level1.jsonl"},
        [](const json& e) { return IsSet(e, "FillerAmount"); }};

    // The skins scene: the skins button, then the random unlock three times, each after the
    // roulette before it has landed. One unlock is one transaction (coins, skin, page counter).
    const std::string unlocks = root_ + "/unlocks.jsonl";
    {
        std::ofstream out(unlocks);
        out << R"({"frame": 20, "touch": "down", "id": 0, "x": 185, "y": 135})"
            << "\n"
            << R"({"frame": 22, "touch": "up", "id": 0, "x": 185, "y": 135})"
            << "\n";
        for (int f : {90, 640, 1200})
            out << R"({"frame": )" << f << R"(, "touch": "down", "id": 0, "x": 152, "y": 56})"
                << "\n"
                << R"({"frame": )" << f + 2 << R"(, "touch": "up", "id": 0, "x": 152, "y": 56})"
                << "\n";
    }
    scenarios[Phase::Skins] = {{"--headless", "--scene", "skins", "--replay", unlocks},
                               [](const json& e) { return IsSet(e, "page_cost_"); }};

    // One whole run of each (1800 frames: level1's run finishes after about 1550): how many
    // marks it makes and how long it runs after the first.
    for (auto& [phase, sc] : scenarios) {
        sc.args.insert(sc.args.end(), {"--frames", "1800"});
        const std::string data = Seeded(std::string("calibrate-") + Name(phase), kCoins);
        Moment all{phase, 1, -1};
        KillRun whole = RunAndKill(sc, data, data + ".journal", all, &sc.spanUs);
        ASSERT_TRUE(whole.marked) << Name(phase) << ": the whole run never reached the phase";
        sc.markCount = 0;
        for (const Group& g : ReadJournal(data + ".journal").groups)
            for (const json& c : g.changes) sc.markCount += sc.mark(c);
    }
    ASSERT_GE(scenarios[Phase::Coins].markCount, 3) << "level1's run picks up coins";
    ASSERT_EQ(scenarios[Phase::Skins].markCount, 3) << "three paid unlocks";

    // 30 kills, the phases in turn: half of them within a few microseconds of a write (while it
    // commits), the others anywhere in the phase.
    std::mt19937 rng(19);
    std::vector<Moment> moments;
    const Phase order[] = {Phase::Coins, Phase::Results, Phase::Skins};
    for (int t = 0; t < 30; ++t) {
        const Phase p = order[t % 3];
        const Scenario& sc = scenarios[p];
        Moment m{p};
        m.k = std::uniform_int_distribution<int>(1, sc.markCount)(rng);
        const long span = t % 6 < 3 ? 300 : std::max(300L, sc.spanUs);
        m.delayUs = std::uniform_int_distribution<long>(0, span)(rng);
        moments.push_back(m);
    }

    // The kills stay within the span of a whole 1800-frame run; the trials may run twenty times
    // as long, so they do not end before their kill however fast the machine is at that moment.
    for (auto& [phase, sc] : scenarios) sc.args.back() = "20000";
    int killed = 0, inFlight = 0, coinsMoved = 0, levelMoved = 0, progressApart = 0, skinsOwned = 0;
    for (size_t t = 0; t < moments.size(); ++t) {
        const Moment& m = moments[t];
        SCOPED_TRACE("trial " + std::to_string(t) + " (" + Name(m.phase) + ", mark " +
                     std::to_string(m.k) + ", +" + std::to_string(m.delayUs) + " us)");
        const std::string data = Seeded("trial" + std::to_string(t), kCoins);
        const std::string journal = data + ".journal";
        Store start, afterKill, afterRestart;
        std::string integrity;
        ASSERT_TRUE(ReadStore(data, start, integrity)) << integrity;

        const KillRun run = RunAndKill(scenarios[m.phase], data, journal, m);
        ASSERT_TRUE(run.marked) << "the run never reached the phase";
        killed += run.killed;

        // The store as the kill left it: sound, and the last committed values.
        ASSERT_TRUE(ReadStore(data, afterKill, integrity)) << "integrity_check: " << integrity;
        const Journal j = ReadJournal(journal);
        EXPECT_TRUE(j.unreadable == 0 || j.tornTail) << j.unreadable << " unreadable lines";
        std::string problem;
        const std::vector<Store> allowed = Allowed(start, j, problem);
        EXPECT_EQ(problem, "");
        inFlight += allowed.size() > 1;
        bool matches = false;
        for (const Store& a : allowed) matches = matches || a == afterKill;
        ASSERT_TRUE(matches) << "stored:    " << Describe(afterKill)
                             << "\ncommitted: " << Describe(allowed.front());
        coinsMoved += afterKill["kCurCoins"] != start["kCurCoins"];
        levelMoved += afterKill.count("LevelN_intPrefs") > 0;
        // The results screen stores the outfit progress and the level number together: a kill
        // between the two would keep the progress of a level the player must play again.
        progressApart += afterKill.count("FillerAmount_floatPrefs") > 0 &&
                         afterKill.count("LevelN_intPrefs") == 0;
        // Coins are never spent for nothing: each paid unlock owns one more skin of group 0.
        int owned = 0;
        for (const auto& [key, value] : afterKill)
            owned += key.rfind("skin_0_", 0) == 0 && key != "skin_0_0" && value.value == 1;
        if (m.phase == Phase::Skins) {
            skinsOwned += owned > 0;
            EXPECT_EQ(afterKill["kCurCoins"].value, kCoins - kUnlockCost * owned)
                << owned << " skins unlocked";
            const long long unlocksMade = afterKill.count("page_cost_0")
                                              ? afterKill["page_cost_0"].value.get<long long>()
                                              : 0;
            EXPECT_EQ(unlocksMade, owned);
        }

        // The next start: the start scene takes the player into the stored level.
        Scenario restart{{"--headless", "--frames", "120"}, [](const json&) { return false; }};
        const KillRun again = RunAndKill(restart, data, journal + ".restart", {m.phase, 1, -1});
        ASSERT_FALSE(again.killed);
        ASSERT_TRUE(ReadStore(data, afterRestart, integrity)) << "integrity_check: " << integrity;
        const Journal rj = ReadJournal(journal + ".restart");
        const std::vector<Store> restarted = Allowed(afterKill, rj, problem);
        ASSERT_EQ(restarted.size(), 1u) << "the restart ended on its own: nothing in flight";
        EXPECT_EQ(afterRestart, restarted.front());
        for (const auto& [key, value] : afterKill)
            if (Guarded(key)) {
                EXPECT_EQ(afterRestart[key], value) << key << " after the restart";
            }
        const long long level = afterKill.count("LevelN_intPrefs")
                                    ? afterKill["LevelN_intPrefs"].value.get<long long>()
                                    : 0;
        const std::string said = ReadText(journal + ".restart.out");
        EXPECT_NE(said.find("scene " + SceneOfLevel(level) + ","), std::string::npos)
            << "the restart starts the stored level: " << said;
    }
    // The kills really interrupted the game, at moments that moved the progress.
    EXPECT_GE(killed, 27);
    EXPECT_GT(coinsMoved, 0);
    EXPECT_GT(levelMoved, 0);
    EXPECT_GT(skinsOwned, 0);
    EXPECT_EQ(progressApart, 0);
    std::printf(
        "crash safety: %zu trials, %d killed mid-run, %d with a write in flight, %d with "
        "coins moved, %d with the level advanced, %d with a skin unlocked, %d with the "
        "outfit progress stored without the level\n",
        moments.size(), killed, inFlight, coinsMoved, levelMoved, skinsOwned, progressApart);
}

}  // namespace
