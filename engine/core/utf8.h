// UTF-8 helpers for text that is cut short for messages.
#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

// The longest prefix of text of at most maxBytes that does not end inside a UTF-8 sequence.
inline size_t Utf8PrefixLength(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return text.size();
    size_t n = maxBytes;
    // Back off continuation bytes (10xxxxxx), then the lead byte of the sequence they belong to.
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return n;
}

}  // namespace engine
