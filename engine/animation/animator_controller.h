// Animator controllers: parameters, states (each a clip and a speed) and the transitions between
// them, loaded from content/animation/*.json (the format is described in
// content/animation/README.md). Controllers are shared, read-only assets.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"

namespace engine {

enum class AnimatorParameterType : uint8_t { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode : uint8_t { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = 0;  // index into the controller's parameters
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    static constexpr int ANY_STATE = -1;
    int from = ANY_STATE;  // state index, or ANY_STATE
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    // With an exit time the transition waits until the state's normalised time reaches it (once
    // per loop of a looping clip when below 1).
    bool hasExitTime = false;
    float exitTime = 1;
    float duration = 0;  // blend seconds; 0 switches at once
    // Any-state transitions only: may restart the state that is playing.
    bool canTransitionToSelf = true;
};

struct AnimatorState {
    std::string name;
    int nameHash = 0;
    int clip = 0;  // index into the controller's clips
    float speed = 1;
};

class AnimatorController {
public:
    std::string name;  // file stem
    std::string path;  // where it was loaded from
    std::vector<AnimatorParameter> parameters;
    std::vector<std::shared_ptr<const AnimationClip>> clips;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;  // checked in file order, any-state first
    int defaultState = 0;

    int FindParameter(std::string_view parameterName) const;
    int FindState(std::string_view stateName) const;

    // Parses controller JSON; `file` names the source in errors. Null and `error` set (file, JSON
    // pointer and what was expected) on bad input. Clip files it names are content paths (see
    // Content::Root).
    static std::shared_ptr<const AnimatorController> Parse(const std::string& text,
                                                           const std::string& file,
                                                           std::string& error);
    // Loads a content path (e.g. "animation/guard.json") from the content folder once per run;
    // later calls share it.
    static std::shared_ptr<const AnimatorController> Load(const std::string& contentPath,
                                                          std::string& error);
    // Loads a clip file (e.g. "animation/clips/walk.json") the way a state naming it does, shared
    // with them; null and `error` set on bad input (the validator checks every clip so).
    static std::shared_ptr<const AnimationClip> LoadClip(const std::string& contentPath,
                                                         std::string& error);
};

}  // namespace engine
