// The validator's controls and camera rules: each authoring mistake gives one error naming the
// object, and a sound setup gives none.
#include "game/player/controls_content_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "game/player/camera_controller2.h"
#include "game/player/character.h"
#include "game/player/obstruction_scanner.h"
#include "game/player/player_controls2.h"
#include "game/player/see_through_object.h"
#include "kitbag/variables/float_variable.h"
#include "kitbag/variables/vector2_variable.h"
#include "support/engine_fixture.h"

namespace {

using engine::GameObject;
using game::ControlsContentCheck;
using Mode = kitbag::VariableReference::UseMode;

// Runs the scene check over a level built in code and compares the messages it gives. Build wires
// a setup without mistakes, a table row spoils one thing in it, and Errors passes the scene's
// objects to the check and returns the texts. The order matters: the engine is reset and the level
// rebuilt for each row, so mistakes do not add up. The variables outlive those resets because the
// fixture owns them, while the object pointers are set anew by Build.
class ControlsContentCheckTest : public testing_support::EngineTest {
public:  // the table's lambdas break the level through a reference to the fixture
    // A sound level: runner, controls and camera on the same variables, a wall and a scanner.
    void Build() {
        engine::SceneManager::CreateScene("check");
        GameObject* runner = GameObject::Create("Runner");
        character = runner->AddComponent<game::Character>();
        character->inputMovement.useMode = Mode::useVariable;
        // The runner's two variables are the reference: the controls and the camera rig have to
        // point at the same objects, not merely at variables with equal values.
        character->inputMovement.variable = stick.get();
        character->speedK.useMode = Mode::useVariable;
        character->speedK.variable = speed.get();
        controls = GameObject::Create("Controls")->AddComponent<game::PlayerControls2>();
        controls->stick = stick.get();
        controls->slowF.useMode = Mode::useVariable;
        controls->slowF.variable = speed.get();
        GameObject* rigObject = GameObject::Create("Rig");
        rig = rigObject->AddComponent<game::CameraController2>();
        rig->target = runner->transform();
        rig->speedK.useMode = Mode::useVariable;
        rig->speedK.variable = speed.get();
        GameObject* cam = GameObject::Create("Camera");
        // The scanner sits on the child and the controller on its parent, which is why their
        // errors name 'Camera' and 'Rig' respectively.
        cam->transform()->SetParent(rigObject->transform());
        cam->AddComponent<engine::Camera>();
        scanner = cam->AddComponent<game::ObstructionScanner>();
        // Any mask other than zero would do for a sound level, since the rule is about an empty
        // one.
        scanner->obstructionMask.value = 1 << 17;
        wallObject = GameObject::Create("TallWall");
        wallObject->AddComponent<engine::BoxCollider>();
        wall = wallObject->AddComponent<game::SeeThroughObject>();
        // The first pass finds shownObj null and fills it with "Shown"; the second finds it set
        // and fills hiddenObj with "SeeThrough". This relies on a new component starting with
        // shownObj null.
        for (const char* name : {"Shown", "SeeThrough"}) {
            GameObject* v = GameObject::Create(name);
            v->transform()->SetParent(wallObject->transform());
            (wall->shownObj ? wall->hiddenObj : wall->shownObj) = v;
        }
    }
    // Goes through the transforms to reach the game objects, as each object has one. Only the
    // message texts are kept, in the order the check reported them.
    std::vector<std::string> Errors() {
        std::vector<GameObject*> objects;
        for (engine::Transform* t : engine::FindObjectsOfType<engine::Transform>())
            objects.push_back(t->gameObject());
        std::vector<engine::ContentError> errors;
        ControlsContentCheck::CheckScene("scenes/x.json", objects, errors);
        std::vector<std::string> out;
        for (const auto& e : errors) out.push_back(e.message);
        return out;
    }

    // The "other" variables are valid but used nowhere in Build, so a row that points a component
    // at one breaks only the sharing.
    std::unique_ptr<kitbag::Vector2Variable> stick = std::make_unique<kitbag::Vector2Variable>(),
                                             otherStick =
                                                 std::make_unique<kitbag::Vector2Variable>();
    std::unique_ptr<kitbag::FloatVariable> speed = std::make_unique<kitbag::FloatVariable>(),
                                           otherSpeed = std::make_unique<kitbag::FloatVariable>();
    game::Character* character = nullptr;
    game::PlayerControls2* controls = nullptr;
    game::CameraController2* rig = nullptr;
    game::ObstructionScanner* scanner = nullptr;
    GameObject* wallObject = nullptr;
    game::SeeThroughObject* wall = nullptr;
};

TEST_F(ControlsContentCheckTest, EachMistakeGivesOneErrorNamingTheObject) {
    struct Case {
        const char* what;
        std::function<void(ControlsContentCheckTest&)> breakIt;
        // Null marks the row that must give no error; otherwise this is the beginning of the
        // expected message, not all of it.
        const char* message;
    } cases[] = {
        {"sound", [](auto&) {}, nullptr},
        {"wall without collider",
         [](auto& t) {
             // Removed immediately, so the collider is already gone when Errors runs. The template
             // keyword is needed because t has a deduced type, and without it the < would be read
             // as less-than.
             engine::DestroyImmediate(t.wallObject->template GetComponent<engine::BoxCollider>());
         },
         "SeeThroughObject on 'TallWall' has no collider on its own object"},
        {"one version", [](auto& t) { t.wall->hiddenObj = nullptr; },
         "SeeThroughObject on 'TallWall' needs both shownObj and hiddenObj"},
        {"same version twice", [](auto& t) { t.wall->hiddenObj = t.wall->shownObj; },
         "SeeThroughObject on 'TallWall': shownObj and hiddenObj are the same object"},
        {"itself as a version", [](auto& t) { t.wall->shownObj = t.wallObject; },
         "SeeThroughObject on 'TallWall': a version is the object itself"},
        {"scanner without mask", [](auto& t) { t.scanner->obstructionMask.value = 0; },
         "ObstructionScanner on 'Camera' has an empty obstructionMask"},
        {"controls on another stick", [](auto& t) { t.controls->stick = t.otherStick.get(); },
         "PlayerControls2 on 'Controls': stick is not the variable"},
        {"controls on another speed",
         [](auto& t) { t.controls->slowF.variable = t.otherSpeed.get(); },
         "PlayerControls2 on 'Controls': slowF is not the variable"},
        {"camera on another speed", [](auto& t) { t.rig->speedK.useMode = Mode::useConstant; },
         "CameraController2 on 'Rig': speedK is not the character's speed factor"},
        {"camera without target", [](auto& t) { t.rig->target = nullptr; },
         "CameraController2 on 'Rig' has no target to follow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts from an empty engine, so a spoiled object from the row before cannot add an error
        // of its own.
        engine::Engine::Reset();
        Build();
        c.breakIt(*this);
        const std::vector<std::string> errors = Errors();
        if (!c.message) {
            // The streamed text is evaluated only when the expectation fails, so front() is not
            // called on an empty list.
            EXPECT_TRUE(errors.empty()) << errors.front();
            continue;
        }
        // Stops the whole test on a wrong count, because the next line reads errors[0]; the rows
        // after it are then not run.
        ASSERT_EQ(errors.size(), 1u);
        // Searching backwards from position 0 can match only at the start, so the result is 0 when
        // the error begins with the message and npos otherwise.
        EXPECT_EQ(errors[0].rfind(c.message, 0), 0u) << errors[0];
    }
}

}  // namespace
