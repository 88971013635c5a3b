// UIHappyText: pops short praise words that rise and fade. Each slot is a text (with a canvas
// particle burst beside it) that is busy for 2 s of real time after it is used; a request while
// every slot is busy shows nothing.
#pragma once

#include <string>
#include <vector>

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"

namespace engine {
class Camera;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class UIHappyText : public engine::Behaviour {
    HUSHRUN_TYPE(UIHappyText, engine::Behaviour)

public:
    // The first one created; later ones do not replace it.
    static inline engine::Ref<UIHappyText> instance;

    // Places world-anchored texts.
    engine::Ref<engine::Camera> cam;
    // The slots.
    std::vector<engine::Ref<engine::Text>> texts;
    // The canvas that holds the slots.
    engine::Ref<engine::RectTransform> canvasRect;

    // Real time of each slot's last use.
    std::vector<float> textsTime;
    std::vector<std::string> happyWords;

    UIHappyText();

    void Awake() override;

    // A praise text at the slot's own place: a random praise word when happy, else `text`.
    void PlaceText(bool happy, const std::string& text);
    // The same at the canvas point under a world position, with the slot's particles.
    void PlaceText(const engine::Vector3& pos, bool happy, const std::string& text);
    // The canvas point (origin at the centre, reference units) under a world position.
    engine::Vector2 WorldToCanvas(const engine::RectTransform* canvas,
                                  const engine::Vector3& world_position) const;

    // Called by data: PlaceText(true, "").
    void Praise();

    static void Describe(engine::ClassBuilder<UIHappyText>& b);

private:
    static constexpr float SLOT_BUSY_S = 2.0f;

    // The first free slot, marked used now; -1 when all are busy.
    int TakeSlot();
    void Show(int slot, bool happy, const std::string& text, bool restorePlace);

    // Where each slot rests, taken when it wakes.
    std::vector<engine::Vector2> restPos_;
};

}  // namespace game
