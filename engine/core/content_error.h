// One problem found in a content file: the file, the JSON pointer inside it and what was wrong.
#pragma once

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

// All errors as lines.
inline std::string JoinErrors(const std::vector<ContentError>& errors) {
    std::string out;
    for (const ContentError& e : errors) out += e.ToString() + "\n";
    return out;
}

}  // namespace engine
