// Sprites: images authored as data in content/sprites/*.json (shapes and glyphs), rasterised on
// the CPU with anti-aliasing into one shared atlas when first asked for.
//
// A sprite file:
//   { "size": [64, 64],              authored pixels (at 1x)
//     "pivot": [0.5, 0.5],           optional, normalised (0,0 = bottom-left)
//     "border": [l, b, r, t],        optional, authored pixels kept unscaled by 9-slicing
//     "scale": 2,                    optional raster scale (atlas pixels per authored pixel)
//     "shapes": [ ... ] }            drawn in order, each over the previous
// Shapes (coordinates in authored pixels, y up, colours "#RRGGBB" / "#RRGGBBAA", default white;
// "cut": true erases instead of painting):
//   { "circle":  { "center": [x, y], "radius": r } }
//   { "ring":    { "center": [x, y], "radius": r, "width": w } }
//   { "rect":    { "min": [x, y], "max": [x, y], "radius": r } }      rounded when radius > 0
//   { "polygon": { "points": [[x, y], ...] } }                        any simple polygon
//   { "stroke":  { "points": [[x, y], ...], "width": w, "closed": false } }  round caps
//   { "glyph":   { "text": "$", "center": [x, y], "size": px, "bold": false } }
// with "color" and "cut" beside the shape key. Coverage comes from the signed distance in
// pixels, so edges are smooth at the raster scale; a linear-filtered atlas keeps them soft when
// drawn larger or smaller.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/rect.h"
#include "engine/core/vector2.h"
#include "engine/core/vector4.h"

namespace engine {

class Texture2D;

class Sprite {
public:
    std::string name;
    Texture2D* texture = nullptr;  // the atlas (owned by the library)
    Rect textureRect;              // atlas pixels
    Rect uvRect;                   // 0..1 in the atlas
    Vector2 size;                  // authored pixels
    Vector2 pivot{0.5f, 0.5f};     // normalised
    Vector4 border;                // left, bottom, right, top in authored pixels
    // World units per authored pixel on a SpriteRenderer (100 pixels per unit).
    static constexpr float pixelsPerUnit = 100.0f;
};

// Rasterised RGBA8 pixels of one sprite file (rows from the bottom).
struct SpriteImage {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    Vector2 size, pivot{0.5f, 0.5f};
    Vector4 border;
};

class SpriteLibrary {
public:
    // Parses and rasterises one sprite description; false with "file: key: problem" in error.
    static bool Rasterize(std::string_view json, const std::string& fileName, SpriteImage& out,
                          std::string& error);
    // Loads every *.json in folder into a fresh atlas; the errors name file and key. Returns the
    // number of sprites loaded.
    static int LoadFolder(const std::string& folder, std::vector<std::string>& errors);
    // A sprite by file stem ("coin"); loads the content folder on first use. Null when unknown.
    static Sprite* Find(std::string_view name);
    // The folder Find loads from when set; by default sprites/ of the content root.
    static inline std::string contentFolder;
    static std::string Folder();
    // The first atlas page (more pages are started when it fills up).
    static Texture2D* atlas();
    // Marks every texture of the library as not uploaded (the GL context went away).
    static void ForgetGpuCopies();
    // Adds (or replaces) a sprite made at run time from pixels, on a texture of its own, so that
    // images can name it like a file sprite. The content folder is loaded first, so a later Find
    // keeps it; Unload drops it with the rest.
    static Sprite* AddImage(std::string_view name, const SpriteImage& image);
    // Drops all sprites (the next Find loads again).
    static void Unload();
};

}  // namespace engine
