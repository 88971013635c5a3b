// TemplateReference<T>: a typed reference. Value reads and writes the constant in constant mode
// (telling the reference's own onChange) and the variable otherwise (the variable saves and tells
// its own listeners; the reference's are not told). In a variable mode without a variable, Value
// reads the type's zero value and assignments are dropped. The "null" string of the zero values
// is the empty string here.
#pragma once

#include <functional>
#include <type_traits>

#include "engine/core/color.h"
#include "engine/core/event.h"
#include "engine/core/quaternion.h"
#include "kitbag/utils/d_log.h"
#include "kitbag/variables/template_variable.h"
#include "kitbag/variables/variable_reference.h"

namespace kitbag {

template <class T>
class TemplateReference : public VariableReference {
public:
    // A listener of onChange.
    using changed = std::function<void()>;

    // The value used in constant mode.
    T constantValue;
    // Told only about assignments made in constant mode.
    engine::Event<> onChange;

    // Constant mode with the zero constant.
    TemplateReference() : constantValue(ZeroValue()) {}
    // Constant mode with the constant `r`.
    explicit TemplateReference(const T& r) : constantValue(r) {}
    ~TemplateReference() override = default;

    T Value() const { return UseConstant() ? constantValue : GetVariableValue(); }
    void SetValue(const T& val) {
        if (UseConstant()) {
            constantValue = val;
            onChange.Invoke();
        } else {
            SetVariableValue(val);
        }
    }
    operator T() const { return Value(); }  // NOLINT: reads like the plain field it replaces

    // Copies the constant of another reference of this kind; mode and variable stay.
    void SetData(const IGeneratableSlot& slotData) override {
        if (auto* other = dynamic_cast<const TemplateReference*>(&slotData))
            constantValue = other->constantValue;
    }

    // The variable's stored value; the zero value (and an error) without a variable.
    virtual T GetFromPrefs() const {
        const TemplateVariable<T>* v = VariableOrError(LOAD_ERROR);
        return v ? v->GetFromPrefs() : ZeroValue();
    }
    virtual void SetToPrefs(const T& val) {
        if (TemplateVariable<T>* v = VariableOrError(SAVE_ERROR)) v->SetToPrefs(val);
    }
    // Assigns the stored value through the variable's setter (so it notifies and may save).
    virtual void Load() {
        if (TemplateVariable<T>* v = VariableOrError(LOAD_ERROR)) v->SetValue(GetFromPrefs());
    }
    // Stores the variable's current value without notification.
    virtual void Save() {
        if (TemplateVariable<T>* v = VariableOrError(SAVE_ERROR)) v->SetToPrefs(v->Value());
    }

    // The value of a reference without a variable: zeros everywhere (alpha and w included).
    static T ZeroValue() {
        if constexpr (std::is_same_v<T, engine::Color>) {
            return engine::Color(0, 0, 0, 0);
        } else if constexpr (std::is_same_v<T, engine::Quaternion>) {
            return engine::Quaternion(0, 0, 0, 0);
        } else {
            return T{};
        }
    }

protected:
    virtual T GetVariableValue() const {
        const TemplateVariable<T>* v = TypedVariable();
        return v ? v->Value() : ZeroValue();
    }
    virtual void SetVariableValue(const T& val) {
        if (TemplateVariable<T>* v = TypedVariable()) v->SetValue(val);
    }
    // The typed form's variable, or null.
    virtual TemplateVariable<T>* TypedVariable() const = 0;

private:
    // The variable, or null after logging `error`.
    TemplateVariable<T>* VariableOrError(const char* error) const {
        TemplateVariable<T>* v = TypedVariable();
        if (!v) DLog::Error(error, DLog::Level::Normal, nullptr, "");
        return v;
    }

    static constexpr const char* LOAD_ERROR = "There is no variable here, and it's trying to load!";
    static constexpr const char* SAVE_ERROR = "There is no variable here, and it's trying to save!";
};

}  // namespace kitbag
