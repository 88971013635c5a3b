// The rich text tag parser.
#include "engine/core/rich_text.h"

#include <charconv>

namespace engine {

namespace {

// "#RRGGBB", "#RRGGBBAA" or one of the common colour names.
bool ParseTagColor(std::string_view v, Color& out) {
    // A leading '#' settles it: whatever FromHex says is the answer, and the names below are not
    // tried.
    if (!v.empty() && v[0] == '#') return Color::FromHex(v, out);
    struct Named {
        std::string_view name;
        Color color;
    };
    static const Named names[] = {
        {"red", Color::red},
        {"green", Color::green},
        {"blue", Color::blue},
        {"white", Color::white},
        {"black", Color::black},
        {"yellow", Color::yellow},
        {"cyan", Color::cyan},
        {"magenta", Color::magenta},
        {"grey", Color::grey},
        {"gray", Color::gray},
        {"orange", Color(1.0f, 0.647f, 0.0f)},
    };
    // Names must match exactly, so "Red" is refused and the caller leaves its tag in the text.
    for (const Named& n : names)
        if (v == n.name) {
            out = n.color;
            return true;
        }
    return false;
}

enum class TagKind { Bold, Italic, Color, Size };

struct OpenTag {
    TagKind kind;
    Color color;
    float size = 0;
};

bool ParseSize(std::string_view v, float& out) {
    if (v.empty()) return false;
    float f = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), f);
    // The number must use up the whole value, so "12px" fails. Writing the test as !(f > 0) turns
    // away NaN as well as zero and negatives; 0 has to stay out because a run's size of 0 means
    // the text's own size.
    if (ec != std::errc() || end != v.data() + v.size() || !(f > 0)) return false;
    out = f;
    return true;
}

// The style the open tags give (innermost wins).
RichTextRun StyleOf(const std::vector<OpenTag>& stack) {
    RichTextRun r;
    // Goes from the outermost tag inwards, so a later colour or size overwrites an earlier one:
    // sizes 10 then 20 give 20.
    for (const OpenTag& t : stack) {
        switch (t.kind) {
            case TagKind::Bold:
                r.bold = true;
                break;
            case TagKind::Italic:
                r.italic = true;
                break;
            case TagKind::Color:
                r.hasColor = true;
                r.color = t.color;
                break;
            case TagKind::Size:
                r.size = t.size;
                break;
        }
    }
    return r;
}

}  // namespace

void ParseRichText(std::string_view source, std::vector<RichTextRun>& out) {
    out.clear();
    std::vector<OpenTag> stack;
    RichTextRun current;
    auto flush = [&] {
        if (current.text.empty()) return;
        // A tag pair around nothing splits the text without changing its style: "a<b></b>c"
        // flushes "a", then "c" in the same style, and this joins them into one run "ac".
        if (!out.empty() && out.back().SameStyle(current))
            out.back().text += current.text;
        else
            out.push_back(current);
        current.text.clear();
    };
    // The flush has to come first, since the text gathered so far belongs to the style before the
    // tag.
    auto restyle = [&] {
        flush();
        current = StyleOf(stack);
    };

    size_t i = 0;
    while (i < source.size()) {
        char ch = source[i];
        if (ch == '<') {
            size_t close = source.find('>', i + 1);
            size_t nextOpen = source.find('<', i + 1);
            // Another '<' before the '>' makes this one plain text: in "a < b <i>c</i>" the first
            // '<' is kept and the second starts a tag.
            if (close != std::string_view::npos &&
                (nextOpen == std::string_view::npos || close < nextOpen)) {
                std::string_view tag = source.substr(i + 1, close - i - 1);
                bool taken = false;
                if (tag == "b" || tag == "i") {
                    stack.push_back({tag == "b" ? TagKind::Bold : TagKind::Italic, {}, 0});
                    taken = true;
                } else if (tag.starts_with("color=")) {
                    Color c;
                    if (ParseTagColor(tag.substr(6), c)) {
                        stack.push_back({TagKind::Color, c, 0});
                        taken = true;
                    }
                } else if (tag.starts_with("size=")) {
                    float s = 0;
                    if (ParseSize(tag.substr(5), s)) {
                        stack.push_back({TagKind::Size, {}, s});
                        taken = true;
                    }
                } else if (tag.starts_with("/") && !stack.empty()) {
                    std::string_view name = tag.substr(1);
                    TagKind top = stack.back().kind;
                    // Only the innermost open tag is compared, so in "<b><i>x</b>" the "</b>"
                    // stays as text and both tags remain open.
                    bool matches = (name == "b" && top == TagKind::Bold) ||
                                   (name == "i" && top == TagKind::Italic) ||
                                   (name == "color" && top == TagKind::Color) ||
                                   (name == "size" && top == TagKind::Size);
                    if (matches) {
                        stack.pop_back();
                        taken = true;
                    }
                }
                // A tag that was not taken falls through: only its '<' is added here, and the scan
                // goes on through the rest as ordinary text.
                if (taken) {
                    restyle();
                    i = close + 1;
                    continue;
                }
            }
        }
        current.text += ch;
        ++i;
    }
    // The last run has no tag after it to flush it.
    flush();
}

}  // namespace engine
