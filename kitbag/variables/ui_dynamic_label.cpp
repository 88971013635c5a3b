// UIDynamicLabel: value texts, decimal text, big-number reduction and the format strings.
#include "kitbag/variables/ui_dynamic_label.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/text.h"
#include "kitbag/utils/d_log.h"
#include "kitbag/variables/template_variable.h"

namespace kitbag {

// By default the label writes into the canvas text or the 3D text mesh on its holder; tests may
// install other finders.
UIDynamicLabel::WidgetFinder UIDynamicLabel::findText =
    [](engine::GameObject* go) -> UIDynamicLabel::TextSink {
    engine::Ref<engine::Text> text(go->GetComponent<engine::Text>());
    // An empty sink tells FindWidgets that nothing was found, so it keeps the setter it already
    // has.
    if (!text) return {};
    // The sink holds the handle, not the raw pointer, and resolves it on each write; when that
    // gives null the text is dropped.
    return [text](const std::string& s) {
        if (engine::Text* t = text.Get()) t->text = s;
    };
};
UIDynamicLabel::WidgetFinder UIDynamicLabel::findTextMesh =
    [](engine::GameObject* go) -> UIDynamicLabel::TextSink {
    engine::Ref<engine::TextMesh> mesh(go->GetComponent<engine::TextMesh>());
    if (!mesh) return {};
    return [mesh](const std::string& s) {
        if (engine::TextMesh* m = mesh.Get()) m->text = s;
    };
};

HUSHRUN_REGISTER_TYPE(UIDynamicLabel)

void UIDynamicLabel::Describe(engine::ClassBuilder<UIDynamicLabel>& b) {
    b.Enum<LabelType>({{"Simple", LabelType::Simple}, {"Complex", LabelType::Complex}});
    b.Field("labelType", &UIDynamicLabel::labelType)
        .Field("data", &UIDynamicLabel::data)
        .Field("prefix", &UIDynamicLabel::prefix)
        .Field("postfix", &UIDynamicLabel::postfix)
        .Field("result", &UIDynamicLabel::result)
        .Field("formatString", &UIDynamicLabel::formatString)
        .Field("dataArray", &UIDynamicLabel::dataArray)
        .Field("shift", &UIDynamicLabel::shift)
        .Field("precisionPoint", &UIDynamicLabel::precisionPoint)
        .Field("addZeros", &UIDynamicLabel::addZeros)
        .Field("updateEveryFrame", &UIDynamicLabel::updateEveryFrame)
        .Field("bigNumberReduction", &UIDynamicLabel::bigNumberReduction)
        .Field("steps", &UIDynamicLabel::steps)
        .Field("stepPrefixes", &UIDynamicLabel::stepPrefixes)
        .Field("tolerance", &UIDynamicLabel::tolerance)
        .Field("target", &UIDynamicLabel::target);
    // The color, vector and quaternion forms of GetStringFrom are not described here, only these
    // four and UpdateText.
    b.Method("UpdateText", &UIDynamicLabel::UpdateText)
        .Method("GetStringFromBool", &UIDynamicLabel::GetStringFromBool)
        .Method("GetStringFromInt", &UIDynamicLabel::GetStringFromInt)
        .Method("GetStringFromFloat", &UIDynamicLabel::GetStringFromFloat)
        .Method("GetStringFromString", &UIDynamicLabel::GetStringFromString);
}

namespace {

constexpr const char* LABEL_TAG = "LABEL (KB)";
// Decimals used for each component when a placeholder has no F style, and in Simple labels.
constexpr int COLOR_DECIMALS = 3;
constexpr int VECTOR_DECIMALS = 2;
constexpr int QUATERNION_DECIMALS = 5;

// Gives null when v is null or holds another value type, so callers can try one type after
// another; typed assets such as StringVariable match through their TemplateVariable base.
template <class T>
const TemplateVariable<T>* As(const ScriptObj_Variable* v) {
    return dynamic_cast<const TemplateVariable<T>*>(v);
}

void AppendBool(std::string& out, bool b) {
    out += b ? "True" : "False";
}

void AppendInteger(std::string& out, long long i) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, i);
    out.append(buf, r.ptr);
}

// The shortest text that reads back as the same float.
void AppendFloat(std::string& out, float f) {
    if (std::isnan(f)) {
        out += "NaN";
        return;
    }
    if (std::isinf(f)) {
        out += f < 0 ? "-Infinity" : "Infinity";
        return;
    }
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    out.append(buf, r.ptr);
}

// snprintf returns the length the full text would have had, which can exceed the buffer, so the
// copy is capped at the 63 characters that fit.
void AppendFixed(std::string& out, double f, int digits) {
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, "%.*f", digits, f);
    if (n > 0) out.append(buf, static_cast<size_t>(std::min(n, static_cast<int>(sizeof buf) - 1)));
}

// The opening text brings its own parenthesis and the closing one is added here: a color of 1,
// 0.5, 0, 1 with three digits gives RGBA(1.000, 0.500, 0.000, 1.000).
void AppendComponents(std::string& out, const char* open, const float* c, int count, int digits) {
    out += open;
    for (int k = 0; k < count; ++k) {
        if (k > 0) out += ", ";
        AppendFixed(out, c[k], digits);
    }
    out += ')';
}

void AppendColor(std::string& out, const engine::Color& c, int digits = COLOR_DECIMALS) {
    const float v[] = {c.r, c.g, c.b, c.a};
    AppendComponents(out, "RGBA(", v, 4, digits);
}
void AppendVector2(std::string& out, const engine::Vector2& p, int digits = VECTOR_DECIMALS) {
    const float v[] = {p.x, p.y};
    AppendComponents(out, "(", v, 2, digits);
}
void AppendVector3(std::string& out, const engine::Vector3& p, int digits = VECTOR_DECIMALS) {
    const float v[] = {p.x, p.y, p.z};
    AppendComponents(out, "(", v, 3, digits);
}
// Writes the raw x, y, z, w components, not Euler angles.
void AppendQuaternion(std::string& out, const engine::Quaternion& q,
                      int digits = QUATERNION_DECIMALS) {
    const float v[] = {q.x, q.y, q.z, q.w};
    AppendComponents(out, "(", v, 4, digits);
}

// See UIDynamicLabel::DecimalText.
void AppendDecimal(std::string& out, float x, int32_t precisionPoint, bool addZeros) {
    if (!std::isfinite(x)) {
        AppendFloat(out, x);
        return;
    }
    // Remembers where this number begins, because out may already hold other text and the sign is
    // inserted only at the end.
    const size_t start = out.size();
    // The digits of the magnitude are those of the signed number with their signs dropped.
    const float magnitude = std::fabs(x);
    const float whole = std::trunc(magnitude);
    // Below this bound the cast to long long cannot overflow; larger magnitudes go through
    // snprintf instead.
    if (whole < 9.0e18f) {
        AppendInteger(out, static_cast<long long>(whole));
    } else {
        AppendFixed(out, whole, 0);
    }
    // Tracks whether a nonzero digit was written, so that a negative number cut down to zero gets
    // no minus: -0.04 with one decimal gives "0".
    bool anyDigit = whole != 0.0f;
    if (precisionPoint > 0) {
        float f = magnitude;
        bool pointWritten = false;
        int heldZeros = 0;
        for (int32_t i = 1; i <= precisionPoint; ++i) {
            // Drops the whole part already written and moves the next decimal in front of the
            // point. Digits are cut, not rounded: 1.0625 with three decimals goes through 0.625,
            // 6.25 and 2.5, giving digits 0, 6, 2 and the text "1.062".
            f = (f - std::trunc(f)) * 10.0f;
            const int d = static_cast<int>(std::trunc(f));
            if (d != 0 || addZeros) {
                if (!pointWritten) {
                    out += '.';
                    pointWritten = true;
                }
                // Zeros held back are written only once a later nonzero digit needs them, so
                // trailing zeros and a bare point never appear without addZeros: 1.5 with three
                // decimals gives "1.5", or "1.500" with addZeros.
                out.append(static_cast<size_t>(heldZeros), '0');
                heldZeros = 0;
                out += static_cast<char>('0' + d);
                anyDigit = anyDigit || d != 0;
            } else {
                ++heldZeros;
            }
        }
    }
    if (x < 0.0f && anyDigit) out.insert(start, 1, '-');
}

}  // namespace

void UIDynamicLabel::Start() {
    FindWidgets();
}

void UIDynamicLabel::OnEnable() {
    if (updateEveryFrame) UpdateText();
}

void UIDynamicLabel::Update() {
    if (updateEveryFrame) UpdateText();
}

void UIDynamicLabel::FindWidgets() {
    // Only an empty target falls back to the label's own object; a target that is set but resolves
    // to null ends the search.
    engine::GameObject* holder = target.IsEmpty() ? gameObject() : target.Get();
    // A setter connected by hand stays unless a widget is found.
    if (!holder) return;
    if (findText)
        if (TextSink s = findText(holder)) _textObj = std::move(s);
    if (findTextMesh)
        if (TextSink s = findTextMesh(holder)) _textMeshObj = std::move(s);
}

void UIDynamicLabel::Redraw() {
    // Outside play the widgets are looked up again on every redraw, so the sinks do not depend on
    // Start having run.
    if (!engine::Application::isPlaying) FindWidgets();
    if (!_textObj && !_textMeshObj) return;
    // The text is read back from result rather than taken from text_, so the widgets show what
    // result holds.
    const std::string shown = result.Value();
    if (_textObj) _textObj(shown);
    if (_textMeshObj) _textMeshObj(shown);
}

// Builds the text in text_, hands it to result and then redraws, in that order because Redraw
// reads result. Simple labels join prefix, value and postfix; Complex ones first copy every
// variable into args_ and then expand formatString. Without a widget result is still set.
void UIDynamicLabel::UpdateText() {
    text_.clear();
    if (labelType == LabelType::Simple) {
        text_ += prefix.Value();
        AppendValueText(text_, data.Get());
        text_ += postfix.Value();
    } else {
        // args_ only grows, so its strings can reuse their storage; passing dataArray.size() below
        // keeps leftover slots out of reach of the format.
        if (args_.size() < dataArray.size()) args_.resize(dataArray.size());
        for (size_t k = 0; k < dataArray.size(); ++k) FillArgument(args_[k], dataArray[k].Get());
        AppendFormatted(text_, formatString, dataArray.size());
    }
    result.SetValue(text_);
    Redraw();
}

void UIDynamicLabel::AppendValueText(std::string& out, const ScriptObj_Variable* v) const {
    if (!v) return;
    if (auto* b = As<bool>(v)) {
        AppendBool(out, b->Value());
    } else if (auto* i = As<int>(v)) {
        // Widening before the addition keeps the sum from overflowing int. The fraction of shift
        // is dropped here: a shift of 2.7 adds 2 to an int but 2.7 to a float.
        AppendInteger(out, static_cast<long long>(i->Value()) + static_cast<int>(shift));
    } else if (auto* f = As<float>(v)) {
        const float value = f->Value() + shift;
        // -1 asks for the shortest exact text; 0 and other negative values reach AppendDecimal,
        // which then writes the whole part only.
        if (precisionPoint == -1) {
            AppendFloat(out, value);
        } else {
            AppendDecimal(out, value, precisionPoint, addZeros);
        }
    } else if (auto* s = As<std::string>(v)) {
        out += s->Value();
    } else if (auto* c = As<engine::Color>(v)) {
        AppendColor(out, c->Value());
    } else if (auto* v2 = As<engine::Vector2>(v)) {
        AppendVector2(out, v2->Value());
    } else if (auto* v3 = As<engine::Vector3>(v)) {
        AppendVector3(out, v3->Value());
    } else if (auto* q = As<engine::Quaternion>(v)) {
        AppendQuaternion(out, q->Value());
    }
}

// Copies one variable's value into a slot for AppendArgument. Unlike AppendValueText it does not
// apply shift, and only floats go through bigNumberReduction and precisionPoint.
void UIDynamicLabel::FillArgument(Argument& arg, const ScriptObj_Variable* v) const {
    using Kind = Argument::Kind;
    // Slots are reused between updates, so the kind is cleared first; a null variable or one of an
    // unhandled type then formats as nothing.
    arg.kind = Kind::None;
    if (!v) return;
    if (auto* b = As<bool>(v)) {
        arg.kind = Kind::Bool;
        arg.b = b->Value();
    } else if (auto* i = As<int>(v)) {
        arg.kind = Kind::Int;
        arg.i = i->Value();
    } else if (auto* f = As<float>(v)) {
        const float value = f->Value();
        if (bigNumberReduction) {
            int stepIndex = -1;
            const float reduced = ReduceBigNumber(value, stepIndex);
            // A reduced or cut float is stored as finished text, so an F style in the placeholder
            // no longer affects it.
            arg.kind = Kind::Text;
            arg.text.clear();
            if (precisionPoint == -1) {
                AppendFloat(arg.text, reduced);
            } else {
                AppendDecimal(arg.text, reduced, precisionPoint, addZeros);
            }
            // stepIndex is -1 when no step applied, and steps may outnumber stepPrefixes; in both
            // cases the number stands alone.
            if (stepIndex >= 0 && static_cast<size_t>(stepIndex) < stepPrefixes.size())
                arg.text += stepPrefixes[static_cast<size_t>(stepIndex)];
        } else if (precisionPoint != -1) {
            arg.kind = Kind::Text;
            arg.text.clear();
            AppendDecimal(arg.text, value, precisionPoint, addZeros);
        } else {
            arg.kind = Kind::Float;
            arg.f = value;
        }
    } else if (auto* s = As<std::string>(v)) {
        arg.kind = Kind::Text;
        arg.text = s->Value();
    } else if (auto* c = As<engine::Color>(v)) {
        arg.kind = Kind::Color;
        arg.color = c->Value();
    } else if (auto* v2 = As<engine::Vector2>(v)) {
        arg.kind = Kind::Vector2;
        arg.v2 = v2->Value();
    } else if (auto* v3 = As<engine::Vector3>(v)) {
        arg.kind = Kind::Vector3;
        arg.v3 = v3->Value();
    } else if (auto* q = As<engine::Quaternion>(v)) {
        arg.kind = Kind::Quaternion;
        arg.q = q->Value();
    }
}

// Expands format in one pass from left to right, with valid indexes below argumentCount. The
// caller must have filled that many slots of args_ beforehand. Bad placeholders are reported and
// copied as they stand, so the rest of the text still appears.
void UIDynamicLabel::AppendFormatted(std::string& out, std::string_view format,
                                     size_t argumentCount) {
    size_t k = 0;
    while (k < format.size()) {
        const char c = format[k];
        // Doubled braces are tested first, since each half alone would read as a placeholder or a
        // stray brace: "{{0}}" gives "{0}".
        if ((c == '{' || c == '}') && k + 1 < format.size() && format[k + 1] == c) {
            out += c;
            k += 2;
            continue;
        }
        if (c == '}') {
            ReportBadFormat(format, k);
            out += c;
            ++k;
            continue;
        }
        if (c != '{') {
            out += c;
            ++k;
            continue;
        }
        // {index} or {index:Fk} / {index:Dk}
        const size_t close = format.find('}', k);
        size_t index = 0;
        size_t p = k + 1;
        const char* first = format.data() + p;
        const char* last =
            format.data() + (close == std::string_view::npos ? format.size() : close);
        // Parsing an unsigned index accepts neither a sign nor a blank, so "{-1}" and "{ 0}" are
        // bad placeholders.
        auto parsed = std::from_chars(first, last, index);
        bool ok =
            close != std::string_view::npos && parsed.ec == std::errc() && parsed.ptr != first;
        char style = 0;
        int digits = -1;
        if (ok && parsed.ptr != last) {
            const char* s = parsed.ptr;
            ok = *s == ':' && s + 1 < last &&
                 (s[1] == 'F' || s[1] == 'f' || s[1] == 'D' || s[1] == 'd');
            if (ok) {
                // Clearing this bit turns a lower-case letter into upper case, so later code
                // compares with 'F' and 'D' only.
                style = static_cast<char>(s[1] & ~0x20);
                // A style without a number means zero digits: "{0:F}" shows 2.75 as "3".
                digits = 0;
                if (s + 2 < last) {
                    auto d = std::from_chars(s + 2, last, digits);
                    // The number must reach right up to the closing brace, and the limit of 30
                    // digits keeps the D form within the 48-character buffer of AppendArgument.
                    ok = d.ec == std::errc() && d.ptr == last && digits >= 0 && digits <= 30;
                }
            }
        }
        if (!ok || index >= argumentCount) {
            ReportBadFormat(format, k);
            // Without a closing brace the whole rest of the format is copied and the loop ends.
            const size_t end = close == std::string_view::npos ? format.size() : close + 1;
            out.append(format.substr(k, end - k));
            k = end;
            continue;
        }
        AppendArgument(out, args_[index], style, digits);
        k = close + 1;
    }
}

// F sets the decimals of numbers and of each component, while D counts only for ints; kinds that
// do not use a style ignore it.
void UIDynamicLabel::AppendArgument(std::string& out, const Argument& arg, char style,
                                    int digits) const {
    using Kind = Argument::Kind;
    const bool fixed = style == 'F';
    switch (arg.kind) {
        case Kind::None:
            break;
        case Kind::Bool:
            AppendBool(out, arg.b);
            break;
        case Kind::Int:
            if (fixed) {
                AppendFixed(out, arg.i, digits);
            } else if (style == 'D') {
                char buf[48];
                // The width counts the minus sign, so a negative number gets one more column: -5
                // with D3 is padded to width 4 and gives "-005".
                int n = std::snprintf(buf, sizeof buf, "%0*d", digits + (arg.i < 0 ? 1 : 0), arg.i);
                if (n > 0) out.append(buf, static_cast<size_t>(n));
            } else {
                AppendInteger(out, arg.i);
            }
            break;
        case Kind::Float:
            if (fixed) {
                AppendFixed(out, arg.f, digits);
            } else {
                AppendFloat(out, arg.f);
            }
            break;
        case Kind::Text:
            out += arg.text;
            break;
        case Kind::Color:
            AppendColor(out, arg.color, fixed ? digits : COLOR_DECIMALS);
            break;
        case Kind::Vector2:
            AppendVector2(out, arg.v2, fixed ? digits : VECTOR_DECIMALS);
            break;
        case Kind::Vector3:
            AppendVector3(out, arg.v3, fixed ? digits : VECTOR_DECIMALS);
            break;
        case Kind::Quaternion:
            AppendQuaternion(out, arg.q, fixed ? digits : QUATERNION_DECIMALS);
            break;
    }
}

void UIDynamicLabel::ReportBadFormat(std::string_view format, size_t at) {
    // The last reported format is remembered so that a label updating every frame does not log the
    // same error each time; of several bad placeholders in one format only the first is logged.
    if (lastReportedFormat_ == format) return;
    lastReportedFormat_ = format;
    DLog::Error("Bad placeholder at position " + std::to_string(at) + " of the format string \"" +
                    std::string(format) +
                    "\" (placeholders are {n}, {n:Fk} or {n:Dk} with n below " +
                    std::to_string(dataArray.size()) + ")",
                DLog::Level::Normal, this, LABEL_TAG);
}

// Composes the text from slot 0, which TextArgument's caller has just filled, and sets result
// only; no widget is written here. In Complex mode the argument count is 1, so only index 0 is
// valid.
void UIDynamicLabel::StoreValueText() {
    if (labelType == LabelType::Simple) {
        std::string composed = prefix.Value();
        composed += args_[0].text;
        composed += postfix.Value();
        result.SetValue(composed);
    } else {
        text_.clear();
        AppendFormatted(text_, formatString, 1);
        result.SetValue(text_);
    }
}

// Prepares slot 0 as empty text and returns it for the caller to fill before StoreValueText. It
// shares the slot with UpdateText, which refills it from dataArray before formatting.
std::string& UIDynamicLabel::TextArgument() {
    if (args_.empty()) args_.resize(1);
    args_[0].kind = Argument::Kind::Text;
    args_[0].text.clear();
    return args_[0].text;
}

void UIDynamicLabel::GetStringFromBool(bool value) {
    AppendBool(TextArgument(), value);
    StoreValueText();
}
void UIDynamicLabel::GetStringFromInt(int value) {
    AppendInteger(TextArgument(), value);
    StoreValueText();
}
// Writes the shortest exact text; shift, precisionPoint and bigNumberReduction play no part in the
// GetStringFrom methods.
void UIDynamicLabel::GetStringFromFloat(float value) {
    AppendFloat(TextArgument(), value);
    StoreValueText();
}
void UIDynamicLabel::GetStringFromString(const std::string& value) {
    TextArgument() = value;
    StoreValueText();
}
void UIDynamicLabel::GetStringFromColor(const engine::Color& value) {
    AppendColor(TextArgument(), value);
    StoreValueText();
}
void UIDynamicLabel::GetStringFromVector2(const engine::Vector2& value) {
    AppendVector2(TextArgument(), value);
    StoreValueText();
}
void UIDynamicLabel::GetStringFromVector3(const engine::Vector3& value) {
    AppendVector3(TextArgument(), value);
    StoreValueText();
}
void UIDynamicLabel::GetStringFromQuaternion(const engine::Quaternion& value) {
    AppendQuaternion(TextArgument(), value);
    StoreValueText();
}

std::string UIDynamicLabel::DecimalText(float x, int32_t precisionPoint, bool addZeros) {
    std::string out;
    AppendDecimal(out, x, precisionPoint, addZeros);
    return out;
}

// Divides x by each step it exceeds, in list order, always testing the already reduced value;
// stepIndex ends at the last step applied. With steps 1000, 1000 and tolerance 1, 2500000 becomes
// 2500 and then 2.5 with index 1.
float UIDynamicLabel::ReduceBigNumber(float x, int& stepIndex) const {
    stepIndex = -1;
    for (size_t k = 0; k < steps.size(); ++k) {
        // The comparison is strict, so with tolerance 1 a value of exactly 1000 is not reduced by
        // a step of 1000; a tolerance of 2 would leave values up to 2000 whole.
        if (steps[k] < x / tolerance) {
            x /= steps[k];
            stepIndex = static_cast<int>(k);
        }
    }
    return x;
}

}  // namespace kitbag
