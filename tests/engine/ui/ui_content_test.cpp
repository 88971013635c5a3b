// Canvas components read from content: rect layout, images, texts, groups, selectables, buttons
// and scroll views, each field landing in its member and written back canonically.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "support/field_round_trip.h"
#include "ui_test_support.h"

namespace {

using namespace engine;
using content_support::CheckFieldCases;
using content_support::FieldErrors;

// Carries no state of its own; the tests hand component types and tables to the content helpers.
class UIContentTest : public ui_test::CanvasTest {};

// A row holds the member name, the JSON to read, the JSON expected when the member is written
// back, and a check on the component. The two JSON texts differ where the written form is
// canonical: a whole number inside a vector comes back with a decimal point, so [10, -20] is
// written as [10.0, -20.0].
TEST_F(UIContentTest, RectTransformFields) {
    CheckFieldCases<RectTransform>(
        {
            {"anchorMin", "[0, 0.25]", "[0.0, 0.25]",
             [](const RectTransform& r) { return r.anchorMin() == Vector2(0, 0.25f); }},
            {"anchorMax", "[1, 1]", "[1.0, 1.0]",
             [](const RectTransform& r) { return r.anchorMax() == Vector2(1, 1); }},
            {"pivot", "[0, 0.5]", "[0.0, 0.5]",
             [](const RectTransform& r) { return r.pivot() == Vector2(0, 0.5f); }},
            {"anchoredPosition", "[10, -20]", "[10.0, -20.0]",
             [](const RectTransform& r) { return r.anchoredPosition() == Vector2(10, -20); }},
            {"sizeDelta", "[300, 40]", "[300.0, 40.0]",
             [](const RectTransform& r) { return r.sizeDelta() == Vector2(300, 40); }},
        },
        RectTransform::StaticType());
}

TEST_F(UIContentTest, AnchorsSetAfterThePositionKeepIt) {
    // Members arrive in name order (anchoredPosition before pivot); the position must survive.
    RectTransform* r = content_support::Fresh<RectTransform>(RectTransform::StaticType());
    // An empty result means that no member was refused. The pivot is read last here, so a pivot or
    // anchor setter that adjusted the position to hold the rect still on screen would change the
    // [5, 6] read before it.
    ASSERT_TRUE(content_support::ReadFieldsFrom(*r, R"({"anchoredPosition": [5, 6], "anchorMin":
        [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5]})")
                    .empty());
    EXPECT_EQ(r->anchoredPosition(), Vector2(5, 6));
    // Unequal anchors on the y axis show that the two corners were stored separately and neither
    // overwrote the other.
    EXPECT_EQ(r->anchorMax(), Vector2(0, 1));
}

// A sprite has three accepted forms. A bare string sets only the id and is written back as a
// string, an object also carries the native size, and null leaves the sprite empty. A colour may
// be read from hex but is written as four floats: the alpha 80 is 128 / 255 = 0.5019608, which is
// why the check takes a range instead of an exact value.
TEST_F(UIContentTest, GraphicFields) {
    CheckFieldCases<Image>({
        {"sprite", "\"ui/button\"", "\"ui/button\"",
         [](const Image& i) { return i.sprite.id == "ui/button"; }},
        {"sprite", R"({"id": "coin", "nativeSize": [64, 32]})",
         R"({"id": "coin", "nativeSize": [64.0, 32.0]})",
         [](const Image& i) {
             // Both members are compared, since a reader that took the id and dropped the size
             // would otherwise pass this check.
             return i.sprite.id == "coin" && i.sprite.nativeSize == Vector2(64, 32);
         }},
        {"sprite", "null", "null", [](const Image& i) { return i.sprite.IsEmpty(); }},
        {"type", "\"Filled\"", "\"Filled\"",
         [](const Image& i) { return i.type == Image::Type::Filled; }},
        {"fillMethod", "\"Radial360\"", "\"Radial360\"",
         [](const Image& i) { return i.fillMethod == Image::FillMethod::Radial360; }},
        {"fillAmount", "0.25", "0.25", [](const Image& i) { return i.fillAmount == 0.25f; }},
        {"fillClockwise", "false", "false", [](const Image& i) { return !i.fillClockwise; }},
        {"color", "\"#00000080\"", "[0.0, 0.0, 0.0, 0.5019608]",
         [](const Image& i) { return i.color.a > 0.5f && i.color.a < 0.51f; }},
        {"raycastTarget", "false", "false", [](const Image& i) { return !i.raycastTarget; }},
    });
    // The text row holds markup on purpose: the member keeps the source string with its tags, as
    // parsing belongs to drawing and measuring. A whole fontSize is written without a decimal
    // point, unlike the components of a vector.
    CheckFieldCases<Text>({
        {"text", "\"<b>Hi</b>\"", "\"<b>Hi</b>\"",
         [](const Text& t) { return t.text == "<b>Hi</b>"; }},
        {"fontSize", "48", "48", [](const Text& t) { return t.fontSize == 48; }},
        {"alignment", "\"MiddleCenter\"", "\"MiddleCenter\"",
         [](const Text& t) { return t.alignment == TextAnchor::MiddleCenter; }},
        {"supportRichText", "false", "false", [](const Text& t) { return !t.supportRichText; }},
    });
}

// Many rows here use a value that differs from a usual default, such as false for a switch that
// starts on, so a member that was never read would show. Enum members travel by name, not by
// number.
TEST_F(UIContentTest, CanvasGroupSelectableAndScrollFields) {
    CheckFieldCases<Canvas>({
        {"sortingOrder", "3", "3", [](const Canvas& c) { return c.sortingOrder == 3; }},
    });
    CheckFieldCases<CanvasScaler>({
        {"referenceResolution", "[720, 1280]", "[720.0, 1280.0]",
         [](const CanvasScaler& s) { return s.referenceResolution == Vector2(720, 1280); }},
        {"matchWidthOrHeight", "0.5", "0.5",
         [](const CanvasScaler& s) { return s.matchWidthOrHeight == 0.5f; }},
        {"uiScaleMode", "\"ConstantPixelSize\"", "\"ConstantPixelSize\"",
         [](const CanvasScaler& s) {
             return s.uiScaleMode == CanvasScaler::ScaleMode::ConstantPixelSize;
         }},
    });
    CheckFieldCases<CanvasGroup>({
        {"alpha", "0.5", "0.5", [](const CanvasGroup& g) { return g.alpha == 0.5f; }},
        {"interactable", "false", "false", [](const CanvasGroup& g) { return !g.interactable; }},
        {"blocksRaycasts", "false", "false",
         [](const CanvasGroup& g) { return !g.blocksRaycasts; }},
        {"ignoreParentGroups", "true", "true",
         [](const CanvasGroup& g) { return g.ignoreParentGroups; }},
    });
    // The colors row gives only pressedColor, yet the whole block is written back. Members left
    // out of the input keep their defaults, so a partial block in content changes just what it
    // names. The interactable row reaches a member that the button shares with other selectables.
    CheckFieldCases<Button>({
        {"interactable", "false", "false", [](const Button& b) { return !b.interactable; }},
        {"transition", "\"None\"", "\"None\"",
         [](const Button& b) { return b.transition == Selectable::Transition::None; }},
        {"colors", R"({"pressedColor": "#FF0000"})",
         R"({"normalColor": [1.0, 1.0, 1.0, 1.0], "highlightedColor": [0.96, 0.96, 0.96, 1.0],
             "pressedColor": [1.0, 0.0, 0.0, 1.0], "disabledColor": [0.78, 0.78, 0.78, 0.5],
             "colorMultiplier": 1.0})",
         [](const Button& b) { return b.colors.pressedColor == Color::red; }},
        {"onClick", "[]", "[]", [](const Button& b) { return b.onClick.persistentCalls.empty(); }},
    });
    // A null content reference is valid input and leaves the member empty; it must be written back
    // as null and not be left out.
    CheckFieldCases<ScrollRect>({
        {"horizontal", "false", "false", [](const ScrollRect& s) { return !s.horizontal; }},
        {"movementType", "\"Clamped\"", "\"Clamped\"",
         [](const ScrollRect& s) { return s.movementType == ScrollRect::MovementType::Clamped; }},
        {"elasticity", "0.2", "0.2", [](const ScrollRect& s) { return s.elasticity == 0.2f; }},
        {"decelerationRate", "0.5", "0.5",
         [](const ScrollRect& s) { return s.decelerationRate == 0.5f; }},
        {"content", "null", "null", [](const ScrollRect& s) { return !s.content; }},
    });
}

// Each bad value must give exactly one error, and the error must carry the path to the place that
// is wrong. The size ASSERTs come first because errors[0] is read right after them.
TEST_F(UIContentTest, WrongValuesNameTheField) {
    auto errors = FieldErrors<Image>("sprite", R"({"id": "x", "size": [1, 2]})");
    ASSERT_EQ(errors.size(), 1u);
    // The path goes down to the unknown key itself, not just to the sprite. The valid id beside it
    // raises no error of its own.
    EXPECT_NE(errors[0].find("/fields/sprite/size: unknown key 'size'"), std::string::npos)
        << errors[0];
    // For a list, the path carries the index of the refused element, counted from 0.
    errors = FieldErrors<Button>("onClick", R"([{"method": "Press"}])");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("/fields/onClick/0"), std::string::npos) << errors[0];
    // Enum names must match in full: "Middle" is only the beginning of MiddleCenter and is
    // refused.
    errors = FieldErrors<Text>("alignment", "\"Middle\"");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("/fields/alignment"), std::string::npos) << errors[0];
}

}  // namespace
