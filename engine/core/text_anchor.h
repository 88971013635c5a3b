// Where text sits in its rectangle: shared by canvas texts and the renderer's text layout.
#pragma once

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// Declares TextAnchor's names in a class description (content files write them by name).
template <class Builder>
void DescribeTextAnchorNames(Builder& b) {
    b.template Enum<TextAnchor>({{"UpperLeft", TextAnchor::UpperLeft},
                                 {"UpperCenter", TextAnchor::UpperCenter},
                                 {"UpperRight", TextAnchor::UpperRight},
                                 {"MiddleLeft", TextAnchor::MiddleLeft},
                                 {"MiddleCenter", TextAnchor::MiddleCenter},
                                 {"MiddleRight", TextAnchor::MiddleRight},
                                 {"LowerLeft", TextAnchor::LowerLeft},
                                 {"LowerCenter", TextAnchor::LowerCenter},
                                 {"LowerRight", TextAnchor::LowerRight}});
}

}  // namespace engine
