// Content errors: how a read reports what is wrong and where, and the nearest-name hints.
#include "engine/core/class_description.h"

#include <algorithm>
#include <cstdint>

namespace engine {

void ReadContext::Error(const DataValue& at, std::string message) {
    errors_.push_back({at.File(), at.Pointer(), std::move(message)});
}

void ReadContext::ExpectError(const DataValue& at, const std::string& expected) {
    Error(at, "expected " + expected + ", got " + at.Describe());
}

namespace {
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<size_t> prev(b.size() + 1), cur(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) prev[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        cur[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t sub = prev[j - 1] + (Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1);
            cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, sub});
        }
        std::swap(prev, cur);
    }
    return prev[b.size()];
}
}  // namespace

std::string NearestName(std::string_view name, const std::vector<std::string>& candidates) {
    // Close enough to be a slip: a third of the name, at least two edits.
    const size_t limit = std::max<size_t>(2, name.size() / 3);
    std::string best;
    size_t bestDistance = SIZE_MAX;
    for (const std::string& c : candidates) {
        // The distance is at least the difference in length; skipping those keeps a huge name
        // in a broken file from costing its length times every candidate's.
        const size_t gap = name.size() > c.size() ? name.size() - c.size() : c.size() - name.size();
        if (gap > limit) continue;
        size_t d = EditDistance(name, c);
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    return bestDistance <= limit ? best : "";
}

std::string DidYouMean(std::string_view name, const std::vector<std::string>& candidates) {
    std::string near = NearestName(name, candidates);
    return near.empty() ? "" : " (did you mean '" + near + "'?)";
}

}  // namespace engine
