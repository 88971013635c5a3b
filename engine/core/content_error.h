// One problem found in a content file: the file, the JSON pointer inside it and what was wrong.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace engine {

struct ContentError {
    std::string file;     // content path, e.g. "scenes/demo.json"
    std::string pointer;  // JSON pointer ("" for the whole file), or "line L, column C"
    std::string message;  // what was expected or what is wrong

    // "file: pointer: message" (the pointer part left out when empty).
    std::string ToString() const {
        return pointer.empty() ? file + ": " + message : file + ": " + pointer + ": " + message;
    }
};

// Removes errors that repeat an earlier one (from index `from` on), keeping the first of each in
// its place: a broken prefab is reported once, not once per file that uses it.
inline void DropRepeatedErrors(std::vector<ContentError>& errors, size_t from = 0) {
    std::set<std::string> seen;
    for (size_t i = 0; i < from && i < errors.size(); ++i) seen.insert(errors[i].ToString());
    size_t kept = from;
    for (size_t i = from; i < errors.size(); ++i) {
        if (!seen.insert(errors[i].ToString()).second) continue;
        if (kept != i) errors[kept] = std::move(errors[i]);
        ++kept;
    }
    if (kept < errors.size()) errors.resize(kept);
}

// All errors as lines.
inline std::string JoinErrors(const std::vector<ContentError>& errors) {
    std::string out;
    for (const ContentError& e : errors) out += e.ToString() + "\n";
    return out;
}

}  // namespace engine
