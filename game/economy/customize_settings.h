// CustomizeSettings: the skin catalogue. Groups (one tab each) hold pages by rarity, pages hold
// skins. Every skin carries its look (colours for the runner's materials and extra parts on its
// bones), which both dresses the runner and is drawn into the skin's picture when the catalogue
// loads; `spr` names that picture and is not authored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/class_description.h"
#include "engine/core/color.h"
#include "engine/core/game_object.h"
#include "engine/core/vector3.h"
#include "engine/render/mesh.h"
#include "engine/ui/image.h"
#include "kitbag/variables/generatable_asset.h"

namespace game {

enum class CustomizeSkinsTypes : int32_t { COMMON = 0, RARE = 1, LEGENDARY = 2 };

// The page label's text: the rarity's name.
const char* CustomizeSkinsTypeName(CustomizeSkinsTypes type);

// A material of the runner recoloured: renderers whose shared material is the asset named
// `material` (its file stem, "runnershirt") take `color`.
struct SkinColor {
    std::string material;
    engine::Color color = engine::Color::white;
    static void Describe(engine::ClassBuilder<SkinColor>& b);
};

// A primitive added to the runner under the bone named `bone` ("Head", "Chest").
struct SkinPart {
    std::string bone;
    engine::PrimitiveType mesh = engine::PrimitiveType::Cube;
    engine::Vector3 position;
    engine::Vector3 rotation;  // Euler degrees
    engine::Vector3 scale{1, 1, 1};
    engine::Color color = engine::Color::white;
    // Materials of the runner hidden while this part is worn (hair under a helmet).
    std::vector<std::string> hides;
    static void Describe(engine::ClassBuilder<SkinPart>& b);
};

struct CustomizeSkin {
    // The skin's picture (a sprite id); filled in when the catalogue loads.
    engine::SpriteRef spr;
    // The skin's number inside its group, used in the preference keys.
    int prefsIndex = 0;
    std::vector<SkinColor> colors;
    std::vector<SkinPart> parts;
    static void Describe(engine::ClassBuilder<CustomizeSkin>& b);
};

struct CustomizeSkinsType {
    CustomizeSkinsTypes type = CustomizeSkinsTypes::COMMON;
    std::string letters;  // carried, not read
    std::vector<CustomizeSkin> skins;
    static void Describe(engine::ClassBuilder<CustomizeSkinsType>& b);
};

struct CustomizeSkins {
    std::string name;  // the tab caption
    std::vector<CustomizeSkinsType> types;
    // How the group's pictures look at the runner: turn about y (degrees, 180 = from the front),
    // the height they centre on and the height they show (world units).
    float portraitYaw = 200;
    float portraitCenter = 0.95f;
    float portraitHeight = 2.1f;
    static void Describe(engine::ClassBuilder<CustomizeSkins>& b);
};

class CustomizeSettings : public kitbag::GeneratableAsset {
    HUSHRUN_TYPE(CustomizeSettings, kitbag::GeneratableAsset)

public:
    // The game's catalogue.
    static constexpr const char* DEFAULT_PATH = "assets/skins/Skins.json";

    std::vector<CustomizeSkins> customizeSkins;
    engine::Color bgColor{0, 0, 0, 0.6f};
    std::vector<engine::SpriteRef> labelSprites;
    engine::SpriteRef activeBtnSpr, unactiveBtnSpr, lockedBtnSpr;
    // The character the looks dress (a prefab); the pictures are drawn from it.
    engine::Ref<engine::GameObject> character;
    // Side of a skin picture in pixels.
    int portraitSize = 160;

    // The skin of group g with that prefsIndex (the last page with a match wins); null when none.
    const CustomizeSkin* FindSkin(int group, int prefsIndex) const;
    // The id of the picture of skin (group, page, index).
    static std::string PortraitId(int group, int page, int index);

    void OnLoaded() override;
    static void Describe(engine::ClassBuilder<CustomizeSettings>& b);

protected:
    void CopyFieldsFrom(const kitbag::GeneratableAsset& source) override;
};

}  // namespace game
