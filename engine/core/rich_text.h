// Rich text markup: <color=#RRGGBB> or <color=#RRGGBBAA> ... </color>, <b> ... </b>,
// <i> ... </i> and <size=N> ... </size>, parsed into styled runs.
//
// Tags nest; a closing tag must close the innermost open tag. Anything that is not a well-formed
// tag in that sense (an unknown tag, a bad colour or size, a stray or crossed closing tag, a '<'
// without '>') is kept as plain text. Tags still open at the end style the rest of the text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"

namespace engine {

struct RichTextRun {
    std::string text;
    bool hasColor = false;  // false: the text's own colour
    Color color;
    float size = 0;  // 0: the text's own font size
    bool bold = false;
    bool italic = false;

    bool SameStyle(const RichTextRun& o) const {
        return hasColor == o.hasColor && (!hasColor || color == o.color) && size == o.size &&
               bold == o.bold && italic == o.italic;
    }
};

// Parses `source` into `out` (cleared first); neighbouring runs of one style are merged and empty
// runs dropped.
void ParseRichText(std::string_view source, std::vector<RichTextRun>& out);

}  // namespace engine
