// The clip field kind of audio sources. In content a clip is:
//   "audio/step.wav"                  a WAV file by content path, read once and shared while
//                                     anything holds it
//   { "waveform": "Square", "frequency": 660, "duration": 0.1, "amplitude": 0.4,
//     "envelope": { "attack": 0.005, "decay": 0, "sustain": 1, "release": 0.01 },
//     "sampleRate": 44100, "seed": 1 }  a generated tone (every member optional)
//   null                              no clip
// Clips made in code are written as null.
#pragma once

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/class_description.h"

namespace engine {

template <>
struct FieldCodec<AudioClipPtr> {
    static std::string Expected();
    static bool Read(const DataValue& in, AudioClipPtr& out, ReadContext& ctx);
    static void Write(const AudioClipPtr& v, DataOut out, WriteContext& ctx);
};

}  // namespace engine
