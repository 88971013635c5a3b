// Registration of the classes the content tests describe.
#include "content_fixture.h"

namespace content_test {

// Ties the names used in the tests' JSON to C++ members: the names of enum values and flags, the
// fields, and the methods that persistent calls may target. The tests' files and expected messages
// spell these names out, so renaming one here breaks them. The registrations below cover the
// asset, behaviour and transform classes, and a lookup by name lets tests reach objects in the
// loaded scenes.
void Kinds::Describe(engine::ClassBuilder<Kinds>& b) {
    b.Enum<Mood>({{"Calm", Mood::Calm}, {"Alert", Mood::Alert}, {"Angry", Mood::Angry}});
    b.Flags<Sense>({{"None", Sense::None},
                    {"Sight", Sense::Sight},
                    {"Hearing", Sense::Hearing},
                    {"Smell", Sense::Smell}});
    b.Field("count", &Kinds::count).Field("capacity", &Kinds::capacity);
    b.Field("speed", &Kinds::speed).Field("precise", &Kinds::precise);
    b.Field("flag", &Kinds::flag).Field("label", &Kinds::label);
    b.Field("mood", &Kinds::mood).Field("senses", &Kinds::senses);
    b.Field("v2", &Kinds::v2).Field("v3", &Kinds::v3).Field("v4", &Kinds::v4);
    b.Field("turn", &Kinds::turn).Field("tint", &Kinds::tint).Field("mask", &Kinds::mask);
    b.Field("area", &Kinds::area).Field("curve", &Kinds::curve);
    b.Field("weights", &Kinds::weights).Field("points", &Kinds::points);
    b.Field("stats", &Kinds::stats).Field("waves", &Kinds::waves);
    b.Field("other", &Kinds::other).Field("otherTransform", &Kinds::otherTransform);
    b.Field("buddy", &Kinds::buddy).Field("counter", &Kinds::counter);
    b.Field("squad", &Kinds::squad).Field("onClick", &Kinds::onClick);
    b.Field("threshold", &Kinds::threshold);
    b.Method("Ping", &Kinds::Ping).Method("Add", &Kinds::Add);
}

HUSHRUN_REGISTER_TYPE(Counter)
HUSHRUN_REGISTER_TYPE(Kinds)
HUSHRUN_REGISTER_TYPE(Linker)
HUSHRUN_REGISTER_TYPE(PanelTransform)

engine::GameObject* FindAnywhere(const std::string& name) {
    // Scenes and roots are searched in order and the first match wins, so duplicate names give the
    // earliest one. Going through transforms, with inactive ones included, reaches each child
    // object; null means no object has the name.
    for (engine::SceneData* s : engine::SceneManager::LoadedScenes())
        for (engine::GameObject* root : s->roots) {
            if (root->name == name) return root;
            for (engine::Transform* t : root->GetComponentsInChildren<engine::Transform>(true))
                if (t->gameObject()->name == name) return t->gameObject();
        }
    return nullptr;
}

}  // namespace content_test
