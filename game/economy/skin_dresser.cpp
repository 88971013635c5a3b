// SkinDresser: recolouring, hiding and the added parts.
#include "game/economy/skin_dresser.h"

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
#include "game/economy/customize_settings.h"
#include "game/economy/customize_node.h"

#include <memory>

#include "engine/core/assets.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_fields.h"

namespace game {

// Dresses a character in the equipped skin of every group. Enabling subscribes to EquippedChanged
// and dresses at once; each change dresses again. DressAll records the undressed look on its first
// run and afterwards computes colours and visibility from that record, not from what is on screen,
// so taking a skin off restores what it changed. Added parts are tracked per group and can stay in
// place while that group's skin is unchanged.
HUSHRUN_REGISTER_TYPE(SkinDresser)

void SkinDresser::Describe(engine::ClassBuilder<SkinDresser>& b) {
    b.Field("settings", &SkinDresser::settings).Field("model", &SkinDresser::model);
    b.Method("DressAll", &SkinDresser::DressAll);
}

// Depth first, starting with the root itself, so among bones of the same name the first one met on
// the way down wins.
engine::Transform* SkinDresser::FindBone(engine::Transform* root, std::string_view name) {
    if (!root) return nullptr;
    if (root->gameObject()->name == name) return root;
    for (int i = 0; i < root->childCount(); ++i)
        if (engine::Transform* t = FindBone(root->GetChild(i), name)) return t;
    return nullptr;
}

// A path such as "assets/runnershirt.mat" loses its folders and its last extension and becomes
// "runnershirt", the form the catalogue uses. A material without a path goes by its own name.
std::string SkinDresser::MaterialKey(const engine::Material* material) {
    if (!material) return "";
    std::string path = engine::Materials::PathOf(material);
    if (path.empty()) return material->name;
    size_t slash = path.find_last_of('/');
    std::string stem = slash == std::string::npos ? path : path.substr(slash + 1);
    if (size_t dot = stem.rfind('.'); dot != std::string::npos) stem.resize(dot);
    return stem;
}

// When nothing matches, out is left untouched; DressAll relies on this to keep the colour it
// already has.
bool SkinDresser::ColorFor(const CustomizeSkin& skin, std::string_view material,
                           engine::Color& out) {
    for (const SkinColor& c : skin.colors) {
        if (c.material == material) {
            out = c.color;
            return true;
        }
    }
    return false;
}

bool SkinDresser::Hides(const CustomizeSkin& skin, std::string_view material) {
    for (const SkinPart& p : skin.parts)
        for (const std::string& h : p.hides)
            if (h == material) return true;
    return false;
}

void SkinDresser::OnEnable() {
    // The event's argument is ignored and all groups are dressed again, because colours and hiding
    // combine across groups. The callback holds this object, so OnDisable has to remove it.
    listener_ = EquippedChanged.AddListener([this](int) { DressAll(); });
    DressAll();
}

void SkinDresser::OnDisable() {
    EquippedChanged.RemoveListener(listener_);
}

engine::Transform* SkinDresser::Body() {
    if (engine::Transform* t = model.Get()) return t;
    return transform();
}

CustomizeSettings* SkinDresser::Catalogue() const {
    if (CustomizeSettings* s = settings.Get()) return s;
    // The character prefab cannot name the catalogue (the catalogue names the character).
    return engine::Assets::Load<CustomizeSettings>(CustomizeSettings::DEFAULT_PATH);
}

const CustomizeSkin* SkinDresser::Worn(int group) const {
    const CustomizeSettings* s = Catalogue();
    if (!s) return nullptr;
    // A key that names a skin never unlocked (an old or edited store) wears the default look.
    int index = SkinPrefs::Equipped(group);
    if (index != 0 && !SkinPrefs::IsOwned(group, index)) index = 0;
    // Null when the catalogue has no skin of that number; DressAll then adds nothing for the
    // group.
    return s->FindSkin(group, index);
}

void SkinDresser::TakeOriginals() {
    // Runs once per object. A second pass would record dressed colours as originals, and would
    // also pick up the added parts as if they belonged to the character.
    if (haveOriginals_) return;
    haveOriginals_ = true;
    // The whole character, the inactive ragdoll included, so a fall keeps the colours.
    for (engine::Renderer* r : gameObject()->GetComponentsInChildren<engine::Renderer>(true)) {
        auto shared = r->sharedMaterial();
        if (!shared) continue;
        // The enabled state is kept so that a renderer switched off from the start is not switched
        // on by dressing.
        originals_.push_back({r, MaterialKey(shared.get()), shared->color(), r->enabled()});
    }
}

void SkinDresser::ClearParts(int group) {
    for (auto& part : parts_[static_cast<size_t>(group)]) {
        if (engine::GameObject* go = part.Get()) {
            // Deactivated first so the old part is gone from view at once, whenever the
            // destruction itself takes effect.
            go->SetActive(false);
            engine::Destroy(go);
        }
    }
    parts_[static_cast<size_t>(group)].clear();
}

void SkinDresser::DressAll() {
    TakeOriginals();
    const CustomizeSkin* worn[SkinPrefs::GROUPS];
    for (int g = 0; g < SkinPrefs::GROUPS; ++g) worn[g] = Worn(g);

    for (Original& o : originals_) {
        engine::Renderer* r = o.renderer.Get();
        if (!r) continue;
        // Each renderer starts again from its original colour. Groups are applied in ascending
        // order, so if groups 0 and 2 both colour a material, group 2 wins; for hiding, one group
        // is enough.
        engine::Color color = o.color;
        bool hidden = false;
        for (const CustomizeSkin* skin : worn) {
            if (!skin) continue;
            ColorFor(*skin, o.material, color);
            hidden = hidden || Hides(*skin, o.material);
        }
        if (auto m = r->material(); m && m->color() != color) m->SetColorMain(color);
        r->SetEnabled(o.enabled && !hidden);
    }

    engine::Transform* body = Body();
    for (int g = 0; g < SkinPrefs::GROUPS; ++g) {
        int index = worn[g] ? worn[g]->prefsIndex : -1;
        // Same skin with parts in place: nothing to rebuild. Going from skin 3 to skin 4 falls
        // through, clears the old parts and builds the new ones. A group with no parts also falls
        // through, which lets a bone missing earlier be looked for again.
        if (index == worn_[static_cast<size_t>(g)] && !parts_[static_cast<size_t>(g)].empty())
            continue;
        worn_[static_cast<size_t>(g)] = index;
        ClearParts(g);
        if (!worn[g]) continue;
        for (const SkinPart& part : worn[g]->parts) {
            engine::Transform* bone = FindBone(body, part.bone);
            // A bone that is not found drops only this part; the rest of the skin is still worn.
            if (!bone) continue;
            engine::GameObject* go = engine::CreatePrimitive(part.mesh, "Skin Part");
            // The part joins the bone's layer, so whatever selects objects by layer treats it like
            // the body.
            go->layer = bone->gameObject()->layer;
            // Parented before the local values are set, so position, rotation and scale are
            // measured from the bone and the part follows it.
            go->transform()->SetParent(bone, false);
            go->transform()->SetLocalPosition(part.position);
            go->transform()->SetLocalEulerAngles(part.rotation);
            go->transform()->SetLocalScale(part.scale);
            // Each part gets a material of its own, so its colour does not spread to other
            // primitives.
            auto material = std::make_shared<engine::Material>("Standard");
            material->SetColorMain(part.color);
            go->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
            parts_[static_cast<size_t>(g)].push_back(go);
        }
    }
}

}  // namespace game
