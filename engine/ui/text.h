// Text: a string drawn in its rect with a font size, colour, alignment and optional rich text
// (see rich_text.h). Text does not wrap; '\n' breaks lines. Measuring needs the font, which the
// renderer installs as the text measurer; without one (headless) every character counts as half
// the font size wide.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/text_anchor.h"
#include "engine/ui/graphic.h"
#include "engine/core/rich_text.h"

namespace engine {

// Width of one line of text (no '\n') at a font size, in the units of the font size.
using TextMeasurer = std::function<float(std::string_view text, float fontSize, bool bold)>;

class Text : public Graphic {
    HUSHRUN_TYPE(Text, Graphic)

public:
    std::string text;
    int fontSize = 14;  // reference units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool supportRichText = true;
    // Line height as a multiple of the line's largest font size.
    float lineSpacing = 1;

    // The styled runs of `text` (parsed again only when the text or the rich-text flag changed).
    const std::vector<RichTextRun>& runs() const;
    // Width of the widest line, in reference units.
    float preferredWidth() const;
    // Sum of line heights, in reference units.
    float preferredHeight() const;

    // Installs the font's measurer (null: back to the headless estimate).
    static void SetMeasurer(TextMeasurer measurer);

    static void Describe(ClassBuilder<Text>& b);
    static float Measure(std::string_view line, float fontSize, bool bold);

    void PopulateDrawList(CanvasDrawList& list, const CanvasWalkState& state) const override;

private:
    // A run's font size: its own from a size tag, else the text's.
    float RunSize(const RichTextRun& r) const;

    mutable std::vector<RichTextRun> runs_;
    mutable std::string parsedText_;
    mutable bool parsedRich_ = false;
    mutable bool parsed_ = false;
};

}  // namespace engine
