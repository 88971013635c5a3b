// Reading and writing audio clips in content files: WAV files by path and generated tones.
#include "engine/audio/audio_fields.h"

#include <unordered_map>

#include "engine/core/content.h"

namespace engine {

namespace {

// Where a clip read from content came from, so it can be written back.
struct ClipSource {
    // Weak, so that this record does not keep an otherwise unused clip in memory.
    std::weak_ptr<const AudioClip> clip;
    std::string path;  // empty for a tone
    AudioClip::Tone tone;
};

// Keyed by address, which a new clip can reuse once an old one is freed, so Write also checks the
// weak pointer before trusting an entry.
std::unordered_map<const AudioClip*, ClipSource>& Sources() {
    static std::unordered_map<const AudioClip*, ClipSource> sources;
    return sources;
}

// Content naming the same file shares one clip for as long as something holds it; an expired entry
// is replaced by the next load.
std::unordered_map<std::string, std::weak_ptr<const AudioClip>>& WavCache() {
    static std::unordered_map<std::string, std::weak_ptr<const AudioClip>> cache;
    return cache;
}

void Remember(const AudioClipPtr& clip, std::string path, const AudioClip::Tone& tone) {
    auto& sources = Sources();
    // Swept whenever a clip is added, so entries of freed clips do not pile up.
    std::erase_if(sources, [](const auto& e) { return e.second.clip.expired(); });
    sources[clip.get()] = {clip, std::move(path), tone};
}

}  // namespace

void AudioClip::Envelope::Describe(ClassBuilder<Envelope>& b) {
    b.Field("attack", &Envelope::attack).Field("decay", &Envelope::decay);
    b.Field("sustain", &Envelope::sustain).Field("release", &Envelope::release);
}

void AudioClip::Tone::Describe(ClassBuilder<Tone>& b) {
    b.Enum<Waveform>(
        {{"Sine", Waveform::Sine}, {"Square", Waveform::Square}, {"Noise", Waveform::Noise}});
    b.Field("waveform", &Tone::waveform).Field("frequency", &Tone::frequency);
    b.Field("duration", &Tone::duration).Field("amplitude", &Tone::amplitude);
    b.Field("envelope", &Tone::envelope).Field("sampleRate", &Tone::sampleRate);
    b.Field("seed", &Tone::seed);
}

std::string FieldCodec<AudioClipPtr>::Expected() {
    return "a clip: a WAV file path (\"audio/x.wav\"), a tone { \"waveform\": ..., "
           "\"frequency\": ..., \"duration\": ... } or null";
}

// Assigns out only once a clip is ready, so a failed read leaves its former value. Null counts as
// success and empties it.
bool FieldCodec<AudioClipPtr>::Read(const DataValue& in, AudioClipPtr& out, ReadContext& ctx) {
    if (in.IsNull()) {
        out.reset();
        return true;
    }
    if (in.IsString()) {
        const std::string& path = in.AsString();
        // Keyed by the file itself, so another content folder never gets this folder's clip.
        const std::string file = Content::FullPath(path);
        // An entry may outlive its clip, so lock decides: a live clip is shared, and an expired
        // one falls through to a fresh load.
        if (auto it = WavCache().find(file); it != WavCache().end())
            if (auto clip = it->second.lock()) {
                out = std::move(clip);
                return true;
            }
        if (!path.ends_with(".wav")) {
            ctx.ExpectError(in, Expected());
            return false;
        }
        if (!Content::FileExists(path)) {
            ctx.Error(in, Content::MissingMessage(path, "file"));
            return false;
        }
        std::string error;
        AudioClipPtr clip = AudioClip::LoadWav(file, error);
        if (!clip) {
            ctx.Error(in, "cannot read the clip: " + error);
            return false;
        }
        WavCache()[file] = clip;
        // Keeps the path as the content gave it, not the full path used as the cache key, so Write
        // puts back the same text.
        Remember(clip, path, {});
        out = std::move(clip);
        return true;
    }
    if (!in.IsObject()) {
        ctx.ExpectError(in, Expected());
        return false;
    }
    AudioClip::Tone tone;
    if (!ctx.Read(in, tone)) return false;
    // Checked before CreateTone, which would only log the problem, so that the error is tied to
    // the content value.
    if (tone.duration < 0 || tone.sampleRate <= 0) {
        ctx.Error(in, "a tone needs a duration from 0 and a sample rate above 0");
        return false;
    }
    AudioClipPtr clip = AudioClip::CreateTone("tone", tone);
    if (!clip) {
        ctx.Error(in, "could not make the tone");
        return false;
    }
    // Tones are not cached: two equal descriptions make two clips, each remembered with its own
    // settings.
    Remember(clip, "", tone);
    out = std::move(clip);
    return true;
}

void FieldCodec<AudioClipPtr>::Write(const AudioClipPtr& v, DataOut out, WriteContext& ctx) {
    auto it = v ? Sources().find(v.get()) : Sources().end();
    // A clip built directly in code was never remembered and is written as null. Comparing the
    // locked pointer rejects an old entry whose address now belongs to a different clip.
    if (it == Sources().end() || it->second.clip.lock() != v) {
        out.SetNull();
        return;
    }
    if (!it->second.path.empty())
        out.SetString(it->second.path);
    else
        FieldCodec<AudioClip::Tone>::Write(it->second.tone, out, ctx);
}

}  // namespace engine
