// TemplateVariable<T>: a shared typed value with an authored default, persisted under keys made
// from the asset's name. Every assignment through SetValue notifies, even when the value is the
// same; Load, Reset and the scene-change reset never notify.
#pragma once

#include "engine/core/class_description.h"
#include "kitbag/variables/script_obj_variable.h"

namespace kitbag {

template <class T>
class TemplateVariable : public ScriptObj_Variable {
public:
    // The current value; the authored one until the first scene change.
    T value{};
    T _defaultValue{};
    // A scene change reloads from the preferences store instead of restoring the default.
    bool autoLoad = false;
    // Every assignment through SetValue is written to the preferences store.
    bool autoSave = false;

    virtual T GetValue() const { return value; }
    // Stores the value, saves it when autoSave, then tells every listener of onChange.
    virtual void SetValue(const T& Value) {
        value = Value;
        if (autoSave) SetToPrefs(value);
        onChange.Invoke();
    }
    // Writes `val` under this variable's keys.
    virtual void SetToPrefs(const T& val) = 0;
    // Reads this variable's keys, each absent key falling back to _defaultValue.
    virtual T GetFromPrefs() const = 0;

    void SaveDefault() override {}
    void SetToDefault(bool editorchange) override {
        (void)editorchange;
        value = autoLoad ? GetFromPrefs() : _defaultValue;
    }

    T Value() const { return GetValue(); }
    void Save() { SetToPrefs(value); }
    void Load() { value = GetFromPrefs(); }
    // The stored value becomes the default, whatever autoSave says; nobody is told.
    void Reset() {
        SetToPrefs(_defaultValue);
        Load();
    }

    // The authored fields, for the typed forms' Describe (the template has no type record).
    template <class D>
    static void DescribeVariable(engine::ClassBuilder<D>& b) {
        b.Field("value", &TemplateVariable::value)
            .Field("_defaultValue", &TemplateVariable::_defaultValue)
            .Field("autoLoad", &TemplateVariable::autoLoad)
            .Field("autoSave", &TemplateVariable::autoSave);
    }

protected:
    TemplateVariable() = default;
    void CopyFieldsFrom(const GeneratableAsset& source) override {
        ScriptObj_Variable::CopyFieldsFrom(source);
        const auto& s = static_cast<const TemplateVariable&>(source);
        value = s.value;
        _defaultValue = s._defaultValue;
        autoLoad = s.autoLoad;
        autoSave = s.autoSave;
    }
};

}  // namespace kitbag
