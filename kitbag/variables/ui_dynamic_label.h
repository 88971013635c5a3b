// UIDynamicLabel: shows one variable (Simple: prefix, value, postfix) or several (Complex: a
// format string over them) as text, with a fixed count of decimals and big-number reduction
// (2500000 shown as 2.5 with the suffix "M").
//
// Widgets: the label writes its text through two setters, _textObj (the canvas text widget) and
// _textMeshObj (the 3D text mesh). When the component starts it asks findText and findTextMesh for
// the setters of the widgets on `target` (or on its own object); the UI layer sets those finders
// once at start-up. Either setter may stay empty; while a finder is not set, the setter it would
// fill is left as it is (so a widget can also be connected by hand).
//
// Choices of ours:
// - Standard texts: booleans True/False; floats the shortest text that reads back the same value
//   ("2.5", "1e+10", "NaN", "Infinity"); colours "RGBA(1.000, 0.500, 0.000, 1.000)"; 2D and 3D
//   vectors "(1.00, 2.00, 3.00)"; quaternions "(0.00000, 0.00000, 0.00000, 1.00000)".
// - Decimal text of a negative number: the digits of its magnitude with one leading "-", and no
//   sign when every written digit is zero (-2.5 with 2 places is "-2.5", -0.001 is "0").
// - Format strings: {n} is argument n; {n:Fk} gives a number (or each component of a colour,
//   vector or quaternion) with k decimals; {n:Dk} an integer padded with zeros to k digits; {{ and
//   }} are literal braces. A placeholder that is malformed or names a missing argument is copied
//   as it stands and reported once per format string through DLog ("LABEL (KB)").
// - A reduction step without a matching entry in stepPrefixes has no suffix.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/class_description.h"
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/quaternion.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"
#include "kitbag/variables/script_obj_variable.h"
#include "kitbag/variables/string_reference.h"

namespace kitbag {

class UIDynamicLabel : public engine::Behaviour {
    HUSHRUN_TYPE(UIDynamicLabel, engine::Behaviour)

public:
    enum class LabelType : int32_t {
        Simple = 0,   // one variable between prefix and postfix
        Complex = 1,  // formatString over dataArray
    };
    // Writes a text into a widget.
    using TextSink = std::function<void(const std::string&)>;
    // The text setter of a widget on that object; empty when the object has none.
    using WidgetFinder = std::function<TextSink(engine::GameObject*)>;

    LabelType labelType = LabelType::Simple;
    // The variable of a Simple label (any typed variable). Not owned.
    engine::Ref<ScriptObj_Variable> data;
    StringReference prefix;
    StringReference postfix;
    // The produced text; the widgets show this.
    StringReference result;
    std::string formatString;
    // The values of a Complex label, in placeholder order. Not owned.
    std::vector<engine::Ref<ScriptObj_Variable>> dataArray;
    // Added to integer (truncated) and float values of a Simple label.
    float shift = 0.0f;
    // Decimals of float values; -1 means the standard float text.
    int32_t precisionPoint = -1;
    // Keep zero decimals instead of dropping trailing ones.
    bool addZeros = false;
    bool updateEveryFrame = true;
    // Reduce large float values of a Complex label by `steps`.
    bool bigNumberReduction = false;
    // Successive reduction factors, e.g. 1000, 1000, 1000.
    std::vector<float> steps;
    // The suffix of each step, e.g. "K", "M", "B".
    std::vector<std::string> stepPrefixes;
    // A step applies only when the value exceeds step * tolerance.
    float tolerance = 1.0f;
    // Where the widgets are; empty means this label's own object.
    engine::Ref<engine::GameObject> target;
    // The widgets' text setters, found when the component starts.
    TextSink _textObj;
    TextSink _textMeshObj;

    // Find the canvas Text / TextMesh on an object by default; tests may install others.
    static WidgetFinder findText;
    static WidgetFinder findTextMesh;

    void Start() override;
    void OnEnable() override;
    void Update() override;

    // Recomputes `result` and writes it to the widgets.
    void UpdateText();

    // Each stores the value's standard text through the string rule (Simple: prefix + text +
    // postfix; Complex: formatString with the text as {0}); the widgets are not redrawn.
    void GetStringFromBool(bool value);
    void GetStringFromInt(int value);
    void GetStringFromFloat(float value);
    void GetStringFromString(const std::string& value);
    void GetStringFromColor(const engine::Color& value);
    void GetStringFromVector2(const engine::Vector2& value);
    void GetStringFromVector3(const engine::Vector3& value);
    void GetStringFromQuaternion(const engine::Quaternion& value);

    // Every authored field; the widget setters are found at start, not stored.
    static void Describe(engine::ClassBuilder<UIDynamicLabel>& b);

    // x with `precisionPoint` decimals, the digits made by repeated multiplication in single
    // precision (so 3.1 with 2 gives "3.09"); trailing zeros dropped unless `addZeros`.
    static std::string DecimalText(float x, int32_t precisionPoint, bool addZeros);
    // x divided by every step that is below x / tolerance, in order; stepIndex is the last step
    // applied, -1 when none.
    float ReduceBigNumber(float x, int& stepIndex) const;

private:
    // One argument of a Complex label.
    struct Argument {
        enum class Kind { None, Bool, Int, Float, Text, Color, Vector2, Vector3, Quaternion };
        Kind kind = Kind::None;
        bool b = false;
        int i = 0;
        float f = 0.0f;
        std::string text;
        engine::Color color;
        engine::Vector2 v2;
        engine::Vector3 v3;
        engine::Quaternion q;
    };

    void FindWidgets();
    void Redraw();
    void AppendValueText(std::string& out, const ScriptObj_Variable* variable) const;
    void FillArgument(Argument& arg, const ScriptObj_Variable* variable) const;
    void AppendFormatted(std::string& out, std::string_view format, size_t argumentCount);
    void AppendArgument(std::string& out, const Argument& arg, char style, int digits) const;
    // The first argument, emptied and made a text, for the value operations to write into.
    std::string& TextArgument();
    // The string rule of the value operations, with args_[0] holding the text.
    void StoreValueText();
    void ReportBadFormat(std::string_view format, size_t at);

    // Reused every frame so that steady redraws allocate nothing new.
    std::string text_;
    std::vector<Argument> args_;
    std::string lastReportedFormat_;
};

}  // namespace kitbag
