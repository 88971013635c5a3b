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

#include "engine/core/class_description.h"
#include "engine/core/content_internal.h"
#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/project_settings.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"

namespace engine {

using Json = nlohmann::json;

namespace {
std::string& RootDir() {
    static std::string root = HUSHRUN_SOURCE_DIR "/content";
    return root;
}
std::map<std::string, std::shared_ptr<const Json>>& ParseCache() {
    static std::map<std::string, std::shared_ptr<const Json>> cache;
    return cache;
}

// Reads a document without building it, only to learn the byte at which it goes wrong.
struct ErrorFinder : nlohmann::json_sax<Json> {
    size_t byte = 0;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string&, const Json::exception&) override {
        byte = position;
        return false;
    }
};
size_t ErrorByte(const std::string& text) {
    ErrorFinder finder;
    Json::sax_parse(text, &finder);
    return finder.byte;
}

// Line and column (1-based) of a byte offset.
void LineColumn(const std::string& text, size_t offset, size_t& line, size_t& column) {
    line = 1;
    column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
}
}  // namespace

void Content::SetRoot(const std::string& dir) {
    RootDir() = dir;
    ClearCache();
}
const std::string& Content::Root() {
    return RootDir();
}
std::string Content::FullPath(const std::string& contentPath) {
    return RootDir() + "/" + contentPath;
}
bool Content::FileExists(const std::string& contentPath) {
    std::error_code ec;
    return std::filesystem::is_regular_file(FullPath(contentPath), ec);
}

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
    std::sort(out.begin(), out.end());
    return out;
}

void Content::ClearCache() {
    content_internal::ClearParseCache();
}

namespace content_internal {

std::shared_ptr<const Json> ParseFile(const std::string& path, std::vector<ContentError>& errors,
                                      bool cache) {
    if (cache)
        if (auto it = ParseCache().find(path); it != ParseCache().end()) return it->second;
    std::ifstream in(Content::FullPath(path), std::ios::binary);
    if (!in) {
        errors.push_back({path, "", "cannot read the file (looked in " + Content::Root() + ")"});
        return nullptr;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    auto doc = std::make_shared<Json>();
    size_t byte = 0;
    std::string reason;
    try {
        *doc = Json::parse(text);
    } catch (const Json::parse_error& e) {
        byte = e.byte;
        std::string what = e.what();
        // nlohmann's text starts with its own "[json.exception.parse_error.101] parse error at
        // line L, column C: "; keep the reason only.
        auto colon = what.find(": ", what.find("parse error"));
        reason = colon == std::string::npos ? what : what.substr(colon + 2);
    } catch (const Json::exception& e) {
        // A number beyond a double ("1e999"): its exception has no position, a SAX pass does.
        byte = ErrorByte(text);
        std::string what = e.what();
        auto bracket = what.find("] ");
        reason = bracket == std::string::npos ? what : what.substr(bracket + 2);
    }
    if (!reason.empty()) {
        size_t line = 0, column = 0;
        LineColumn(text, byte > 0 ? byte - 1 : 0, line, column);
        errors.push_back({path,
                          "line " + std::to_string(line) + ", column " + std::to_string(column),
                          "malformed JSON: " + reason});
        return nullptr;
    }
    if (cache) ParseCache()[path] = doc;
    return doc;
}

void ClearParseCache() {
    ParseCache().clear();
}

std::string StemOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    auto dot = file.find_last_of('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

}  // namespace content_internal

// ---- project.json ----

namespace {

std::vector<std::string> NamedLayers(const std::array<std::string, 32>& names) {
    std::vector<std::string> out;
    for (const std::string& n : names)
        if (!n.empty()) out.push_back(n);
    return out;
}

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
    p.layers = {};
    v.ForEachMember([&](const std::string& key, const DataValue& name) {
        char* end = nullptr;
        long index = std::strtol(key.c_str(), &end, 10);
        if (key.empty() || *end != '\0' || index < 0 || index > 31) {
            ctx.Error(name, "layer key '" + key + "' is not a layer number from 0 to 31");
            return;
        }
        if (!name.IsString() || name.AsString().empty()) {
            ctx.ExpectError(name, "a layer name");
            return;
        }
        int same = LayerByName(p.layers, name.AsString());
        if (same >= 0) {
            ctx.Error(name, "layer name '" + name.AsString() + "' is already layer " +
                                std::to_string(same));
            return;
        }
        p.layers[static_cast<size_t>(index)] = name.AsString();
    });
}

void ReadCollisionMatrix(const DataValue& v, ProjectSettings& p, ReadContext& ctx) {
    if (!v.IsObject()) {
        ctx.ExpectError(v, "an object of layer names to the layers they collide with");
        return;
    }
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
            int other = e.IsString() ? LayerByName(p.layers, e.AsString()) : -1;
            if (other < 0) {
                ctx.Error(e, "unknown layer " + e.Describe() +
                                 DidYouMean(e.AsString(), NamedLayers(p.layers)));
                ok = false;
                continue;
            }
            bits |= 1u << other;
        }
        p.collisionMatrix[static_cast<size_t>(layer)] = bits;
        hasRow[static_cast<size_t>(layer)] = true;
    });
    if (!ok) return;
    // Both rows of a pair must agree; a layer without a row collides with everything.
    for (int a = 0; a < 32; ++a)
        for (int b = a + 1; b < 32; ++b) {
            if (p.layers[static_cast<size_t>(a)].empty() ||
                p.layers[static_cast<size_t>(b)].empty())
                continue;
            bool ab = p.LayersCollide(a, b), ba = p.LayersCollide(b, a);
            if (ab == ba) continue;
            int listing = ab ? a : b, missing = ab ? b : a;
            const std::string& nl = p.layers[static_cast<size_t>(listing)];
            const std::string& nm = p.layers[static_cast<size_t>(missing)];
            DataValue at = v.Member(hasRow[static_cast<size_t>(missing)] ? nm : nl);
            ctx.Error(at, "layers '" + nl + "' and '" + nm + "' disagree: '" + nl +
                              "' collides with '" + nm + "' but not the other way round");
        }
}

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
            ctx.Error(e, "there is no scene file '" + e.AsString() + "'");
            continue;
        }
        out.push_back({content_internal::StemOf(e.AsString()), e.AsString()});
    }
}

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
            ctx.Read(e, p.gravity);
        } else if (key == "gravity2D") {
            ctx.Read(e, p.gravity2D);
        } else if (key == "queriesHitTriggers") {
            ctx.Read(e, p.queriesHitTriggers);
        } else if (key == "defaultMaxAngularVelocity") {
            ctx.Read(e, p.defaultMaxAngularVelocity);
        } else {
            UnknownKey(ctx, e, key,
                       {"fixedDeltaTime", "gravity", "gravity2D", "queriesHitTriggers",
                        "defaultMaxAngularVelocity"},
                       "physics");
        }
    });
}

}  // namespace

bool Content::LoadProject(std::vector<ContentError>& errors, const std::string& path) {
    size_t before = errors.size();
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
    for (int i = 0; i < 32; ++i) p.layers[static_cast<size_t>(i)] = LayerMask::LayerToName(i);
    // Layers first: the collision matrix names them.
    if (DataValue layers = root.Member("layers"); layers.IsPresent()) ReadLayers(layers, p, ctx);
    std::vector<SceneEntry> buildList;
    root.ForEachMember([&](const std::string& key, const DataValue& v) {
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
                if (k == "referenceResolution")
                    ctx.Read(e, p.referenceResolution);
                else
                    UnknownKey(ctx, e, k, {"referenceResolution"}, "canvas");
            });
        } else if (key == "app") {
            if (!v.IsObject()) {
                ctx.ExpectError(v, "an object of app settings (text values)");
                return;
            }
            v.ForEachMember([&](const std::string& k, const DataValue& e) {
                std::string s;
                if (ctx.Read(e, s)) p.app[k] = s;
            });
        } else {
            UnknownKey(ctx, v, key,
                       {"layers", "collisionMatrix", "scenes", "physics", "canvas", "app"},
                       "project settings");
        }
    });
    if (errors.size() > before) return false;
    ProjectSettings::Current() = p;
    LayerMask::SetLayerNames(p.layers);
    SceneManager::SetBuildList(std::move(buildList));
    Time::fixedDeltaTime = p.fixedDeltaTime;
    Engine::SettingsChanged();
    return true;
}

void Content::InstallSceneResolver() {
    SceneManager::SetSceneResolver(
        [](const std::string& path, std::string& error) -> SceneManager::SceneBuilder {
            if (!FileExists(path)) {
                error = "there is no scene file '" + path + "' in " + Root();
                return {};
            }
            std::vector<ContentError> errors;
            auto staged = std::make_shared<content_internal::Staged>();
            if (!content_internal::StageFile(path, false, *staged, errors)) {
                for (const ContentError& e : errors) Log::Error("Content", e.ToString());
                error = std::to_string(errors.size()) + " content error(s), the first: " +
                        (errors.empty() ? std::string("?") : errors.front().ToString());
                return {};
            }
            return [staged](Scene scene) {
                SceneManager::AdoptTemplates(staged->roots, staged->created, scene);
            };
        });
}

bool Content::Initialize(std::vector<ContentError>& errors) {
    bool ok = LoadProject(errors);
    InstallSceneResolver();
    return ok;
}

bool Content::CheckFile(const std::string& path, std::vector<ContentError>& errors) {
    content_internal::Staged staged;
    bool ok = content_internal::StageFile(path, path.starts_with("prefabs/"), staged, errors);
    content_internal::DestroyStaged(staged);
    return ok;
}

}  // namespace engine
