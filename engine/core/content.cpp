// The content folder, JSON file reading with error positions, project settings and the scene
// resolver.
#include "engine/core/content.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/file_io.h"
#include "engine/core/class_description.h"
#include "engine/core/internal/content_internal.h"
#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/project_settings.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/internal/scene_manager_internal.h"

namespace engine {

using Json = nlohmann::json;

namespace {
// Resolves content paths against one root folder, parses the JSON found there, and turns
// project.json into live engine settings. The root and the parse cache are shared by all the
// functions here, and changing the root empties the cache. Project loading reads every section
// into a local settings object, collects errors along the way and publishes the result only if
// none were added. Scene loading goes through a resolver that stages a file first and hands back a
// builder, which moves the staged objects into the scene when it is run. File checks stage in the
// same way but destroy the result.
std::string& RootDir() {
    static std::string root = HUSHRUN_SOURCE_DIR "/content";
    return root;
}
// Keyed by content path as the caller wrote it, not by full path. Documents are shared and const,
// so a caller may keep one after the cache is emptied.
std::map<std::string, std::shared_ptr<const Json>>& ParseCache() {
    static std::map<std::string, std::shared_ptr<const Json>> cache;
    return cache;
}

}  // namespace

// Cached documents are keyed by paths relative to the root, so without the clear a lookup under
// the new folder could return a document from the old one.
void Content::SetRoot(const std::string& dir) {
    RootDir() = dir;
    ClearCache();
}
const std::string& Content::Root() {
    return RootDir();
}
// Returns an empty string for a path that PathError refuses. Callers that need the reason must ask
// PathError themselves.
std::string Content::FullPath(const std::string& contentPath) {
    if (!PathError(contentPath).empty()) return "";
    return RootDir() + "/" + contentPath;
}
// Returns an empty string when the path is acceptable, otherwise the full error text. Both slash
// kinds count as separators, whatever the platform. It looks at the text alone and does not touch
// the disk.
std::string Content::PathError(const std::string& contentPath) {
    if (!contentPath.empty() && (contentPath[0] == '/' || contentPath[0] == '\\'))
        return "content path '" + contentPath +
               "' is absolute; paths are relative to the content folder";
    size_t start = 0;
    while (start <= contentPath.size()) {
        size_t end = contentPath.find_first_of("/\\", start);
        if (end == std::string::npos) end = contentPath.size();
        // Compares a whole part, so "a..b" passes while "a/../b" is refused when start is 2 and
        // end is 4.
        if (contentPath.compare(start, end - start, "..") == 0)
            return "content path '" + contentPath +
                   "' has a '..' part; paths may not leave the content folder";
        start = end + 1;
    }
    return "";
}
// A refused path is reported as such, since calling it missing would send the reader looking for a
// file that could never be accepted.
std::string Content::MissingMessage(const std::string& contentPath, const std::string& what) {
    std::string refused = PathError(contentPath);
    if (!refused.empty()) return refused;
    return "dangling reference: there is no " + what + " '" + contentPath + "'";
}
// A refused path becomes an empty full path, which is no regular file, so the answer is false. The
// error_code overload turns disk errors into false instead of an exception.
bool Content::FileExists(const std::string& contentPath) {
    std::error_code ec;
    return std::filesystem::is_regular_file(FullPath(contentPath), ec);
}

// Collects the .json files below a folder, subfolders included, as paths relative to the root with
// forward slashes, so the results can be passed back to the other content functions. A missing
// folder gives an empty list.
std::vector<std::string> Content::ListFiles(const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    std::filesystem::path base(RootDir());
    std::filesystem::path dir = base / folder;
    if (!std::filesystem::is_directory(dir, ec)) return out;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        if (it->is_regular_file() && it->path().extension() == ".json")
            out.push_back(std::filesystem::relative(it->path(), base).generic_string());
    }
    // Directory iteration order is unspecified; sorting makes the result the same on each run and
    // platform.
    std::sort(out.begin(), out.end());
    return out;
}

void Content::ClearCache() {
    content_internal::ClearParseCache();
}

namespace content_internal {

// Returns null on failure, with the reason appended to errors. Failures are not cached, so a
// corrected file is read afresh on the next call. With cache false the cache is neither consulted
// nor filled.
std::shared_ptr<const Json> ParseFile(const std::string& path, std::vector<ContentError>& errors,
                                      bool cache) {
    if (cache)
        if (auto it = ParseCache().find(path); it != ParseCache().end()) return it->second;
    std::string text, readError;
    // Checked before reading, because FullPath would reduce a refused path to an empty string and
    // the reason would be lost.
    if (std::string refused = Content::PathError(path); !refused.empty()) {
        errors.push_back({path, "", refused});
        return nullptr;
    }
    if (!ReadWholeFile(Content::FullPath(path), text, readError)) {
        errors.push_back(
            {path, "",
             "cannot read the file (" + readError + "; looked in " + Content::Root() + ")"});
        return nullptr;
    }
    auto doc = std::make_shared<Json>();
    if (!ParseJsonText(text, path, *doc, errors)) return nullptr;
    // Stored only after a successful parse, so a cache hit is never a half-read document.
    if (cache) ParseCache()[path] = doc;
    return doc;
}

void ClearParseCache() {
    ParseCache().clear();
}

// Gives the file name without folder or last extension: "scenes/start.json" becomes "start", and
// "a.b.json" becomes "a.b". The dot is searched for after the folder is cut off, so a dot in a
// folder name has no effect.
std::string StemOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    auto dot = file.find_last_of('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

}  // namespace content_internal

// ---- project.json ----

namespace {

// Leaves out unused slots, so the spelling suggestions offer real names only.
std::vector<std::string> NamedLayers(const std::array<std::string, 32>& names) {
    std::vector<std::string> out;
    for (const std::string& n : names)
        if (!n.empty()) out.push_back(n);
    return out;
}

// Returns -1 when no layer has the name. An empty name is refused outright, since it would
// otherwise match the first unused slot.
int LayerByName(const std::array<std::string, 32>& names, const std::string& name) {
    for (int i = 0; i < 32; ++i)
        if (!name.empty() && names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

void UnknownKey(ReadContext& ctx, const DataValue& v, const std::string& key,
                const std::vector<std::string>& known, const std::string& where) {
    ctx.Error(v, "unknown key '" + key + "' in " + where + DidYouMean(key, known));
}

void ReadLayers(const DataValue& v, ProjectSettings& p, ReadContext& ctx) {
    if (!v.IsObject()) {
        ctx.ExpectError(v, "an object of layer numbers to names, e.g. { \"8\": \"Ground\" }");
        return;
    }
    // The section replaces the names that LoadProject filled in rather than merging with them.
    // This comes after the type check, so a value of the wrong type leaves them alone.
    p.layers = {};
    v.ForEachMember([&](const std::string& key, const DataValue& name) {
        char* end = nullptr;
        long index = std::strtol(key.c_str(), &end, 10);
        // strtol stops at the first character it can't use, so "8x" leaves end at 'x' and is
        // refused. Numbers too large for long saturate and fail the range test.
        if (key.empty() || *end != '\0' || index < 0 || index > 31) {
            ctx.Error(name, "layer key '" + key + "' is not a layer number from 0 to 31");
            return;
        }
        if (!name.IsString() || name.AsString().empty()) {
            ctx.ExpectError(name, "a layer name");
            return;
        }
        // Names must be unique because LayerByName returns the lowest match; a second layer with
        // the same name could never be reached from the collision matrix.
        int same = LayerByName(p.layers, name.AsString());
        if (same >= 0) {
            ctx.Error(name, "layer name '" + name.AsString() + "' is already layer " +
                                std::to_string(same));
            return;
        }
        p.layers[static_cast<size_t>(index)] = name.AsString();
    });
}

// Turns each row of layer names into a 32-bit mask, then checks that the rows agree. It looks
// names up in p.layers, so ReadLayers must have run before it.
void ReadCollisionMatrix(const DataValue& v, ProjectSettings& p, ReadContext& ctx) {
    if (!v.IsObject()) {
        ctx.ExpectError(v, "an object of layer names to the layers they collide with");
        return;
    }
    // Sets every bit first, so a layer without a row collides with all layers.
    p.collisionMatrix.fill(0xFFFFFFFFu);
    bool ok = true;
    std::array<bool, 32> hasRow{};
    v.ForEachMember([&](const std::string& key, const DataValue& row) {
        int layer = LayerByName(p.layers, key);
        if (layer < 0) {
            ctx.Error(row, "unknown layer '" + key + "'" + DidYouMean(key, NamedLayers(p.layers)));
            ok = false;
            return;
        }
        if (!row.IsArray()) {
            ctx.ExpectError(row, "a list of layer names");
            ok = false;
            return;
        }
        uint32_t bits = 0;
        for (size_t i = 0; i < row.Size(); ++i) {
            DataValue e = row.At(i);
            // An entry that is not text takes the same -1 path as an unknown name, so both get one
            // kind of error.
            int other = e.IsString() ? LayerByName(p.layers, e.AsString()) : -1;
            if (other < 0) {
                ctx.Error(e, "unknown layer " + e.Describe() +
                                 DidYouMean(e.AsString(), NamedLayers(p.layers)));
                ok = false;
                continue;
            }
            // Bit n stands for layer n: a row naming layers 0 and 8 yields 0x101.
            bits |= 1u << other;
        }
        p.collisionMatrix[static_cast<size_t>(layer)] = bits;
        hasRow[static_cast<size_t>(layer)] = true;
    });
    // With a row or name rejected, the masks are incomplete, and comparing them would report
    // disagreements that only follow from the first error.
    if (!ok) return;
    // Both rows of a pair must agree; a layer without a row collides with everything.
    for (int a = 0; a < 32; ++a)
        for (int b = a + 1; b < 32; ++b) {
            // Rows refer to layers by name, so an unnamed layer can't be listed. Its mask still
            // has every bit set and would seem to disagree with any row that leaves it out.
            if (p.layers[static_cast<size_t>(a)].empty() ||
                p.layers[static_cast<size_t>(b)].empty())
                continue;
            bool ab = p.LayersCollide(a, b), ba = p.LayersCollide(b, a);
            if (ab == ba) continue;
            // If layer 8 lists layer 9 but the row of 9 omits 8, then ab is true, listing is 8 and
            // missing is 9.
            int listing = ab ? a : b, missing = ab ? b : a;
            const std::string& nl = p.layers[static_cast<size_t>(listing)];
            const std::string& nm = p.layers[static_cast<size_t>(missing)];
            DataValue at = v.Member(hasRow[static_cast<size_t>(missing)] ? nm : nl);
            ctx.Error(at, "layers '" + nl + "' and '" + nm + "' disagree: '" + nl +
                              "' collides with '" + nm + "' but not the other way round");
        }
}

bool Within(float v, float lo, float hi) {
    return v >= lo && v <= hi;  // false for NaN
}

// App settings the game reads in a fixed form: checked here, so the validator names a bad one
// instead of the game misbehaving on it later.
void CheckAppSetting(const std::string& key, const std::string& value, const DataValue& at,
                     ReadContext& ctx) {
    if (key == "sdkInitDelay") {
        char* end = nullptr;
        const double seconds = std::strtod(value.c_str(), &end);
        // The empty test is needed because strtod on empty text also stops at the terminator and
        // yields 0. Writing the range as a negated test also rejects "nan", which strtod accepts.
        if (value.empty() || *end != '\0' || !(seconds >= 0 && seconds <= 60))
            ctx.ExpectError(at, "a delay in seconds from 0 to 60, as text (e.g. \"0.5\")");
    } else if (key == "cipherKey" || key == "cipherIV") {
        // The size is in bytes, not characters, so a letter outside ASCII counts more than once in
        // UTF-8.
        if (value.size() != 8)
            ctx.ExpectError(
                at, "exactly 8 bytes of text (it has " + std::to_string(value.size()) + ")");
    }
}

// Bad entries are reported and skipped, so one pass names every problem in the list. Order is kept
// for the entries that pass.
void ReadBuildList(const DataValue& v, std::vector<SceneEntry>& out, ReadContext& ctx) {
    if (!v.IsArray()) {
        ctx.ExpectError(v, "a list of scene paths");
        return;
    }
    for (size_t i = 0; i < v.Size(); ++i) {
        DataValue e = v.At(i);
        if (!e.IsString() || !e.AsString().ends_with(".json")) {
            ctx.ExpectError(e, "a scene path such as \"scenes/start.json\"");
            continue;
        }
        if (!Content::FileExists(e.AsString())) {
            // FileExists is false both for a missing file and for a refused path; asking PathError
            // again tells the two apart.
            std::string refused = Content::PathError(e.AsString());
            ctx.Error(e,
                      refused.empty() ? "there is no scene file '" + e.AsString() + "'" : refused);
            continue;
        }
        // The scene's name comes from its file name: "scenes/start.json" is entered as "start"
        // along with its path.
        out.push_back({content_internal::StemOf(e.AsString()), e.AsString()});
    }
}

// Values are written into p before their range is checked, so an out-of-range one stays there.
// That is harmless only because LoadProject discards p when an error was added.
void ReadPhysics(const DataValue& v, ProjectSettings& p, ReadContext& ctx) {
    if (!v.IsObject()) {
        ctx.ExpectError(v, "an object of physics settings");
        return;
    }
    v.ForEachMember([&](const std::string& key, const DataValue& e) {
        if (key == "fixedDeltaTime") {
            // Below a tenth of a millisecond a frame would run thousands of fixed steps or more.
            if (ctx.Read(e, p.fixedDeltaTime) &&
                !(p.fixedDeltaTime >= 0.0001f && p.fixedDeltaTime <= 1.0f))
                ctx.ExpectError(e, "a time step from 0.0001 to 1 seconds");
        } else if (key == "gravity") {
            if (ctx.Read(e, p.gravity) &&
                !(Within(p.gravity.x, -1e4f, 1e4f) && Within(p.gravity.y, -1e4f, 1e4f) &&
                  Within(p.gravity.z, -1e4f, 1e4f)))
                ctx.ExpectError(e, "a gravity with each part from -10000 to 10000");
        } else if (key == "gravity2D") {
            if (ctx.Read(e, p.gravity2D) &&
                !(Within(p.gravity2D.x, -1e4f, 1e4f) && Within(p.gravity2D.y, -1e4f, 1e4f)))
                ctx.ExpectError(e, "a gravity with each part from -10000 to 10000");
        } else if (key == "queriesHitTriggers") {
            ctx.Read(e, p.queriesHitTriggers);
        } else if (key == "defaultMaxAngularVelocity") {
            if (ctx.Read(e, p.defaultMaxAngularVelocity) &&
                !Within(p.defaultMaxAngularVelocity, 0.0f, 1e6f))
                ctx.ExpectError(e, "an angular velocity from 0 to 1000000 radians per second");
        } else {
            UnknownKey(ctx, e, key,
                       {"fixedDeltaTime", "gravity", "gravity2D", "queriesHitTriggers",
                        "defaultMaxAngularVelocity"},
                       "physics");
        }
    });
}

}  // namespace

// Applies all of the file or none of it: on any error the current settings, layer names, build
// list and time step stay as they were.
bool Content::LoadProject(std::vector<ContentError>& errors, const std::string& path) {
    // The caller's list may already hold errors, so success is judged by growth and not by
    // emptiness: two before and two after still passes.
    size_t before = errors.size();
    // Bypasses the cache, so each call sees the file as it is on disk now.
    auto doc = content_internal::ParseFile(path, errors, false);
    if (!doc) return false;
    ReadContext ctx(errors);
    static const std::string emptyPointer;
    DataValue root = DataValue::Root(doc.get(), &path, &emptyPointer);
    if (!root.IsObject()) {
        ctx.ExpectError(root, "an object of project settings");
        return false;
    }
    ProjectSettings p;
    // Starts from the layer names now in force, so a file without a "layers" section keeps them.
    // Other absent settings fall back to the defaults of a new ProjectSettings, not to the values
    // of the previous load.
    for (int i = 0; i < 32; ++i) p.layers[static_cast<size_t>(i)] = LayerMask::LayerToName(i);
    // Layers first: the collision matrix names them.
    if (DataValue layers = root.Member("layers"); layers.IsPresent()) ReadLayers(layers, p, ctx);
    std::vector<SceneEntry> buildList;
    root.ForEachMember([&](const std::string& key, const DataValue& v) {
        // Already read above; without this return it would reach the last branch and be reported
        // as an unknown key.
        if (key == "layers") return;
        if (key == "collisionMatrix") {
            ReadCollisionMatrix(v, p, ctx);
        } else if (key == "scenes") {
            ReadBuildList(v, buildList, ctx);
        } else if (key == "physics") {
            ReadPhysics(v, p, ctx);
        } else if (key == "canvas") {
            if (!v.IsObject()) {
                ctx.ExpectError(v, "an object of canvas settings");
                return;
            }
            v.ForEachMember([&](const std::string& k, const DataValue& e) {
                if (k == "referenceResolution") {
                    if (ctx.Read(e, p.referenceResolution) &&
                        !(Within(p.referenceResolution.x, 1, 100000) &&
                          Within(p.referenceResolution.y, 1, 100000)))
                        ctx.ExpectError(e, "a width and height from 1 to 100000 pixels");
                } else
                    UnknownKey(ctx, e, k, {"referenceResolution"}, "canvas");
            });
        } else if (key == "app") {
            if (!v.IsObject()) {
                ctx.ExpectError(v, "an object of app settings (text values)");
                return;
            }
            v.ForEachMember([&](const std::string& k, const DataValue& e) {
                std::string s;
                if (!ctx.Read(e, s)) return;
                // A bad value is only reported here and still stored on the next line; the error
                // count stops it from being published.
                CheckAppSetting(k, s, e, ctx);
                p.app[k] = s;
            });
        } else {
            UnknownKey(ctx, v, key,
                       {"layers", "collisionMatrix", "scenes", "physics", "canvas", "app"},
                       "project settings");
        }
    });
    // Everything above worked on locals. The steps below change shared state, so no error may be
    // added after this point.
    if (errors.size() > before) return false;
    ProjectSettings::Current() = p;
    LayerMask::SetLayerNames(p.layers);
    // A file without "scenes" installs an empty build list, replacing any earlier one.
    SceneManager::SetBuildList(std::move(buildList));
    Time::fixedDeltaTime = p.fixedDeltaTime;
    // Comes last, so that code reacting to the change finds the settings, layers, build list and
    // time step already updated.
    Engine::SettingsChanged();
    return true;
}

// Registers how a scene path becomes a builder. On failure the resolver sets error and returns an
// empty builder; on success all reading is already done and the builder only has to move objects
// into the scene.
void Content::InstallSceneResolver() {
    SceneManager::SetSceneResolver(
        [](const std::string& path, std::string& error) -> SceneManager::SceneBuilder {
            if (!FileExists(path)) {
                error = "there is no scene file '" + path + "' in " + Root();
                return {};
            }
            std::vector<ContentError> errors;
            // Held by shared_ptr because the returned lambda outlives this call and needs the
            // staged objects when it runs.
            auto staged = std::make_shared<content_internal::Staged>();
            if (!content_internal::StageFile(path, false, *staged, errors)) {
                // The error string has room for the count and the first error only, so the full
                // set goes to the log.
                for (const ContentError& e : errors) Log::Error("Content", e.ToString());
                error = std::to_string(errors.size()) + " content error(s), the first: " +
                        (errors.empty() ? std::string("?") : errors.front().ToString());
                return {};
            }
            return [staged](Scene scene) {
                SceneManagerInternal::AdoptTemplates(staged->roots, staged->created, scene);
            };
        });
}

// Installs the resolver even when the settings fail to load, so scenes can still be resolved. The
// result reports on the settings alone.
bool Content::Initialize(std::vector<ContentError>& errors) {
    bool ok = LoadProject(errors);
    InstallSceneResolver();
    return ok;
}

// Passes an empty function, which the other overload tests for and skips.
bool Content::CheckFile(const std::string& path, std::vector<ContentError>& errors) {
    return CheckFile(path, errors, {});
}

// Stages the file as a trial load and then discards it. The inspect callback runs only when
// staging succeeded, and its pointers must not be kept, since the objects are destroyed right
// after it returns.
bool Content::CheckFile(const std::string& path, std::vector<ContentError>& errors,
                        const std::function<void(const std::vector<GameObject*>&)>& inspect) {
    content_internal::Staged staged;
    // The "prefabs/" prefix alone decides how the file is staged; the scene resolver passes false
    // here.
    bool ok = content_internal::StageFile(path, path.starts_with("prefabs/"), staged, errors);
    if (ok && inspect) inspect(staged.created);
    // Runs after a failed staging too, so objects created before the error are not left behind.
    content_internal::DestroyStaged(staged);
    return ok;
}

}  // namespace engine
