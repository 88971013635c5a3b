// The contact pairs both physics worlds keep: one record per pair of colliders that touch (or a
// trigger and what overlaps it), found by key while a step's contacts are read, then swept into
// enter, stay and exit messages; and the scratch their messages are delivered with. Pairs that
// come and go reuse the table's storage, so a step does not allocate once it has grown. Only
// engine/physics sources include this.
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory_resource>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace engine {

// What a pair message says, in the order a pair goes through them.
enum PairMessage : int { kPairEnter = 0, kPairStay = 1, kPairExit = 2 };

// The part of a pair record both worlds share; a world's record derives from it. A derived
// Restart() must call this one.
template <class C, class Point>
struct PairRecord {
    uint64_t key = 0;
    Ref<C> a, b;  // lower instance id first
    C* rawA = nullptr;
    C* rawB = nullptr;
    bool trigger = false;
    bool entered = false;
    uint32_t stepSeen = 0;
    std::vector<Point> contacts;  // this step's, as seen from a

    // Forgets the previous step's contact data.
    void Restart() { contacts.clear(); }
};

template <class Pair>
class PairTable {
public:
    using C = std::remove_pointer_t<decltype(Pair::rawA)>;
    struct Message {
        uint64_t key;
        int kind;
        Pair exit;  // exits: the parties, as the pair is gone from the table by then
    };

    // Room for a busy level's pairs up front, so the first crowded moment does not grow them.
    static constexpr size_t kExpectedPairs = 512;
    // Bullet keeps up to four points in a contact manifold.
    static constexpr size_t kExpectedPoints = 16;  // a manifold holds 4; compound colliders add
    static constexpr size_t kSparePairs = 256;     // a level of resting ragdolls keeps many

    PairTable() {
        pairs_.reserve(kExpectedPairs);
        index_.reserve(kExpectedPairs);
        messages_.reserve(kExpectedPairs);
        delivering_.reserve(kExpectedPairs);
        spareContacts_.reserve(kExpectedPairs);
        // Buffers for the first pairs, each with room for a manifold's points.
        spareContacts_.resize(kSparePairs);
        for (auto& buffer : spareContacts_) buffer.reserve(kExpectedPoints);
        // The index's pool keeps what it has handed out once: fill it for the first pairs now
        // rather than at a level's first contact.
        for (uint64_t k = 0; k < kSparePairs; ++k) index_.emplace(k, 0);
        index_.clear();
    }
    PairTable(const PairTable&) = delete;
    PairTable& operator=(const PairTable&) = delete;

    // The pair of ca and cb, made when new; its contact data is restarted the first time it is
    // touched in `step`.
    Pair& Touch(C* ca, C* cb, bool trigger, uint32_t step) {
        const uint64_t key = KeyOf(ca, cb);
        auto [it, isNew] = index_.try_emplace(key, pairs_.size());
        if (isNew) {
            Pair& fresh = pairs_.emplace_back();
            fresh.key = key;
            const bool aFirst = ca->GetInstanceID() < cb->GetInstanceID();
            fresh.rawA = aFirst ? ca : cb;
            fresh.rawB = aFirst ? cb : ca;
            fresh.a = fresh.rawA;
            fresh.b = fresh.rawB;
            fresh.trigger = trigger;
            if (!spareContacts_.empty()) {
                fresh.contacts = std::move(spareContacts_.back());
                spareContacts_.pop_back();
            } else {
                fresh.contacts.reserve(kExpectedPoints);
            }
        }
        Pair& p = pairs_[it->second];
        if (p.stepSeen != step) {
            p.stepSeen = step;
            p.Restart();
        }
        return p;
    }

    // The live pair of that key, or null.
    Pair* Find(uint64_t key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &pairs_[it->second];
    }

    // Queues enter or stay for the pairs touched in `step`; the others end, with an exit queued.
    void Sweep(uint32_t step) {
        messages_.clear();
        for (size_t i = 0; i < pairs_.size();) {
            Pair& p = pairs_[i];
            if (p.stepSeen == step) {
                messages_.push_back({p.key, p.entered ? kPairStay : kPairEnter, {}});
                p.entered = true;
                ++i;
                continue;
            }
            messages_.push_back({p.key, kPairExit, Parties(p)});
            Erase(i);
        }
    }

    // Runs the queued messages through deliver(pair, kind): an exit with its copy of the parties,
    // the others with the live pair unless an earlier handler ended it.
    template <class F>
    void Deliver(F&& deliver) {
        // Handlers may end pairs, which queues nothing but changes the table under us.
        delivering_.clear();
        delivering_.swap(messages_);
        for (next_ = 0; next_ < delivering_.size();) {
            Message& m = delivering_[next_++];
            if (m.kind == kPairExit) {
                deliver(m.exit, kPairExit);
            } else if (m.kind != kDone) {
                if (Pair* p = Find(m.key)) deliver(*p, m.kind);
            }
        }
        delivering_.clear();
        next_ = 0;
        if (messages_.empty()) messages_.swap(delivering_);  // keep the capacity
    }

    // Ends every pair of `c` at once; onEnded(parties) runs for each that had entered, and for
    // each exit of `c` still waiting in the batch being delivered (which is then dropped, as c
    // is about to be freed and the survivor must still hear it).
    template <class F>
    void EndPairsOf(const C* c, F&& onEnded) {
        for (size_t i = 0; i < pairs_.size();) {
            Pair& p = pairs_[i];
            if (p.rawA != c && p.rawB != c) {
                ++i;
                continue;
            }
            Pair gone = Parties(p);
            const bool entered = p.entered;
            Erase(i);
            if (entered) onEnded(gone);
        }
        // By index: a handler may end more pairs, though the batch itself never grows.
        for (size_t i = next_; i < delivering_.size(); ++i) {
            Message& m = delivering_[i];
            if (m.kind != kPairExit || (m.exit.rawA != c && m.exit.rawB != c)) continue;
            m.kind = kDone;
            Pair gone = m.exit;
            onEnded(gone);
        }
    }

    void Clear() {
        pairs_.clear();
        index_.clear();
        messages_.clear();
        for (Message& m : delivering_) m.kind = kDone;
    }

private:
    static uint64_t KeyOf(const C* a, const C* b) {
        uint32_t ia = static_cast<uint32_t>(a->GetInstanceID());
        uint32_t ib = static_cast<uint32_t>(b->GetInstanceID());
        if (ia > ib) std::swap(ia, ib);
        return (static_cast<uint64_t>(ia) << 32) | ib;
    }

    // A record naming the same parties, without the step's contact data.
    static Pair Parties(const Pair& p) {
        Pair g;
        g.key = p.key;
        g.a = p.a;
        g.b = p.b;
        g.rawA = p.rawA;
        g.rawB = p.rawB;
        g.trigger = p.trigger;
        return g;
    }

    void Erase(size_t i) {
        index_.erase(pairs_[i].key);
        spareContacts_.push_back(std::move(pairs_[i].contacts));
        if (i + 1 != pairs_.size()) {
            pairs_[i] = std::move(pairs_.back());
            index_[pairs_[i].key] = i;
        }
        pairs_.pop_back();
    }

    std::vector<Pair> pairs_;
    // Index nodes come from the pool, which keeps what erased pairs give back.
    std::pmr::unsynchronized_pool_resource pool_;
    std::pmr::unordered_map<uint64_t, size_t> index_{&pool_};
    std::vector<decltype(Pair::contacts)> spareContacts_;  // buffers of ended pairs
    std::vector<Message> messages_;
    // The batch Deliver walks, and the index of its next message.
    static constexpr int kDone = -1;
    std::vector<Message> delivering_;
    size_t next_ = 0;
};

// The receivers of a message and the record handed to them (Collision, Collision2D), one set per
// nesting depth: a handler may end pairs, whose exits are delivered inside it. A deque, so going
// one depth deeper leaves the outer sets where they are; kept, so delivering does not allocate.
template <class Record>
class MessageScratch {
public:
    // The first depths are made up front, with room for a crowded object's listeners and a
    // compound's contacts (a depth is one handler ending pairs inside another).
    MessageScratch() {
        for (int i = 0; i < 4; ++i) AddLevel();
    }

    // Behaviours that listen to contact messages on the targets (null ones skipped), enabled or
    // not, into this depth's list.
    std::vector<Ref<Behaviour>>& Gather(std::initializer_list<GameObject*> targets) {
        if (levels_.size() <= depth_) AddLevel();
        std::vector<Ref<Behaviour>>& list = levels_[depth_].receivers;
        list.clear();
        for (GameObject* go : targets) {
            if (!Exists(go)) continue;
            for (Component* c : go->GetAllComponents())
                if (Exists(c) && c->GetTypeInfo()->HasHook(kHookContacts))
                    list.emplace_back(static_cast<Behaviour*>(c));
        }
        return list;
    }
    // This depth's record (call Gather first).
    Record& record() { return levels_[depth_].record; }
    // call(handler) for each gathered receiver still alive, one depth down.
    template <class F>
    void Send(std::vector<Ref<Behaviour>>& list, F&& call) {
        ++depth_;
        for (Ref<Behaviour>& r : list)
            if (Behaviour* h = r.Get()) call(h);
        --depth_;
    }

private:
    static constexpr size_t kExpectedReceivers = 16;
    static constexpr size_t kExpectedContacts = 32;
    struct Level {
        std::vector<Ref<Behaviour>> receivers;
        Record record;
    };
    void AddLevel() {
        Level& level = levels_.emplace_back();
        level.receivers.reserve(kExpectedReceivers);
        level.record.contacts.reserve(kExpectedContacts);
    }
    std::deque<Level> levels_;
    size_t depth_ = 0;
};

}  // namespace engine
