// SkinPortrait: gathering the dressed character's triangles and rasterising them.
#include "game/economy/skin_portrait.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/matrix4x4.h"
#include "engine/core/quaternion.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "game/economy/skin_dresser.h"

namespace game {

namespace {

// Draws one skin's picture in software. Render has Gather walk the character's active objects,
// recolouring or dropping meshes as the skin says, then adds the skin's own parts under their
// bones; both feed AddMesh, which flattens everything into one triangle list in the root's space.
// Render projects that list without perspective into colour and depth buffers at double size,
// averages them down with coverage as alpha, and lays a dark outline beneath the figure. The
// triangle list and buffers last for one call.
struct Tri {
    engine::Vector3 p[3];
    engine::Color color;
};

constexpr int SUPERSAMPLE = 2;
constexpr float PITCH = 8;  // degrees, looking slightly down
const engine::Color OUTLINE{0.118f, 0.133f, 0.208f, 1};

void AddMesh(const engine::Mesh& mesh, const engine::Matrix4x4& m, const engine::Color& color,
             std::vector<Tri>& out) {
    // Testing i + 2 keeps the unsigned arithmetic from wrapping on an empty list and drops a
    // trailing group of fewer than three indices. Indices are not checked against vertices, so the
    // mesh must be consistent.
    for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
        Tri t;
        for (int k = 0; k < 3; ++k)
            t.p[k] = m.MultiplyPoint3x4(mesh.vertices[mesh.triangles[i + k]]);
        t.color = color;
        out.push_back(t);
    }
}

// Every drawn mesh under t (inactive objects and transparent passes, like the blob shadow, are
// left out), in the root's space.
void Gather(engine::Transform* t, const engine::Matrix4x4& toRoot, const CustomizeSkin& skin,
            std::vector<Tri>& out) {
    engine::GameObject* go = t->gameObject();
    // Returning here drops the whole subtree, while a disabled renderer or a transparent material
    // drops just its own mesh and the children are still visited.
    if (!go->activeSelf()) return;
    auto* filter = go->GetComponent<engine::MeshFilter>();
    auto* renderer = go->GetComponent<engine::MeshRenderer>();
    if (filter && renderer && renderer->enabled() && filter->sharedMesh) {
        auto material = renderer->sharedMaterial();
        if (material && !material->isTransparent()) {
            std::string key = SkinDresser::MaterialKey(material.get());
            engine::Color color = material->color();
            // The material's own colour is the starting value. The result is ignored, so this
            // relies on ColorFor leaving color untouched when the skin does not name the material.
            SkinDresser::ColorFor(skin, key, color);
            if (!SkinDresser::Hides(skin, key))
                AddMesh(*filter->sharedMesh, toRoot * t->localToWorldMatrix(), color, out);
        }
    }
    for (int i = 0; i < t->childCount(); ++i) Gather(t->GetChild(i), toRoot, skin, out);
}

uint8_t ToByte(float v) {
    // Adding 0.5 before the truncating cast rounds to nearest: 0.5 becomes 127.5 and then 128.
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

engine::SpriteImage SkinPortrait::Render(engine::GameObject& character, const CustomizeSkin& skin,
                                         const CustomizeSkins& group, int size) {
    // The size asked for may be clamped, so callers should take the dimensions from the returned
    // image. The cap bounds the working buffers at 2048 x 2048 samples.
    size = std::clamp(size, 8, 1024);
    engine::Transform* root = character.transform();
    // Going through world space and back cancels the root's own placement, so the picture is the
    // same wherever the character stands.
    engine::Matrix4x4 toRoot = root->worldToLocalMatrix();
    std::vector<Tri> tris;
    Gather(root, toRoot, skin, tris);
    for (const SkinPart& part : skin.parts) {
        engine::Transform* bone = SkinDresser::FindBone(root, part.bone);
        if (!bone) continue;
        auto mesh = engine::Mesh::GetPrimitive(part.mesh);
        engine::Matrix4x4 m =
            toRoot * bone->localToWorldMatrix() *
            engine::Matrix4x4::TRS(part.position, engine::Quaternion::Euler(part.rotation),
                                   part.scale);
        AddMesh(*mesh, m, part.color, tris);
    }

    // View space: x right, y up, z away from the viewer.
    const engine::Quaternion view =
        engine::Quaternion::Inverse(engine::Quaternion::Euler(PITCH, group.portraitYaw, 0));
    const engine::Vector3 center(0, group.portraitCenter, 0);
    const int S = size * SUPERSAMPLE;
    // Samples per unit: at size 256, S is 512, and a portraitHeight of 2 gives 256, so a point one
    // unit above the centre lands on the top edge. The floor of 0.01 prevents division by zero.
    const float k = S / std::max(0.01f, group.portraitHeight);
    const engine::Vector3 light = engine::Vector3(-0.45f, 0.75f, -0.5f).normalized();

    std::vector<float> depth(static_cast<size_t>(S) * S, std::numeric_limits<float>::infinity());
    std::vector<engine::Color> color(static_cast<size_t>(S) * S, engine::Color::clear);
    for (const Tri& t : tris) {
        engine::Vector3 v[3];
        for (int i = 0; i < 3; ++i) {
            engine::Vector3 q = view * (t.p[i] - center);
            v[i] = {q.x * k + S * 0.5f, q.y * k + S * 0.5f, q.z};
        }
        engine::Vector3 n =
            engine::Vector3::Cross(view * (t.p[1] - t.p[0]), view * (t.p[2] - t.p[0])).normalized();
        if (n.z > 0) n = -n;  // the side that faces the viewer
        // Shade runs from 0.52 for a side turned from the light to 1.10 for one facing it; ToByte
        // clamps any channel that ends above 1.
        float shade = 0.52f + 0.58f * std::max(0.0f, engine::Vector3::Dot(n, light));
        // Alpha is fixed at 1 because later it counts covered samples, not the material's opacity.
        engine::Color c{t.color.r * shade, t.color.g * shade, t.color.b * shade, 1};
        float area = (v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[2].x - v[0].x) * (v[1].y - v[0].y);
        // An edge-on triangle covers practically nothing, and the weights below divide by its
        // area.
        if (std::fabs(area) < 1e-6f) continue;
        // The box is cut to the buffer. A triangle well beyond an edge gets a start greater than
        // its end, so the loops do not run.
        int x0 = std::max(0, static_cast<int>(std::floor(std::min({v[0].x, v[1].x, v[2].x}))));
        int x1 = std::min(S - 1, static_cast<int>(std::ceil(std::max({v[0].x, v[1].x, v[2].x}))));
        int y0 = std::max(0, static_cast<int>(std::floor(std::min({v[0].y, v[1].y, v[2].y}))));
        int y1 = std::min(S - 1, static_cast<int>(std::ceil(std::max({v[0].y, v[1].y, v[2].y}))));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                float px = x + 0.5f, py = y + 0.5f;
                // Dividing by the signed area makes the weights positive inside for either
                // winding, so back faces and mirrored meshes are drawn too. For (0,0), (4,0),
                // (0,4) the area value is 16, and the sample at (0.5,0.5) gets 0.75, 0.125 and
                // 0.125.
                float w0 = ((v[1].x - px) * (v[2].y - py) - (v[2].x - px) * (v[1].y - py)) / area;
                float w1 = ((v[2].x - px) * (v[0].y - py) - (v[0].x - px) * (v[2].y - py)) / area;
                float w2 = 1 - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                float z = w0 * v[0].z + w1 * v[1].z + w2 * v[2].z;
                size_t i = static_cast<size_t>(y) * S + x;
                // On equal depth the earlier triangle stays, so the body wins over a skin part
                // lying exactly on it.
                if (z >= depth[i]) continue;
                depth[i] = z;
                color[i] = c;
            }
        }
    }

    // Down to size, coverage as alpha.
    std::vector<engine::Color> small(static_cast<size_t>(size) * size, engine::Color::clear);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            engine::Color sum = engine::Color::clear;
            for (int dy = 0; dy < SUPERSAMPLE; ++dy) {
                for (int dx = 0; dx < SUPERSAMPLE; ++dx) {
                    const engine::Color& c =
                        color[static_cast<size_t>(y * SUPERSAMPLE + dy) * S + x * SUPERSAMPLE + dx];
                    // Colours are weighted by alpha so empty samples do not darken the edge: two
                    // red samples out of four give full red at alpha 0.5.
                    sum.r += c.r * c.a;
                    sum.g += c.g * c.a;
                    sum.b += c.b * c.a;
                    sum.a += c.a;
                }
            }
            if (sum.a > 0) {
                sum.r /= sum.a;
                sum.g /= sum.a;
                sum.b /= sum.a;
                sum.a /= SUPERSAMPLE * SUPERSAMPLE;
            }
            small[static_cast<size_t>(y) * size + x] = sum;
        }
    }

    // A dark outline: the figure's coverage grown by a few pixels, under the figure.
    const int R = std::max(2, size / 50);
    engine::SpriteImage out;
    out.width = out.height = size;
    out.size = {static_cast<float>(size), static_cast<float>(size)};
    out.pixels.resize(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float grown = 0;
            for (int dy = -R; dy <= R; ++dy) {
                for (int dx = -R; dx <= R; ++dx) {
                    int sx = x + dx, sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= size || sy >= size) continue;
                    float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                    // With R = 2 the weight is 1 at one pixel away, 0.5 at two and 0 at the
                    // window's corners, which keeps the outline round and its rim soft.
                    float w = std::clamp(R + 0.5f - d, 0.0f, 1.0f);
                    grown = std::max(grown, small[static_cast<size_t>(sy) * size + sx].a * w);
                }
            }
            const engine::Color& f = small[static_cast<size_t>(y) * size + x];
            // Figure over outline, with colour divided by the combined alpha again. At figure
            // alpha 0.5 and grown 1, the result is opaque and half outline colour.
            float a = f.a + grown * (1 - f.a);
            engine::Color c = engine::Color::clear;
            if (a > 0) {
                c.r = (f.r * f.a + OUTLINE.r * grown * (1 - f.a)) / a;
                c.g = (f.g * f.a + OUTLINE.g * grown * (1 - f.a)) / a;
                c.b = (f.b * f.a + OUTLINE.b * grown * (1 - f.a)) / a;
            }
            // Since y grows upwards from the projection on, the first row stored is the bottom of
            // the picture.
            uint8_t* p = &out.pixels[(static_cast<size_t>(y) * size + x) * 4];
            p[0] = ToByte(c.r);
            p[1] = ToByte(c.g);
            p[2] = ToByte(c.b);
            p[3] = ToByte(a);
        }
    }
    return out;
}

}  // namespace game
