// ControlModeHint: what a hint label says names the start gesture the controls expect: the
// label's authored text in hold mode, a given text in tap mode. The HUD and the main menu each
// keep one for their hold hint.
#pragma once

#include <string>

#include "engine/ui/text.h"

namespace game {

class ControlModeHint {
public:
    // Takes the label's authored text the first time, then sets the text of the current mode
    // (only when it differs, so an unchanged label is not rebuilt every frame).
    void Show(engine::Text* label, bool holdMode, const std::string& tapText) {
        if (!label) return;
        if (!taken_) {
            holdText_ = label->text;
            taken_ = true;
        }
        const std::string& want = holdMode ? holdText_ : tapText;
        if (label->text != want) label->text = want;
    }

private:
    std::string holdText_;
    bool taken_ = false;
};

}  // namespace game
