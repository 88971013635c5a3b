// Sprite files: a strict JSON reader, signed-distance rasterising of shapes, and the atlas.
#include "engine/render/sprite.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/class_description.h"
#include "engine/core/color.h"
#include "engine/core/content.h"
#include "engine/core/file_io.h"
#include "engine/core/internal/content_internal.h"
#include "engine/core/log.h"
#include "engine/render/font.h"
#include "engine/render/texture.h"

namespace engine {

namespace {

using nlohmann::json;

// The atlas side: no rasterised image (or glyph) may be larger.
constexpr float MAX_PIXELS = 2048.0f;

// Thrown inside the reader with the JSON pointer of the offending key.
struct ReadError {
    // Rasterize joins the two behind the file name, as in "file: /shapes/2/circle/radius:
    // missing".
    std::string where, what;
};

// The sprite format's checks over the shared reader's views (which know their JSON pointer).
// A child view points at its parent: keep parents alive while children are in use.
class Reader {
public:
    explicit Reader(const DataValue& v) : v_(v) {}
    [[noreturn]] void Fail(const std::string& what) const {
        // The root's pointer is empty, so "/" stands for it in messages.
        const std::string at = v_.Pointer();
        throw ReadError{at.empty() ? "/" : at, what};
    }
    // Rejects unknown keys, and the error points at the key itself, not at the object around it.
    // Missing keys are not noticed here; At() reports those when they are read.
    void RequireObject(std::initializer_list<const char*> allowed) const {
        if (!v_.IsObject()) Fail("expected an object");
        v_.ForEachMember([&](const std::string& key, const DataValue& value) {
            bool ok = false;
            for (const char* a : allowed) ok = ok || key == a;
            if (!ok) Reader(value).Fail("unknown key");
        });
    }
    bool Has(const char* key) const { return v_.IsObject() && v_.Member(key).IsPresent(); }
    // A missing key is reported under the path it would have had, so the author sees which key to
    // add.
    Reader At(const char* key) const {
        Reader member(v_.Member(key));
        // Our own key names need no escaping in the pointer.
        if (!member.v_.IsPresent()) throw ReadError{v_.Pointer() + "/" + key, "missing"};
        return member;
    }
    // Does no range check of its own; callers first compare the index with ArraySize() or a fixed
    // length.
    Reader At(size_t i) const { return Reader(v_.At(i)); }
    // Bounded, so that nothing downstream meets an infinity or a float out of range.
    float Number() const {
        if (!v_.IsNumber()) Fail("expected a number");
        const double v = v_.AsDouble();
        // Written as a negated comparison so that NaN, which fails every comparison, is refused
        // too.
        if (!(std::fabs(v) <= 1e6)) Fail("expected a number from -1000000 to 1000000");
        return static_cast<float>(v);
    }
    float Positive() const {
        float v = Number();
        if (!(v > 0.0f)) Fail("expected a number above 0");
        return v;
    }
    bool Bool() const {
        if (!v_.IsBool()) Fail("expected true or false");
        return v_.AsBool();
    }
    std::string String() const {
        if (!v_.IsString()) Fail("expected a string");
        return v_.AsString();
    }
    size_t ArraySize() const {
        if (!v_.IsArray()) Fail("expected an array");
        return v_.Size();
    }
    Vector2 Vec2() const {
        if (!v_.IsArray() || v_.Size() != 2) Fail("expected [x, y]");
        // The explicit size_t matters: a plain 0 is also a null `const char*`, which would make
        // the call ambiguous between the two At() overloads.
        return {At(size_t{0}).Number(), At(size_t{1}).Number()};
    }
    Color ColorValue() const {
        Color c;
        if (!v_.IsString() || !Color::FromHex(v_.AsString(), c))
            Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        return c;
    }

private:
    DataValue v_;
};

// Signed distance (negative inside) in authored pixels.
using Distance = std::function<float(Vector2)>;

// Projects `p` onto the segment and clamps to its ends. From (0,0) to (10,0), the point (13,4)
// gives t = 1.3, clamped to 1, and a distance of 5. A segment of zero length keeps t at 0 and
// measures to `a`.
float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    Vector2 ab = b - a, ap = p - a;
    float len2 = Vector2::Dot(ab, ab);
    float t = len2 > 0.0f ? Mathf::Clamp01(Vector2::Dot(ap, ab) / len2) : 0.0f;
    return (ap - ab * t).magnitude();
}

// `w` and `h` are output pixels; `scale` is output pixels per authored pixel.
struct Canvas {
    int w, h;
    float scale;
    std::vector<float> rgba;  // straight alpha, rows from the bottom

    // Blends one colour over the canvas, weighted by coverage. With straight alpha the colours
    // must be weighted by alpha and divided by the result: an opaque colour at coverage 0.5 over
    // alpha 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
    void Paint(const std::vector<float>& coverage, const Color& c, bool cut) {
        for (size_t i = 0; i < coverage.size(); ++i) {
            float cov = coverage[i];
            if (cov <= 0.0f) continue;
            float* d = &rgba[i * 4];
            // A cut only lowers the alpha already there and ignores the shape's colour: alpha 0.8
            // under coverage 0.5 becomes 0.4.
            if (cut) {
                d[3] *= 1.0f - cov;
                continue;
            }
            float a = c.a * cov;
            float outA = a + d[3] * (1.0f - a);
            // Guards the division: a fully transparent colour over an empty pixel leaves the total
            // at 0.
            if (outA > 0.0f) {
                d[0] = (c.r * a + d[0] * d[3] * (1.0f - a)) / outA;
                d[1] = (c.g * a + d[1] * d[3] * (1.0f - a)) / outA;
                d[2] = (c.b * a + d[2] * d[3] * (1.0f - a)) / outA;
            }
            d[3] = outA;
        }
    }
    void Fill(const Distance& sdf, std::vector<float>& coverage) const {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Samples at the pixel's centre, converted back to authored pixels: at scale 2,
                // column 3 samples x = 1.75.
                Vector2 p{(x + 0.5f) / scale, (y + 0.5f) / scale};
                // Turns distance into a one-pixel soft edge. The distance is scaled to output
                // pixels first, so the edge is equally sharp at each scale: on the outline
                // coverage is 0.5, half a pixel inside it is 1, half a pixel outside it is 0.
                coverage[static_cast<size_t>(y) * w + x] = Mathf::Clamp01(0.5f - sdf(p) * scale);
            }
    }
};

std::vector<Vector2> Points(const Reader& r, size_t minimum) {
    size_t n = r.ArraySize();
    if (n < minimum) r.Fail("expected at least " + std::to_string(minimum) + " points");
    std::vector<Vector2> pts;
    for (size_t i = 0; i < n; ++i) pts.push_back(r.At(i).Vec2());
    return pts;
}

// Reads one shape, turns it into coverage and paints it. Shapes are painted in file order, so a
// cut removes only what earlier shapes drew. `coverage` is a scratch buffer of canvas size, reused
// from shape to shape.
void DrawShape(const Reader& s, Canvas& canvas, std::vector<float>& coverage) {
    static const char* kinds[] = {"circle", "ring", "rect", "polygon", "stroke", "glyph"};
    s.RequireObject({"circle", "ring", "rect", "polygon", "stroke", "glyph", "color", "cut"});
    Color color = s.Has("color") ? s.At("color").ColorValue() : Color::white;
    bool cut = s.Has("cut") && s.At("cut").Bool();
    const char* kind = nullptr;
    // Looks through all the kinds instead of stopping at the first, so a shape naming two of them
    // is an error and not a silent choice.
    for (const char* k : kinds)
        if (s.Has(k)) {
            if (kind) s.Fail(std::string("more than one shape (") + kind + " and " + k + ")");
            kind = k;
        }
    if (!kind) s.Fail("expected one of circle, ring, rect, polygon, stroke, glyph");
    Reader g = s.At(kind);
    std::string k = kind;
    // Fill overwrites each entry, but the glyph branch does not go through Fill and needs the
    // previous shape's coverage gone.
    std::fill(coverage.begin(), coverage.end(), 0.0f);
    if (k == "circle") {
        g.RequireObject({"center", "radius"});
        Vector2 c = g.At("center").Vec2();
        float r = g.At("radius").Positive();
        canvas.Fill([=](Vector2 p) { return (p - c).magnitude() - r; }, coverage);
    } else if (k == "ring") {
        g.RequireObject({"center", "radius", "width"});
        Vector2 c = g.At("center").Vec2();
        float r = g.At("radius").Positive(), half = g.At("width").Positive() * 0.5f;
        // Measures from the ring's centre line: radius 10 and width 4 cover distances 8 to 12 from
        // the centre.
        canvas.Fill([=](Vector2 p) { return std::fabs((p - c).magnitude() - r) - half; }, coverage);
    } else if (k == "rect") {
        g.RequireObject({"min", "max", "radius"});
        Vector2 lo = g.At("min").Vec2(), hi = g.At("max").Vec2();
        if (hi.x <= lo.x || hi.y <= lo.y) g.At("max").Fail("max must lie above and right of min");
        float r = g.Has("radius") ? g.At("radius").Number() : 0.0f;
        Vector2 c = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
        // A corner radius cannot exceed half the shorter side: a 20 by 10 rect asking for 50 gets
        // 5. Negative values become 0.
        r = std::clamp(r, 0.0f, std::min(half.x, half.y));
        canvas.Fill(
            [=](Vector2 p) {
                // Measures to the rect shrunk by `r`, then takes `r` off again, which rounds the
                // corners. With half size (10,5) and r = 2, a point (11,7) from the centre gives q
                // = (3,4), an outside distance of 5 and a result of 3.
                float qx = std::fabs(p.x - c.x) - half.x + r,
                      qy = std::fabs(p.y - c.y) - half.y + r;
                float outside = Vector2(std::max(qx, 0.0f), std::max(qy, 0.0f)).magnitude();
                // The second term counts only when both q values are negative, where the larger
                // one belongs to the nearest side.
                return outside + std::min(std::max(qx, qy), 0.0f) - r;
            },
            coverage);
    } else if (k == "polygon") {
        g.RequireObject({"points"});
        std::vector<Vector2> pts = Points(g.At("points"), 3);
        // Capturing by reference is fine because Fill finishes with the lambda before `pts` goes
        // out of scope.
        canvas.Fill(
            [&](Vector2 p) {
                float d = 1e9f;
                bool inside = false;
                // `j` trails `i` and starts at the last point, so the closing edge is included and
                // the file need not repeat the first point.
                for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                    d = std::min(d, SegmentDistance(p, pts[j], pts[i]));
                    // Counts the edges crossed to the right of `p`; an odd count means inside, so
                    // an area the outline covers twice becomes a hole. Comparing with > on both
                    // ends counts a shared corner once and skips horizontal edges, which would
                    // otherwise divide by zero.
                    if ((pts[i].y > p.y) != (pts[j].y > p.y) &&
                        p.x < (pts[j].x - pts[i].x) * (p.y - pts[i].y) / (pts[j].y - pts[i].y) +
                                  pts[i].x)
                        inside = !inside;
                }
                return inside ? -d : d;
            },
            coverage);
    } else if (k == "stroke") {
        g.RequireObject({"points", "width", "closed"});
        std::vector<Vector2> pts = Points(g.At("points"), 2);
        float half = g.At("width").Positive() * 0.5f;
        bool closed = g.Has("closed") && g.At("closed").Bool();
        canvas.Fill(
            [&](Vector2 p) {
                float d = 1e9f;
                // The nearest segment wins, which gives round joins and round ends: a stroke of
                // width 4 reaches 2 past its end points.
                for (size_t i = 0; i + 1 < pts.size(); ++i)
                    d = std::min(d, SegmentDistance(p, pts[i], pts[i + 1]));
                if (closed) d = std::min(d, SegmentDistance(p, pts.back(), pts.front()));
                return d - half;
            },
            coverage);
    } else {
        g.RequireObject({"text", "center", "size", "bold"});
        std::string text = g.At("text").String();
        size_t i = 0;
        if (text.empty()) g.At("text").Fail("expected one character");
        uint32_t cp = DecodeUtf8(text, i);
        // DecodeUtf8 moves `i` past the character it read, so anything left over means the text
        // holds more than one.
        if (i != text.size()) g.At("text").Fail("expected one character");
        Vector2 c = g.At("center").Vec2();
        float size = g.At("size").Positive();
        // The limit applies to output pixels, not authored ones: size 300 at scale 8 would be 2400
        // and is refused.
        if (size * canvas.scale > MAX_PIXELS)
            g.At("size").Fail("expected a glyph of at most 2048 pixels once scaled");
        bool bold = g.Has("bold") && g.At("bold").Bool();
        // Size and centre are passed in output pixels, unlike the other shapes, whose distances
        // stay in authored pixels until Fill.
        if (!AddGlyphCoverage(cp, bold, size * canvas.scale, c.x * canvas.scale, c.y * canvas.scale,
                              canvas.w, canvas.h, coverage))
            g.Fail("no font to draw the glyph with");
    }
    canvas.Paint(coverage, color, cut);
}

// Owns the textures and the sprites; each sprite holds a plain pointer to its texture, so the two
// must go together. The pages sit behind unique_ptr so their addresses hold when the vector grows.
struct Library {
    std::unique_ptr<Texture2D> atlas;
    // Further atlas pages, started when the first is full.
    std::vector<std::unique_ptr<Texture2D>> morePages;
    // The transparent comparator lets Find look up a string_view without building a string.
    std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites;
    // Textures of sprites added at run time, one each.
    std::map<std::string, std::unique_ptr<Texture2D>, std::less<>> ownTextures;
    bool loaded = false;
    std::string folder;  // what was loaded
};
Library& Lib() {
    static Library lib;
    return lib;
}

}  // namespace

// Parses one sprite file and draws its shapes into 8-bit RGBA. Syntax errors come back from the
// parser and format errors as a ReadError caught here; both end up in `error`. On failure `out`
// may already be partly filled, so use it only after true.
bool SpriteLibrary::Rasterize(std::string_view text, const std::string& fileName, SpriteImage& out,
                              std::string& error) {
    json j;
    std::vector<ContentError> errors;
    if (!content_internal::ParseJsonText(std::string(text), fileName, j, errors)) {
        error = errors.front().ToString();  // names the line and column
        return false;
    }
    try {
        // The root view is given the addresses of `j`, `fileName` and `pointer`, so all three must
        // outlive the readers.
        const std::string pointer;
        Reader root(DataValue::Root(&j, &fileName, &pointer));
        root.RequireObject({"size", "pivot", "border", "scale", "shapes"});
        Vector2 size = root.At("size").Vec2();
        if (size.x < 1 || size.y < 1 || size.x > 1024 || size.y > 1024)
            root.At("size").Fail("expected a size from 1 to 1024 pixels");
        out.size = size;
        out.pivot = root.Has("pivot") ? root.At("pivot").Vec2() : Vector2(0.5f, 0.5f);
        out.border = {};
        if (root.Has("border")) {
            Reader b = root.At("border");
            if (b.ArraySize() != 4) b.Fail("expected [left, bottom, right, top]");
            out.border = {b.At(size_t{0}).Number(), b.At(size_t{1}).Number(),
                          b.At(size_t{2}).Number(), b.At(size_t{3}).Number()};
        }
        float scale = root.Has("scale") ? root.At("scale").Positive() : 2.0f;
        if (scale > 8.0f) root.At("scale").Fail("expected a scale up to 8");
        // Checked after rounding up, as the canvas is: 1024 at the default scale of 2 is exactly
        // 2048 and passes, while at 2.1 it needs 2151 and fails.
        if (std::ceil(size.x * scale) > MAX_PIXELS || std::ceil(size.y * scale) > MAX_PIXELS)
            root.At("scale").Fail("expected a scale that keeps the image within 2048 pixels");
        Canvas canvas{static_cast<int>(std::ceil(size.x * scale)),
                      static_cast<int>(std::ceil(size.y * scale)),
                      scale,
                      {}};
        canvas.rgba.assign(static_cast<size_t>(canvas.w) * canvas.h * 4, 0.0f);
        std::vector<float> coverage(static_cast<size_t>(canvas.w) * canvas.h);
        Reader shapes = root.At("shapes");
        size_t n = shapes.ArraySize();
        for (size_t i = 0; i < n; ++i) DrawShape(shapes.At(i), canvas, coverage);
        out.width = canvas.w;
        out.height = canvas.h;
        out.pixels.resize(canvas.rgba.size());
        // Adding 0.5 rounds to the nearest byte instead of cutting off: 0.5 becomes 128.
        for (size_t i = 0; i < canvas.rgba.size(); ++i)
            out.pixels[i] = static_cast<uint8_t>(Mathf::Clamp01(canvas.rgba[i]) * 255.0f + 0.5f);
    } catch (const ReadError& e) {
        error = fileName + ": " + e.where + ": " + e.what;
        return false;
    }
    return true;
}

// Replaces the whole library with the folder's sprites and returns how many there are. A file that
// fails adds a message to `errors` and is skipped, and the others still load. Sprite pointers from
// before the call are dead afterwards, as Unload runs first.
int SpriteLibrary::LoadFolder(const std::string& folder, std::vector<std::string>& errors) {
    Unload();
    Library& lib = Lib();
    // Set before anything can fail, so an unreadable folder is not tried again on each Find.
    lib.loaded = true;
    lib.folder = folder;
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> files;
    // A folder that cannot be opened sets `ec` and gives an empty loop; the error is reported
    // below.
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.path().extension() == ".json") files.push_back(e.path());
    if (ec) {
        errors.push_back(folder + ": cannot read the sprite folder (" + ec.message() + ")");
        return 0;
    }
    // Directory order is unspecified; sorting gives the packer and the messages the same order
    // whatever the file system returns.
    std::sort(files.begin(), files.end());
    std::vector<std::pair<std::string, SpriteImage>> images;
    for (const fs::path& p : files) {
        std::string text, error;
        if (!ReadWholeFile(p.string(), text, error)) {
            errors.push_back(p.string() + ": cannot read the sprite (" + error + ")");
            continue;
        }
        SpriteImage img;
        if (!Rasterize(text, p.string(), img, error)) {
            errors.push_back(error);
            continue;
        }
        // The file name without its extension becomes the sprite's name, so coin.json is found as
        // "coin".
        images.emplace_back(p.stem().string(), std::move(img));
    }
    // Shelf packing, tallest first, with two pixels between sprites against bleeding.
    std::vector<size_t> order(images.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return images[a].second.height > images[b].second.height;
    });
    const int SIZE = 2048, PAD = 2;
    lib.atlas = std::make_unique<Texture2D>(SIZE, SIZE);
    lib.atlas->name = "sprites";
    Texture2D* page = lib.atlas.get();
    // `x` and `y` are the next free corner and `shelf` is the tallest image in the current row.
    int x = PAD, y = PAD, shelf = 0;
    for (size_t idx : order) {
        auto& [name, img] = images[idx];
        // Starts a new row above the current one: a first row 300 high moves `y` from 2 to 304.
        if (x + img.width + PAD > SIZE) {
            x = PAD;
            y += shelf + PAD;
            shelf = 0;
        }
        // Tested after the row change, since that may just have pushed `y` past the top.
        if (y + img.height + PAD > SIZE) {
            // This page is full: go on in a new one (each sprite knows its texture).
            page->Apply();
            lib.morePages.push_back(std::make_unique<Texture2D>(SIZE, SIZE));
            page = lib.morePages.back().get();
            // The first page has no number, so the first extra one is "sprites 2".
            page->name = "sprites " + std::to_string(lib.morePages.size() + 1);
            x = y = PAD;
            shelf = 0;
        }
        // Still too big on a fresh page: with padding on both sides, an image may be at most 2044
        // pixels each way to fit.
        if (x + img.width + PAD > SIZE || y + img.height + PAD > SIZE) {
            errors.push_back(name + ": no room left in the sprite atlas");
            continue;
        }
        // Copies row by row because the page is wider than the image; row order is kept, bottom
        // row first.
        for (int row = 0; row < img.height; ++row)
            std::copy_n(&img.pixels[static_cast<size_t>(row) * img.width * 4], img.width * 4,
                        &page->pixels()[(static_cast<size_t>(y + row) * SIZE + x) * 4]);
        auto s = std::make_unique<Sprite>();
        s->name = name;
        s->texture = page;
        s->textureRect = Rect(static_cast<float>(x), static_cast<float>(y),
                              static_cast<float>(img.width), static_cast<float>(img.height));
        // The same rect as fractions of the page: x = 512 becomes 0.25.
        s->uvRect = Rect(s->textureRect.x / SIZE, s->textureRect.y / SIZE,
                         s->textureRect.width / SIZE, s->textureRect.height / SIZE);
        // The authored size, not the pixel size: a sprite of 64 drawn at scale 2 fills 128 texels
        // and still measures 64.
        s->size = img.size;
        s->pivot = img.pivot;
        s->border = img.border;
        lib.sprites[name] = std::move(s);
        x += img.width + PAD;
        shelf = std::max(shelf, img.height);
    }
    // Earlier pages were applied as they filled up; this covers the last one.
    page->Apply();
    return static_cast<int>(lib.sprites.size());
}

std::string SpriteLibrary::Folder() {
    return contentFolder.empty() ? Content::Root() + "/sprites" : contentFolder;
}

// Loads the folder on first use and again when Folder() has changed, logging each problem. Such a
// reload frees the sprites handed out earlier. An unknown name gives null.
Sprite* SpriteLibrary::Find(std::string_view name) {
    Library& lib = Lib();
    // A new content root (--content, the validator) brings its own sprites.
    if (!lib.loaded || lib.folder != Folder()) {
        std::vector<std::string> errors;
        const std::string folder = Folder();
        LoadFolder(folder, errors);
        for (const std::string& e : errors) Log::Error("Sprites", e);
    }
    auto it = lib.sprites.find(name);
    return it == lib.sprites.end() ? nullptr : it->second.get();
}

Sprite* SpriteLibrary::AddImage(std::string_view name, const SpriteImage& image) {
    Library& lib = Lib();
    Find(name);  // loads the folder now (when due), so a later Find cannot drop this one
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4)
        return nullptr;
    auto texture = std::make_unique<Texture2D>(image.width, image.height);
    texture->name = std::string(name);
    // Copies the pixels, so the caller's image stays intact.
    texture->pixels() = image.pixels;
    texture->Apply();
    auto s = std::make_unique<Sprite>();
    s->name = std::string(name);
    s->texture = texture.get();
    s->textureRect = Rect(0, 0, static_cast<float>(image.width), static_cast<float>(image.height));
    s->uvRect = Rect(0, 0, 1, 1);
    // A zero size means one unit per pixel.
    s->size = image.size == Vector2()
                  ? Vector2(static_cast<float>(image.width), static_cast<float>(image.height))
                  : image.size;
    s->pivot = image.pivot;
    s->border = image.border;
    Sprite* out = s.get();
    // An earlier sprite of this name is freed here, so pointers to it end. It goes before its
    // texture, which the next line replaces.
    lib.sprites[std::string(name)] = std::move(s);
    lib.ownTextures[std::string(name)] = std::move(texture);
    return out;
}

Texture2D* SpriteLibrary::atlas() {
    // Only the first page, and null until a folder has been loaded; use a sprite's own texture to
    // draw it.
    return Lib().atlas.get();
}

// Zeroes the ids without making a GL call; pixels and sprites stay as they are.
void SpriteLibrary::ForgetGpuCopies() {
    Library& lib = Lib();
    if (lib.atlas) lib.atlas->gpuId = 0;
    for (auto& p : lib.morePages) p->gpuId = 0;
    for (auto& [name, t] : lib.ownTextures) t->gpuId = 0;
}

void SpriteLibrary::Unload() {
    Library& lib = Lib();
    // Sprites go first because they point into the textures. This includes sprites from AddImage,
    // which a later load does not bring back.
    lib.sprites.clear();
    lib.ownTextures.clear();
    lib.morePages.clear();
    lib.atlas.reset();
    lib.loaded = false;
}

}  // namespace engine
