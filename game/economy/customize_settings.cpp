// CustomizeSettings: catalogue records, lookups and the pictures drawn when it loads.
#include "game/economy/customize_settings.h"

#include "engine/render/render_fields.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/render/particle_system.h"
#include "game/ui/ui_button.h"
#include "game/ui/ui_scroll.h"
#include "game/ui/ui_scroll_dots.h"
#include "game/ui/ui_particle_burst.h"
#include "game/economy/customize_mark.h"
#include "game/economy/customize_lebel.h"
#include "game/economy/customize_scroll_node.h"
#include "game/economy/customize_btn.h"
#include "game/economy/unlock_random_btn.h"
#include "game/economy/reward_currency_btn.h"
#include "game/economy/ui_currency_node2.h"
#include "game/economy/ui_currency_adder2.h"
#include "game/economy/chest_room_btn.h"
#include "game/economy/customize_node.h"

#include "engine/core/log.h"
#include "engine/render/sprite.h"
#include "game/economy/skin_portrait.h"

namespace game {

// Describes the catalogue's records, finds skins in them and draws each skin's picture after
// loading. The Describe methods bind field names to members, and OnLoaded then walks group, page
// and skin, renders the character in each look, registers the image and stores its id in the skin.
// FindSkin searches by prefsIndex, while picture ids are built from positions in the lists, so the
// two numbers must not be mixed up.
HUSHRUN_REGISTER_TYPE(CustomizeSettings)

const char* CustomizeSkinsTypeName(CustomizeSkinsTypes type) {
    switch (type) {
        case CustomizeSkinsTypes::COMMON:
            return "COMMON";
        case CustomizeSkinsTypes::RARE:
            return "RARE";
        case CustomizeSkinsTypes::LEGENDARY:
            return "LEGENDARY";
    }
    // Reached only by a value outside the enum, such as a cast 3; the switch has no default, so a
    // compiler can warn when a new rarity lacks its case.
    return "";
}

void SkinColor::Describe(engine::ClassBuilder<SkinColor>& b) {
    b.Field("material", &SkinColor::material).Field("color", &SkinColor::color);
}

void SkinPart::Describe(engine::ClassBuilder<SkinPart>& b) {
    b.Enum<engine::PrimitiveType>({{"Sphere", engine::PrimitiveType::Sphere},
                                   {"Capsule", engine::PrimitiveType::Capsule},
                                   {"Cylinder", engine::PrimitiveType::Cylinder},
                                   {"Cube", engine::PrimitiveType::Cube},
                                   {"Plane", engine::PrimitiveType::Plane},
                                   {"Quad", engine::PrimitiveType::Quad}});
    b.Field("bone", &SkinPart::bone)
        .Field("mesh", &SkinPart::mesh)
        .Field("position", &SkinPart::position)
        .Field("rotation", &SkinPart::rotation)
        .Field("scale", &SkinPart::scale)
        .Field("color", &SkinPart::color)
        .Field("hides", &SkinPart::hides);
}

void CustomizeSkin::Describe(engine::ClassBuilder<CustomizeSkin>& b) {
    // The picture reference spr is not bound here because OnLoaded fills it.
    b.Field("prefsIndex", &CustomizeSkin::prefsIndex)
        .Field("colors", &CustomizeSkin::colors)
        .Field("parts", &CustomizeSkin::parts);
}

void CustomizeSkinsType::Describe(engine::ClassBuilder<CustomizeSkinsType>& b) {
    b.Enum<CustomizeSkinsTypes>({{"COMMON", CustomizeSkinsTypes::COMMON},
                                 {"RARE", CustomizeSkinsTypes::RARE},
                                 {"LEGENDARY", CustomizeSkinsTypes::LEGENDARY}});
    b.Field("type", &CustomizeSkinsType::type)
        .Field("letters", &CustomizeSkinsType::letters)
        .Field("skins", &CustomizeSkinsType::skins);
}

void CustomizeSkins::Describe(engine::ClassBuilder<CustomizeSkins>& b) {
    b.Field("name", &CustomizeSkins::name)
        .Field("types", &CustomizeSkins::types)
        .Field("portraitYaw", &CustomizeSkins::portraitYaw)
        .Field("portraitCenter", &CustomizeSkins::portraitCenter)
        .Field("portraitHeight", &CustomizeSkins::portraitHeight);
}

void CustomizeSettings::Describe(engine::ClassBuilder<CustomizeSettings>& b) {
    b.Field("customizeSkins", &CustomizeSettings::customizeSkins)
        .Field("bgColor", &CustomizeSettings::bgColor)
        .Field("labelSprites", &CustomizeSettings::labelSprites)
        .Field("activeBtnSpr", &CustomizeSettings::activeBtnSpr)
        .Field("unactiveBtnSpr", &CustomizeSettings::unactiveBtnSpr)
        .Field("lockedBtnSpr", &CustomizeSettings::lockedBtnSpr)
        .Field("character", &CustomizeSettings::character)
        .Field("portraitSize", &CustomizeSettings::portraitSize);
}

// Copies the base part first, then each field by hand. A field added to the class must be added
// here too, or copies will silently keep their own value for it. The cast is unchecked, so the
// source must really be a CustomizeSettings.
void CustomizeSettings::CopyFieldsFrom(const kitbag::GeneratableAsset& source) {
    GeneratableAsset::CopyFieldsFrom(source);
    const auto& s = static_cast<const CustomizeSettings&>(source);
    // This copies the skins whole, spr included, so the copy refers to the same picture ids as its
    // source.
    customizeSkins = s.customizeSkins;
    bgColor = s.bgColor;
    labelSprites = s.labelSprites;
    activeBtnSpr = s.activeBtnSpr;
    unactiveBtnSpr = s.unactiveBtnSpr;
    lockedBtnSpr = s.lockedBtnSpr;
    character = s.character;
    portraitSize = s.portraitSize;
}

// The result points into customizeSkins, so it must not be kept across a change to those lists. A
// group out of range gives null, just like an unknown number.
const CustomizeSkin* CustomizeSettings::FindSkin(int group, int prefsIndex) const {
    if (group < 0 || group >= static_cast<int>(customizeSkins.size())) return nullptr;
    const CustomizeSkin* found = nullptr;
    // The search does not stop at a match: with prefsIndex 3 on pages 0 and 2, found is first set
    // to the one on page 0 and then replaced by the one on page 2.
    for (const CustomizeSkinsType& page : customizeSkins[static_cast<size_t>(group)].types)
        for (const CustomizeSkin& skin : page.skins)
            if (skin.prefsIndex == prefsIndex) found = &skin;
    return found;
}

// Group 1, page 0, index 4 gives "skin_portrait_1_0_4". The separators keep (1, 11, 0) and (11, 1,
// 0) apart. Reordering skins in the catalogue changes their ids, since index is the place on the
// page.
std::string CustomizeSettings::PortraitId(int group, int page, int index) {
    return "skin_portrait_" + std::to_string(group) + "_" + std::to_string(page) + "_" +
           std::to_string(index);
}

void CustomizeSettings::OnLoaded() {
    // Each picture is the character dressed in that skin alone, drawn now on the CPU, so they
    // exist headless too and always match the looks.
    engine::GameObject* body = character.Get();
    // Without a character the catalogue still loads and lookups still work; only the spr fields
    // stay as they were.
    if (!body) {
        engine::Log::Warning("Skins", name + ": no character to draw the skin pictures from");
        return;
    }
    for (size_t g = 0; g < customizeSkins.size(); ++g) {
        CustomizeSkins& group = customizeSkins[g];
        for (size_t p = 0; p < group.types.size(); ++p) {
            for (size_t i = 0; i < group.types[p].skins.size(); ++i) {
                // Taken by reference so that the spr set below lands in the catalogue and not in a
                // copy.
                CustomizeSkin& skin = group.types[p].skins[i];
                std::string id =
                    PortraitId(static_cast<int>(g), static_cast<int>(p), static_cast<int>(i));
                // The group is passed along because it holds the yaw, centre and height that frame
                // its pictures.
                engine::SpriteImage image = SkinPortrait::Render(*body, skin, group, portraitSize);
                // The reference is set only once the library has accepted the image, so a refused
                // picture leaves spr unchanged instead of naming a sprite that was not added.
                if (engine::SpriteLibrary::AddImage(id, image)) skin.spr = {id, image.size};
            }
        }
    }
}

}  // namespace game
