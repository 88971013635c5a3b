// TriggerOnButton: the per-frame key tests, and the key names content files use.
#include "kitbag/triggers/trigger_on_button.h"

#include <algorithm>
#include <string>
#include <typeinfo>

namespace kitbag {

// Tests a list of keys every frame and raises the trigger paired with each test that holds. Update
// gets the answer from Holds and passes itself as author, so the trigger's own gate applies.
// Describe makes sure key codes have names before it declares the buttons field.
HUSHRUN_REGISTER_TYPE(TriggerOnButton)

namespace {

// Key codes are named in files as the engine names them.
void DeclareKeyNames() {
    std::vector<engine::EnumEntry> names;
    // Relies on key codes running from 0 up to Count, with Count itself not a key.
    for (int i = 0; i < static_cast<int>(engine::KeyCode::Count); ++i)
        names.push_back({std::string(engine::KeyCodeName(static_cast<engine::KeyCode>(i))), i});
    engine::DeclareEnumNames(typeid(engine::KeyCode), std::move(names));
}

bool Holds(engine::KeyCode key, TriggerOnButton::PressType type) {
    using PressType = TriggerOnButton::PressType;
    switch (type) {
        case PressType::OnPress:
            return engine::Input::GetKeyDown(key);
        case PressType::OnHold:
            return engine::Input::GetKey(key);
        case PressType::OnRelease:
            return engine::Input::GetKeyUp(key);
        case PressType::OnNotHold:
            return !engine::Input::GetKey(key);
    }
    // Reached only by a value outside the four press types; such an entry never raises.
    return false;
}

}  // namespace

void TriggerOnButton::Describe(engine::ClassBuilder<TriggerOnButton>& b) {
    if (!engine::FindEnumNames(typeid(engine::KeyCode))) DeclareKeyNames();
    b.Enum<PressType>({{"OnPress", PressType::OnPress},
                       {"OnHold", PressType::OnHold},
                       {"OnRelease", PressType::OnRelease},
                       {"OnNotHold", PressType::OnNotHold}});
    b.Field("buttons", &TriggerOnButton::buttons)
        .Field("pTypes", &TriggerOnButton::pTypes)
        .Field("triggers", &TriggerOnButton::triggers);
}

void TriggerOnButton::Update() {
    // With 3 buttons, 2 press types and 3 triggers only entries 0 and 1 run, so no array is read
    // past its end.
    const size_t n = std::min({buttons.size(), pTypes.size(), triggers.size()});
    for (size_t i = 0; i < n; ++i) {
        if (!Holds(buttons[i], pTypes[i])) continue;
        if (SimpleTrigger* t = triggers[i].Get()) t->Raise(this);
    }
}

}  // namespace kitbag
