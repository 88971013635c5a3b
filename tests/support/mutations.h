// Seeded corruption of valid files for the bad-input tests: every reader is fed these mutants and
// must end with success or an error naming the file, never a crash or a hang. The same seed gives
// the same mutants on every run.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mutations {

struct Mutant {
    std::string text;
    std::string how;  // what was done, for failure messages
};

// xorshift32: small, and the same everywhere.
class Rng {
public:
    explicit Rng(uint32_t seed) : state_(seed ? seed : 1) {}
    uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    size_t Below(size_t n) { return n ? Next() % n : 0; }

private:
    uint32_t state_;
};

// Truncations spread over the whole text (at most `truncations`, always including the empty
// text) and `flips` single bytes replaced by seeded values.
inline std::vector<Mutant> ByteMutants(const std::string& valid, uint32_t seed,
                                       size_t truncations = 40, size_t flips = 40) {
    std::vector<Mutant> out;
    const size_t step = std::max<size_t>(1, valid.size() / std::max<size_t>(1, truncations));
    for (size_t n = 0; n < valid.size(); n += step)
        out.push_back({valid.substr(0, n), "truncated to " + std::to_string(n) + " bytes"});
    Rng rng(seed);
    for (size_t i = 0; i < flips && !valid.empty(); ++i) {
        std::string t = valid;
        const size_t at = rng.Below(t.size());
        const auto byte = static_cast<unsigned char>(rng.Next());
        t[at] = static_cast<char>(byte);
        out.push_back(
            {std::move(t), "byte " + std::to_string(at) + " set to " + std::to_string(byte)});
    }
    return out;
}

// Where the values of a JSON text are: [begin, end) of every string that is not a key, number,
// literal, array and object. Good enough for valid JSON, which is all it is given.
inline std::vector<std::pair<size_t, size_t>> ValueSpans(const std::string& s) {
    std::vector<std::pair<size_t, size_t>> spans;
    std::vector<size_t> open;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"') {
            size_t j = i + 1;
            while (j < s.size() && s[j] != '"') j += s[j] == '\\' ? 2 : 1;
            const size_t end = std::min(j + 1, s.size());
            size_t k = end;
            while (k < s.size() && (s[k] == ' ' || s[k] == '\n' || s[k] == '\t' || s[k] == '\r'))
                ++k;
            if (k >= s.size() || s[k] != ':') spans.push_back({i, end});
            i = end - 1;
        } else if (c == '{' || c == '[') {
            open.push_back(i);
        } else if ((c == '}' || c == ']') && !open.empty()) {
            spans.push_back({open.back(), i + 1});
            open.pop_back();
        } else if (c == '-' || (c >= '0' && c <= '9') || c == 't' || c == 'f' || c == 'n') {
            size_t j = i;
            while (j < s.size() && std::string_view(",]} \n\t\r").find(s[j]) == std::string::npos)
                ++j;
            spans.push_back({i, j});
            i = j - 1;
        }
    }
    return spans;
}

// ByteMutants, then: a brace or bracket deleted, and seeded values replaced by another JSON type,
// out-of-range and overflowing numbers, NaN and Infinity (not JSON), a very long string, deeply
// nested arrays. `perReplacement` values are replaced by each of those.
inline std::vector<Mutant> JsonMutants(const std::string& valid, uint32_t seed,
                                       size_t perReplacement = 3) {
    std::vector<Mutant> out = ByteMutants(valid, seed);
    Rng rng(seed * 2654435761u + 1);

    std::vector<size_t> braces;
    for (size_t i = 0; i < valid.size(); ++i)
        if (std::string_view("{}[]").find(valid[i]) != std::string::npos) braces.push_back(i);
    for (size_t i = 0; i < 10 && !braces.empty(); ++i) {
        const size_t at = braces[rng.Below(braces.size())];
        std::string t = valid;
        t.erase(at, 1);
        out.push_back({std::move(t), "deleted the '" + std::string(1, valid[at]) + "' at byte " +
                                         std::to_string(at)});
    }

    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string replacements[] = {
        "null",
        "true",
        "\"text\"",
        "\"\"",
        "[]",
        "{}",
        "[1, \"two\", null]",
        "{\"x\": 1}",
        "0",
        "-1",
        "0.5",
        "2147483648",
        "-2147483649",
        "18446744073709551616",
        "-9223372036854775809",
        "1e308",
        "-1e308",
        "1e999",
        "4.9e-324",
        "NaN",
        "Infinity",
        "\"" + std::string(100000, 'x') + "\"",
        deep,
    };
    const auto spans = ValueSpans(valid);
    for (const std::string& r : replacements)
        for (size_t i = 0; i < perReplacement && !spans.empty(); ++i) {
            const auto [begin, end] = spans[rng.Below(spans.size())];
            std::string t = valid;
            t.replace(begin, end - begin, r);
            out.push_back({std::move(t), "bytes " + std::to_string(begin) + ".." +
                                             std::to_string(end) + " replaced by " +
                                             r.substr(0, 24)});
        }
    return out;
}

}  // namespace mutations
