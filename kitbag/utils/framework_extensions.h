// FrameworkExtensions: stateless number, angle, random, vector, colour, array and hierarchy
// helpers shared by the whole framework and game.
//
// Each helper takes the value it works on as its first argument (a static member here rather
// than an extension method). "In place" helpers take that value by reference and change the
// caller's variable. Helpers that grow or shrink an array return a new std::vector, which the
// caller stores in place of the old one.
//
// Random helpers draw from the engine's global generator (value in [0, 1] with both ends, float
// ranges inclusive, int ranges [min, max)). Only the weighted picks draw from the framework's own
// generator _r(), created once with DEFAULT_SEED, so they never disturb the global sequence.
//
// Choices where C++ differs from the framework's original home:
// - Arrays and lists are both std::vector; the list forms with the same parameters as an array
//   form are that form. The list form of the weighted GetRandom therefore also returns "none" for
//   an empty input instead of failing.
// - "None" for an item is T{} (null for pointers, empty for handles).
// - An "empty slot" (IndexOf, AddOrPopulate) is a null pointer, an empty handle or an empty
//   optional; other value types are never empty, so AddOrPopulate always appends for them.
// - Random(vals), ReturnRandom and FirstOrDefault of an empty array give none; ReturnRandom with
//   every item excluded gives none instead of looping forever; Remove of a missing item and
//   RemoveAt/AddAt with a bad index return an unchanged copy and log a warning.
// - A failed Instantiate logs its error and returns null instead of throwing.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/game_object.h"
#include "engine/core/instantiate.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"
#include "kitbag/utils/i_random.h"
#include "kitbag/utils/vector2z.h"

namespace kitbag {

namespace extensions_detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<engine::Ref<T>> : std::true_type {};

// Null pointers, empty handles and empty optionals are empty slots; other values never are.
template <class T>
bool IsEmptySlot(const T& v) {
    if constexpr (std::is_pointer_v<T>)
        return v == nullptr;
    else if constexpr (IsRef<T>::value)
        return v.IsEmpty();
    else if constexpr (IsOptional<T>::value)
        return !v.has_value();
    else
        return false;
}

// The weight of an IRandom item, reached by pointer, handle or value; 0 for a null item.
template <class T>
float ChanceOf(const T& item) {
    if constexpr (std::is_pointer_v<T> || IsRef<T>::value)
        return item ? item->ReturnChance() : 0;
    else
        return item.ReturnChance();
}

void Warn(const std::string& message);
// Logs "Failed to instantiate Object <text form of source>".
void InstantiateFailed(const engine::Object* source);

inline engine::GameObject* ObjectOf(engine::GameObject* go) {
    return go;
}
inline engine::GameObject* ObjectOf(engine::Component* c) {
    return c ? c->gameObject() : nullptr;
}

}  // namespace extensions_detail

class FrameworkExtensions {
public:
    // A callback that receives one array item by reference.
    template <class T>
    using RefAction = std::function<void(T& arg1)>;

    // ---- Numbers and angles (degrees) ----

    // f minus its integer part truncated toward zero (keeps the sign of f).
    static float Fraction(float f);
    // f truncated toward zero.
    static int Whole(float f);
    // True when f lies between a and b, either way round, ends included.
    static bool InBetween(float f, float a, float b);
    // Into [-179.99, 180.01]: subtracts 360 while above 180.01, adds 360 while below -179.99.
    static void To180Deg(float& ang);
    // Into [0, 360].
    static void To360Deg(float& ang);
    // f moves from f towards tar by step (clamped to [0, 1]).
    static void Lerp(float& f, float tar, float step);
    // f = the point t (clamped to [0, 1]) of the way from a to tar.
    static void Lerp(float& f, float a, float tar, float t);

    // ---- Random values (global generator) ----

    static void Random(float& f);
    static void Random(float& f, float max);
    static void Random(float& f, float min, float max);
    // [0, max)
    static void Random(int& i, int max);
    // [min, max)
    static void Random(int& i, int min, int max);
    // r, g and b random, a = 1.
    static void Random(engine::Color& c);
    static void Random(engine::Vector3& v);
    static void Random(engine::Vector2& v);
    // A float in [v.x, v.y].
    static float GetRandom(const engine::Vector2& v);
    // v.x when a random value is at least 0.5, else v.y.
    static float GetRandomChoice(const engine::Vector2& v);
    // Each component of me a float range between the same components of a and b.
    static void MixRandom(engine::Vector3& me, const engine::Vector3& a, const engine::Vector3& b);

    // An item at a random index; none for an empty array.
    template <class T>
    static T Random(const std::vector<T>& vals) {
        int i = RandomIndex(vals);
        return vals.empty() ? T{} : vals[static_cast<size_t>(i)];
    }
    // A random index in [0, length); 0 for an empty array.
    template <class T>
    static int RandomIndex(const std::vector<T>& vals) {
        return engine::Random::Range(0, static_cast<int>(vals.size()));
    }
    template <class T>
    static T ReturnRandom(const std::vector<T>& list) {
        return Random(list);
    }
    // Draws again and again until the item is not in itemsToExclude.
    template <class T>
    static T ReturnRandom(const std::vector<T>& list, const std::vector<T>& itemsToExclude) {
        auto excluded = [&](const T& v) {
            return std::find(itemsToExclude.begin(), itemsToExclude.end(), v) !=
                   itemsToExclude.end();
        };
        if (std::all_of(list.begin(), list.end(), excluded)) {
            extensions_detail::Warn("ReturnRandom: every item is excluded");
            return T{};
        }
        for (;;) {
            T v = Random(list);
            if (!excluded(v)) return v;
        }
    }
    // Removes a random item and returns it; none for an empty list.
    template <class T>
    static T RandomValueAndRemove(std::vector<T>& array) {
        int index = 0;
        return RandomValueAndRemove(array, index);
    }
    // index is the drawn index, [0, count); 0 for an empty list.
    template <class T>
    static T RandomValueAndRemove(std::vector<T>& array, int& index) {
        index = engine::Random::Range(0, static_cast<int>(array.size()));
        if (array.empty()) return T{};
        T v = std::move(array[static_cast<size_t>(index)]);
        array.erase(array.begin() + index);
        return v;
    }
    // Swaps each position in order with a random position of the whole list.
    template <class T>
    static void Shuffle(std::vector<T>& array) {
        const int count = static_cast<int>(array.size());
        for (int i = 0; i < count; ++i) {
            int j = engine::Random::Range(0, count);
            std::swap(array[static_cast<size_t>(i)], array[static_cast<size_t>(j)]);
        }
    }

    // ---- Weighted picks (the framework's own generator) ----

    // The picked weight itself; -1 for an empty array, 0 when rounding picks nothing.
    static float GetRandomArg(const std::vector<float>& vals);
    // The picked index; -1 for an empty array, 0 when rounding picks nothing.
    static int GetRandom(const std::vector<float>& vals);
    // An item picked by its ReturnChance; none for an empty array; the first item when rounding
    // picks nothing.
    template <class T>
    static T GetRandom(const std::vector<T>& vals) {
        int index = -1;
        return GetRandom(vals, index);
    }
    // As above; index is the picked index, -1 for an empty array, left as -1 when nothing is
    // picked.
    template <class T>
    static T GetRandom(const std::vector<T>& vals, int& index) {
        index = -1;
        if (vals.empty()) return T{};
        float sum = 0.0f;
        for (const T& v : vals) sum += extensions_detail::ChanceOf(v);
        int picked = PickWeighted(sum, vals.size(),
                                  [&](size_t i) { return extensions_detail::ChanceOf(vals[i]); });
        if (picked < 0) return vals.front();
        index = picked;
        return vals[static_cast<size_t>(picked)];
    }
    // An item picked by the parallel weights probs, which must not be longer than vals.
    template <class T>
    static T GetRandom(const std::vector<T>& vals, const std::vector<float>& probs) {
        if (vals.empty() || probs.empty()) return T{};
        if (probs.size() > vals.size()) {
            extensions_detail::Warn("GetRandom: more weights than items");
            return T{};
        }
        float sum = 0.0f;
        for (float p : probs) sum += p;
        int picked = PickWeighted(sum, probs.size(), [&](size_t i) { return probs[i]; });
        return picked < 0 ? vals.front() : vals[static_cast<size_t>(picked)];
    }
    // The framework's generator; only the weighted picks draw from it.
    static engine::RandomGenerator& _r();

    // ---- Vector components (each returns a new vector) ----

    static engine::Vector3 Set(const engine::Vector3& obj, const engine::Vector2& v);
    static engine::Vector3 Set(const engine::Vector3& obj, const Vector2z& v);
    static engine::Vector3 Set(const engine::Vector3& obj, const engine::Vector2& v, float z);
    static engine::Vector2 SetX(const engine::Vector2& obj, float xVal);
    static engine::Vector2 SetY(const engine::Vector2& obj, float yVal);
    static engine::Vector3 SetZ(const engine::Vector2& obj, float zVal = 0.0f);
    static engine::Vector3 SetX(const engine::Vector3& obj, float xVal);
    static engine::Vector3 SetY(const engine::Vector3& obj, float yVal);
    static engine::Vector3 SetZ(const engine::Vector3& obj, float zVal);
    static engine::Vector3 IncX(const engine::Vector3& obj, float d);
    static engine::Vector3 IncY(const engine::Vector3& obj, float d);
    static engine::Vector3 IncZ(const engine::Vector3& obj, float d);
    static engine::Vector2 IncX(const engine::Vector2& obj, float d);
    static engine::Vector2 IncY(const engine::Vector2& obj, float d);
    static engine::Vector3 MultX(const engine::Vector3& v, float val);
    static engine::Vector3 MultY(const engine::Vector3& v, float val);
    static engine::Vector3 MultZ(const engine::Vector3& v, float val);
    // v scaled to length L; unchanged when its length is 0.00001 or less.
    static engine::Vector2 SetLength(const engine::Vector2& v, float L);
    static engine::Vector3 SetLength(const engine::Vector3& v, float L);
    // v made dL longer; unchanged when its length is 0.00001 or less.
    static engine::Vector2 IncLength(const engine::Vector2& v, float dL);
    static engine::Vector3 IncLength(const engine::Vector3& v, float dL);
    // (v.x, v.z)
    static engine::Vector2 ToVector2(const Vector2z& v);
    static engine::Vector2 ToXZ(const engine::Vector3& v);

    // ---- Colours ----

    static engine::Color SetAlpha(const engine::Color& c, float alpha);
    // (1 - r, 1 - g, 1 - b, a)
    static engine::Color Reverse(const engine::Color& c);
    // "RRGGBBAA", upper case; each channel times 255, truncated and taken modulo 256 (so 1.004
    // wraps to 00).
    static std::string ToHex(const engine::Color& c);
    // Two upper-case hex digits, high nibble first.
    static std::string ByteToHexString(uint8_t b);

    // ---- Arrays ----

    // A new array increment longer, default values behind the old items.
    template <class T>
    static std::vector<T> Increase(const std::vector<T>& values, int increment) {
        std::vector<T> out(values.size() + static_cast<size_t>(std::max(increment, 0)));
        std::copy(values.begin(), values.end(), out.begin());
        return out;
    }
    template <class T>
    static std::vector<T> Add(const std::vector<T>& array, const T& val) {
        std::vector<T> out = Increase(array, 1);
        out.back() = val;
        return out;
    }
    // A new array one longer with val right behind the item with index n; when n is no index of
    // the array the items keep their order and the last slot stays empty.
    template <class T>
    static std::vector<T> AddAt(const std::vector<T>& array, const T& val, int n) {
        std::vector<T> out;
        out.reserve(array.size() + 1);
        const bool valid = n >= 0 && static_cast<size_t>(n) < array.size();
        for (size_t i = 0; i < array.size(); ++i) {
            out.push_back(array[i]);
            if (valid && i == static_cast<size_t>(n)) out.push_back(val);
        }
        if (!valid) out.push_back(T{});
        return out;
    }
    // val in the first empty slot (same length), or behind the old items after growing by
    // increaseN.
    template <class T>
    static std::vector<T> AddOrPopulate(std::vector<T> array, const T& val, int increaseN = 10) {
        for (T& slot : array) {
            if (extensions_detail::IsEmptySlot(slot)) {
                slot = val;
                return array;
            }
        }
        const size_t oldLength = array.size();
        std::vector<T> out = Increase(array, std::max(increaseN, 1));
        out[oldLength] = val;
        return out;
    }
    // A new array without the first item equal to obj.
    template <class T>
    static std::vector<T> Remove(const std::vector<T>& source, const T& obj) {
        auto it = std::find(source.begin(), source.end(), obj);
        if (it == source.end()) {
            extensions_detail::Warn("Remove: the array does not hold the item");
            return source;
        }
        return RemoveAt(source, static_cast<int>(it - source.begin()));
    }
    // A new array without the item at index.
    template <class T>
    static std::vector<T> RemoveAt(const std::vector<T>& source, int index) {
        if (index < 0 || static_cast<size_t>(index) >= source.size()) {
            extensions_detail::Warn("RemoveAt: index " + std::to_string(index) +
                                    " is outside an array of " + std::to_string(source.size()));
            return source;
        }
        std::vector<T> out;
        out.reserve(source.size() - 1);
        for (size_t i = 0; i < source.size(); ++i)
            if (i != static_cast<size_t>(index)) out.push_back(source[i]);
        return out;
    }
    // The first index whose item is not empty and equals obj; -1 when none.
    template <class T>
    static int IndexOf(const std::vector<T>& source, const T& obj) {
        for (size_t i = 0; i < source.size(); ++i)
            if (!extensions_detail::IsEmptySlot(source[i]) && source[i] == obj)
                return static_cast<int>(i);
        return -1;
    }
    template <class T>
    static T FirstOrDefault(const std::vector<T>& source) {
        return source.empty() ? T{} : source.front();
    }
    // func(i) for every index in order. For an int array pass a std::function explicitly: a
    // lambda taking int fits both forms of Run.
    template <class T>
    static void Run(const std::vector<T>& arr, const std::function<void(int)>& func) {
        for (size_t i = 0; i < arr.size(); ++i) func(static_cast<int>(i));
    }
    // func on every item by reference, in order.
    template <class T>
    static std::vector<T>& Run(std::vector<T>& arr, const RefAction<T>& func) {
        for (T& item : arr) func(item);
        return arr;
    }

    // ---- Scene hierarchy ----

    // "/Root/Child/..." down to current; "" for none.
    static std::string GetPath(const engine::Transform* current);
    // Depth first, the node before its children: the first node named id, or null.
    static engine::Transform* FindDeep(engine::Transform* obj, std::string_view id);
    // A clone of source (an object, or a component with its object) whose creation-time work
    // (Awake, OnEnable) runs only after beforeAwake has seen it: the source's object is
    // deactivated for the copy, then both get the source's old active flag back. Null, with an
    // error, when the copy fails.
    template <class T>
    static T* Instantiate(T* source, const std::function<void(T*)>& beforeAwake = {}) {
        engine::GameObject* go =
            engine::Exists(source) ? extensions_detail::ObjectOf(source) : nullptr;
        if (!go) {
            extensions_detail::InstantiateFailed(source);
            return nullptr;
        }
        const bool wasActive = go->activeSelf();
        go->SetActive(false);
        T* clone = engine::Instantiate(source);
        if (!clone) {
            go->SetActive(wasActive);
            extensions_detail::InstantiateFailed(source);
            return nullptr;
        }
        if (beforeAwake) beforeAwake(clone);
        go->SetActive(wasActive);
        extensions_detail::ObjectOf(clone)->SetActive(wasActive);
        return clone;
    }
    // The object's component of type T, added when it has none; null for a null object.
    template <class T>
    static T* AddOrGetComponent(engine::GameObject* go) {
        if (!go) return nullptr;
        if (T* c = go->GetComponent<T>()) return c;
        return go->AddComponent<T>();
    }

private:
    static constexpr uint32_t DEFAULT_SEED = 0;

    // Steps 2 to 4 of a weighted pick: the index whose share holds the draw, or -1 when rounding
    // leaves the draw past every weight.
    template <class Weight>
    static int PickWeighted(float sum, size_t count, Weight&& weight) {
        float s = sum * static_cast<float>(Draw01());
        for (size_t i = 0; i < count; ++i) {
            float w = weight(i);
            if (s < w) return static_cast<int>(i);
            s -= w;
        }
        return -1;
    }
    // A weighted pick over the float weights themselves; -1 when rounding picks nothing.
    static int PickIndex(const std::vector<float>& vals);
    // A double in [0, 1) from _r().
    static double Draw01();
};

}  // namespace kitbag
