// SkinDresser: puts the equipped skins on the character it sits on. It recolours the renderers
// of the materials a skin names, hides the ones its parts cover, and adds its parts (primitives)
// under the named bones. It dresses when enabled and again whenever an equipped skin changes.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/class_description.h"
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/render/renderer.h"
#include "game/economy/customize_settings.h"
#include "game/economy/skin_prefs.h"

namespace engine {
class Transform;
}

namespace game {

class SkinDresser : public engine::Behaviour {
    HUSHRUN_TYPE(SkinDresser, engine::Behaviour)

public:
    // The catalogue; CustomizeSettings::DEFAULT_PATH when empty.
    engine::Ref<CustomizeSettings> settings;
    // The body the looks dress; this object when empty.
    engine::Ref<engine::Transform> model;

    // Raised with the group whose equipped skin changed (the skin screen and Equip raise it);
    // every dresser listens.
    static inline engine::Event<int> EquippedChanged;

    void OnEnable() override;
    void OnDisable() override;

    // Dresses every group in its equipped skin.
    void DressAll();
    // The skin worn for a group now (null when the catalogue has none for the equipped index).
    const CustomizeSkin* Worn(int group) const;
    // The parts added for a group.
    const std::vector<engine::Ref<engine::GameObject>>& PartsOf(int group) const {
        return parts_[static_cast<size_t>(group)];
    }

    // Shared with the pictures: the first bone of that name under root (depth first, root
    // included), or null.
    static engine::Transform* FindBone(engine::Transform* root, std::string_view name);
    // How skins name a material: its file stem ("runnershirt"), else its name.
    static std::string MaterialKey(const engine::Material* material);
    // The colour a skin gives a material, when it names it.
    static bool ColorFor(const CustomizeSkin& skin, std::string_view material, engine::Color& out);
    // True when one of the skin's parts hides that material.
    static bool Hides(const CustomizeSkin& skin, std::string_view material);

    static void Describe(engine::ClassBuilder<SkinDresser>& b);

private:
    struct Original {
        engine::Ref<engine::Renderer> renderer;
        std::string material;  // the shared material's name when first seen
        engine::Color color;
        bool enabled = true;
    };
    engine::Transform* Body();
    CustomizeSettings* Catalogue() const;
    void TakeOriginals();
    void ClearParts(int group);

    bool haveOriginals_ = false;
    std::vector<Original> originals_;
    std::array<std::vector<engine::Ref<engine::GameObject>>, SkinPrefs::GROUPS> parts_;
    std::array<int, SkinPrefs::GROUPS> worn_{-1, -1, -1};
    engine::ListenerId listener_{};
};

}  // namespace game
