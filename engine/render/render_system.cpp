// The GL forward renderer: shaders, mesh and texture uploads, the camera passes, debug lines,
// canvas overlay, offscreen target and PNG output.
//
// Index: [context] [resources] [frame] [overlay] [readback]
#include "engine/render/render_system.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/engine.h"
#include "engine/core/file_io.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/matrix4x4.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/debug_draw.h"
#include "engine/render/draw_list.h"
#include "engine/render/font.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/render/ui_batch.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBIW_WINDOWS_UTF8
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

// Draws each frame with OpenGL, from enabled renderers and queued UI quads to the window or an
// offscreen buffer that can be saved as PNG. A current context must be attached first, which
// compiles both shader programs and registers two subsystems. The scene one runs DrawFrame, which
// clears the target and draws the cameras in depth order, merging meshes with batched flat
// geometry. The overlay one then flushes what UIBatch collected into the framebuffer DrawFrame
// left bound, so it has to run second. Everything shares one State, reached through S(), and GPU
// copies of meshes and textures are made when first drawn.
bool CreateEglSurfacelessContext(std::string& error);
void DestroyEglContext();

namespace {

// ---- [resources] ----

const char* MESH_VS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMat * aNormal;
    vUV = aUV;
    vColor = aColor;
    gl_Position = uViewProj * w;
}
)";

// Cone shaping comes first, then light, then fog, so fog also covers lit surfaces. Ambient blends
// by the normal's height: sky at 1, equator at 0, ground at -1. uLightDir points the way the light
// travels, hence the minus sign. uFogParams holds density, start and end, and f is the share of
// surface colour kept: in mode 1 with start 10 and end 50, a point 30 away gets (50 - 30) / 40 =
// 0.5. Mode 2 is exponential, higher modes exponential squared.
const char* MESH_FS = R"(#version 330 core
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
in vec3 vWorld;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform int uLit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uEquator;
uniform vec3 uGround;
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
uniform vec3 uCameraPos;
uniform int uCone;
uniform vec4 uConeParams;
uniform vec4 uConeLine;
uniform vec4 uConeGap;
uniform float uConeLineWidth;
uniform float uTime;
out vec4 fragColor;
void main() {
    vec4 c = uColor * vColor * texture(uTex, vUV);
    if (uCone != 0) {
        // uv.x: distance from the apex over the radius. Fade towards the rim; optional rings.
        float d = clamp(vUV.x, 0.0, 1.0);
        c.a *= mix(1.0, uConeParams.x, d);
        if (uConeParams.y > 0.0) {
            float ring = fract(d * uConeParams.y - uTime * uConeParams.w);
            float lit = smoothstep(0.0, 0.12, ring) * (1.0 - smoothstep(0.45, 0.57, ring));
            if (uConeGap.a > 0.0)
                c = mix(vec4(uConeGap.rgb, uConeGap.a * c.a / max(uColor.a, 0.001)), c, lit);
            else
                c.a *= mix(1.0 - uConeParams.z, 1.0, lit);
        }
        // A crisp line along the cone's reach, so its edge reads on any floor.
        if (uConeLineWidth > 0.0) {
            float edge = smoothstep(1.0 - uConeLineWidth, 1.0 - 0.6 * uConeLineWidth, vUV.x);
            c = mix(c, uConeLine, edge);
        }
    }
    if (uLit != 0) {
        vec3 n = normalize(vNormal);
        vec3 ambient = n.y >= 0.0 ? mix(uEquator, uSky, n.y) : mix(uEquator, uGround, -n.y);
        vec3 diffuse = uLightColor * max(dot(n, -uLightDir), 0.0);
        c.rgb *= ambient + diffuse;
    }
    if (uFogMode != 0) {
        float d = length(vWorld - uCameraPos);
        float f = 1.0;
        if (uFogMode == 1) f = clamp((uFogParams.z - d) / max(uFogParams.z - uFogParams.y, 1e-4), 0.0, 1.0);
        else if (uFogMode == 2) f = exp(-uFogParams.x * d);
        else f = exp(-(uFogParams.x * d) * (uFogParams.x * d));
        c.rgb = mix(uFogColor, c.rgb, f);
    }
    fragColor = c;
}
)";

// Positions arrive already in world space, or in pixels for the overlay, so there is no model
// matrix. Location 1 is the uv here but the normal in the mesh shader, so the two vertex layouts
// cannot share a vertex array.
const char* FLAT_VS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Neither light nor fog is applied: the result is vertex colour times texture, and a white texture
// leaves the plain colour.
const char* FLAT_FS = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTex, vUV); }
)";

// Uniform locations of the mesh program, looked up once on attach. The order of the members
// matters, because they are filled by position.
struct MeshUniforms {
    GLint model, viewProj, normalMat, color, tex, lit, lightDir, lightColor, sky, equator, ground,
        fogMode, fogColor, fogParams, cameraPos, cone, coneParams, time, coneLine, coneLineWidth,
        coneGap;
};

// GPU side of one mesh, found through the slot number the mesh stores in gpuSlot.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
    // True once the three GL names exist. A recycled or new slot has it false, which makes Upload
    // create them.
    bool used = false;
};

// One mesh with one of its materials, queued for a single camera pass. The pointers are borrowed
// from the renderer and are dropped when the next pass clears the list.
struct MeshDraw {
    const Mesh* mesh;
    const Material* material;
    Matrix4x4 model;
    float distance;
    int queue;
    int order;
};

// Everything the renderer keeps between calls. The lists are cleared rather than rebuilt, so their
// memory is reused from frame to frame, and Shutdown resets the lot by assigning a fresh State.
struct State {
    bool attached = false;
    bool offscreen = false;
    bool usesEgl = false;
    GLuint meshProgram = 0, flatProgram = 0;
    MeshUniforms mu{};
    GLint flatViewProj = -1, flatTex = -1;
    GLuint flatVao = 0, flatVbo = 0;
    // Bytes allocated in flatVbo, not bytes in use.
    size_t flatCapacity = 0;
    GLuint fbo = 0, colorRb = 0, depthRb = 0;
    int fboW = 0, fboH = 0;
    std::vector<GpuMesh> meshes;
    // Indices into meshes whose GL objects were deleted and that Upload may hand out again.
    std::vector<int> freeMeshSlots;
    std::vector<MeshDraw> draws;
    // Indices of the blended batches in world, sorted back to front in place of the batches
    // themselves.
    std::vector<size_t> order;
    std::vector<Camera*> cameras;
    DrawList world;
    DrawList lines;
    DrawList ui;
    // Each entry is already cut to the one below it, so the top alone gives the current clip.
    std::vector<Rect> clipStack;
    int drawCalls = 0, triangles = 0;
    // Value of Time::frameCount at the last finished DrawFrame, with -1 for no frame yet. WritePNG
    // uses it to tell whether the target is current.
    int lastDrawnFrame = -1;
};

// Meshes and textures in function-local caches can be destroyed at exit after the state; the
// holder unhooks their GPU release first, so they never reach into a destroyed state.
struct StateHolder {
    State state;
    ~StateHolder() {
        gMeshGpuRelease = nullptr;
        gTextureGpuRelease = nullptr;
    }
};
// Built on the first call, so it does not depend on the order in which globals are initialised.
State& S() {
    static StateHolder holder;
    return holder.state;
}

// Returns 0 and fills error when compilation fails. The log is cut to fit the 1024-byte buffer,
// terminator included.
GLuint Compile(GLenum kind, const char* src, std::string& error) {
    GLuint sh = glCreateShader(kind);
    glShaderSource(sh, 1, &src, nullptr);
    glCompileShader(sh);
    GLint ok = 0;
    glGetShaderiv(sh, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(sh, sizeof log, nullptr, log);
        error = std::string("shader compile failed: ") + log;
        glDeleteShader(sh);
        return 0;
    }
    return sh;
}

GLuint Link(const char* vs, const char* fs, std::string& error) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) return 0;
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Deleting a shader that is still attached just marks it, and GL frees it together with the
    // program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("shader link failed: ") + log;
        return 0;
    }
    return p;
}

// Deletes the GL objects but keeps the entry in the vector, since removing it would shift the slot
// numbers other meshes hold. Numbers out of range, including the -1 of a mesh that was not
// uploaded, are ignored.
void ReleaseMeshSlot(int slot) {
    State& s = S();
    if (slot < 0 || static_cast<size_t>(slot) >= s.meshes.size()) return;
    GpuMesh& g = s.meshes[static_cast<size_t>(slot)];
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ebo);
    g = GpuMesh();
    s.freeMeshSlots.push_back(slot);
}

void ReleaseTexture(unsigned id) {
    GLuint t = id;
    glDeleteTextures(1, &t);
}

// Returns the GPU copy of a mesh, creating or refreshing it when its version has changed. The
// pointer leads into s.meshes, which may move when another mesh takes a new slot, so use it before
// the next Upload.
const GpuMesh* Upload(const Mesh& mesh) {
    State& s = S();
    if (mesh.gpuSlot < 0) {
        if (!s.freeMeshSlots.empty()) {
            mesh.gpuSlot = s.freeMeshSlots.back();
            s.freeMeshSlots.pop_back();
        } else {
            mesh.gpuSlot = static_cast<int>(s.meshes.size());
            s.meshes.emplace_back();
        }
        mesh.gpuVersion = 0;
    }
    GpuMesh& g = s.meshes[static_cast<size_t>(mesh.gpuSlot)];
    // The used test is needed beside the version: a fresh slot starts with gpuVersion 0, which
    // could match a mesh still at version 0 that has no buffers yet.
    if (mesh.gpuVersion == mesh.version() && g.used) return &g;
    if (!g.used) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
        g.used = true;
    }
    // Interleaved: position 3, normal 3, uv 2, colour 4 floats.
    size_t n = mesh.vertices.size();
    // Missing attributes get defaults per vertex: normal up, uv zero, colour white. A mesh with 8
    // vertices and 4 normals thus uses up for the last four, and white keeps the shader's product
    // unchanged.
    std::vector<float> data(n * 12);
    for (size_t i = 0; i < n; ++i) {
        float* d = &data[i * 12];
        const Vector3& p = mesh.vertices[i];
        Vector3 nm = i < mesh.normals.size() ? mesh.normals[i] : Vector3::up;
        Vector2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vector2();
        Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::white;
        float v[12] = {p.x, p.y, p.z, nm.x, nm.y, nm.z, uv.x, uv.y, c.r, c.g, c.b, c.a};
        std::memcpy(d, v, sizeof v);
    }
    // The vertex array has to be bound before the element buffer, because it records that binding
    // along with the attribute pointers.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.triangles.size() * sizeof(uint32_t)),
                 mesh.triangles.data(), GL_STATIC_DRAW);
    const GLsizei stride = 12 * sizeof(float);
    const int sizes[4] = {3, 3, 2, 4};
    size_t offset = 0;
    // The offset runs 0, 3, 6, 8 floats, matching locations 0 to 3 of the mesh vertex shader and
    // the packing above. A change to either has to be made in all three places.
    for (GLuint a = 0; a < 4; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offset * sizeof(float)));
        offset += static_cast<size_t>(sizes[a]);
    }
    // Unbound so that a later element buffer binding cannot replace the one stored in this mesh's
    // array.
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(mesh.triangles.size());
    mesh.gpuVersion = mesh.version();
    return &g;
}

// Binds a texture to the active unit, uploading it first if its pixels changed. Null means the
// shared white texture, so untextured draws run through the same shader code.
void BindTexture(Texture2D* t) {
    if (!t) t = Texture2D::white();
    if (!t->gpuId) {
        GLuint id = 0;
        glGenTextures(1, &id);
        t->gpuId = id;
        t->gpuVersion = 0;
    }
    glBindTexture(GL_TEXTURE_2D, t->gpuId);
    // The pixels are sent again only on a version mismatch, and the mipmaps with them, since the
    // minifying filter reads those levels.
    if (t->gpuVersion != t->version()) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, t->pixels().data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        t->gpuVersion = t->version();
    }
}

// Makes the offscreen buffers match the Screen size, reallocating storage when it changes while
// keeping the same GL names. Drawing to a window needs no target and succeeds at once.
bool EnsureTarget() {
    State& s = S();
    if (!s.offscreen) return true;
    int w = Screen::width, h = Screen::height;
    if (s.fbo && s.fboW == w && s.fboH == h) return true;
    if (!s.fbo) {
        glGenFramebuffers(1, &s.fbo);
        glGenRenderbuffers(1, &s.colorRb);
        glGenRenderbuffers(1, &s.depthRb);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, s.colorRb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, s.depthRb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, s.fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, s.colorRb);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              s.depthRb);
    s.fboW = w;
    s.fboH = h;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("Render", "the offscreen target is incomplete");
        return false;
    }
    return true;
}

// ---- [frame] ----

void DrawFlat(const DrawBatch& b) {
    // Expects UploadFlat and UseFlat to have run for the list this batch belongs to, as first and
    // count index the buffer they bound.
    State& s = S();
    BindTexture(b.texture);
    if (b.depthTest)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    if (b.blend)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
    // Blended batches may test depth but do not write it, or a see-through quad would hide what is
    // drawn behind it later.
    glDepthMask(b.blend ? GL_FALSE : GL_TRUE);
    if (b.hasClip) {
        glEnable(GL_SCISSOR_TEST);
        // glScissor rejects negative sizes, hence the clamp to zero, which clips away everything.
        glScissor(static_cast<GLint>(b.clip.x), static_cast<GLint>(b.clip.y),
                  static_cast<GLsizei>(std::max(0.0f, b.clip.width)),
                  static_cast<GLsizei>(std::max(0.0f, b.clip.height)));
    }
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
    if (b.hasClip) glDisable(GL_SCISSOR_TEST);
    ++s.drawCalls;
    // Vertices are not indexed here, so a quad of 6 vertices counts as 2 triangles.
    s.triangles += static_cast<int>(b.count / 3);
}

// Copies the whole list into the one shared vertex buffer, replacing the previous list, and leaves
// the flat vertex array bound for the draws that follow.
void UploadFlat(const DrawList& list) {
    State& s = S();
    glBindVertexArray(s.flatVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.flatVbo);
    size_t bytes = list.vertices.size() * sizeof(DrawVertex);
    if (bytes > s.flatCapacity) {
        // Growth at least doubles: with 1000 bytes allocated, a need of 1200 allocates 2000, and a
        // need of 5000 allocates 5000. The attribute pointers stay valid because the buffer keeps
        // its name.
        s.flatCapacity = std::max(bytes, s.flatCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.flatCapacity), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    if (bytes)
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), list.vertices.data());
}

// Selects the flat program and its matrix. The vertex array is bound separately, by UploadFlat or
// by the caller.
void UseFlat(const Matrix4x4& viewProj) {
    State& s = S();
    glUseProgram(s.flatProgram);
    glUniformMatrix4fv(s.flatViewProj, 1, GL_FALSE, viewProj.m);
    glUniform1i(s.flatTex, 0);
}

// Draws one queued mesh. SetMeshFrameUniforms must have run since the flat program was last in
// use, as the uniform calls below go to whichever program is bound.
void DrawMesh(const MeshDraw& d, const Matrix4x4& viewProj) {
    State& s = S();
    const GpuMesh* g = Upload(*d.mesh);
    if (!g || g->indexCount == 0) return;
    const Material& m = *d.material;
    Material::ShaderKind k = m.shaderKind();
    bool seeThrough = k == Material::ShaderKind::SeeThrough;
    bool blend = m.isTransparent();
    glEnable(GL_DEPTH_TEST);
    // See-through materials pass where something nearer is already in the depth buffer, so they
    // show just the hidden parts of an object.
    glDepthFunc(seeThrough ? GL_GREATER : GL_LEQUAL);
    glDepthMask(blend ? GL_FALSE : GL_TRUE);
    if (blend)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
    const MeshUniforms& u = s.mu;
    glUniformMatrix4fv(u.model, 1, GL_FALSE, d.model.m);
    // Normal matrix: inverse transpose of the model's upper 3x3.
    Matrix4x4 inv = d.model.inverse().transpose();
    // Matrices are stored by column, so entries 3 and 7 are skipped to leave the 3x3 part. With a
    // scale of (2, 1, 1) the normal (1, 1, 0) becomes (0.5, 1, 0), which stays perpendicular to
    // the stretched surface; the shader restores its length.
    float nm[9] = {inv.m[0], inv.m[1], inv.m[2], inv.m[4], inv.m[5],
                   inv.m[6], inv.m[8], inv.m[9], inv.m[10]};
    glUniformMatrix3fv(u.normalMat, 1, GL_FALSE, nm);
    Color c = m.color();
    glUniform4f(u.color, c.r, c.g, c.b, c.a);
    bool lit = k == Material::ShaderKind::Standard || k == Material::ShaderKind::Transparent;
    glUniform1i(u.lit, lit ? 1 : 0);
    // Plain colour and see-through materials ignore their main texture and bind white instead.
    bool textured = k != Material::ShaderKind::UnlitColor && !seeThrough;
    BindTexture(textured ? m.mainTexture() : nullptr);
    const bool cone = k == Material::ShaderKind::UnlitCone;
    // Written on every draw, because a uniform keeps its value and the next ordinary mesh would
    // otherwise be shaded as a cone.
    glUniform1i(u.cone, cone ? 1 : 0);
    if (cone) {
        // The defaults leave a plain fade to 0.3 of the alpha at the rim: with _Bands at 0 the
        // shader skips the rings, and with _LineWidth at 0 the edge line.
        glUniform4f(u.coneParams, m.GetFloat("_RimAlpha", 0.3f), m.GetFloat("_Bands", 0.0f),
                    m.GetFloat("_BandContrast", 0.5f), m.GetFloat("_BandSpeed", 0.0f));
        const Color line = m.GetColor("_LineColor", Color::clear);
        glUniform4f(u.coneLine, line.r, line.g, line.b, line.a);
        glUniform1f(u.coneLineWidth, m.GetFloat("_LineWidth", 0.0f));
        const Color gap = m.GetColor("_GapColor", Color::clear);
        glUniform4f(u.coneGap, gap.r, gap.g, gap.b, gap.a);
    }
    (void)viewProj;
    // Bound after Upload, which ends with no vertex array bound whenever it sends data.
    glBindVertexArray(g->vao);
    glDrawElements(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr);
    // Put back because DrawFlat switches the depth test on and off but does not choose the
    // comparison.
    glDepthFunc(GL_LEQUAL);
    ++s.drawCalls;
    s.triangles += g->indexCount / 3;
}

// Binds the mesh program and sets what stays the same for all meshes of a camera: matrix, light,
// ambient, fog, eye and time.
void SetMeshFrameUniforms(const Camera& cam, const Matrix4x4& viewProj) {
    State& s = S();
    const MeshUniforms& u = s.mu;
    glUseProgram(s.meshProgram);
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, viewProj.m);
    glUniform1i(u.tex, 0);
    // With no enabled light the colour stays black, so lit materials get ambient alone.
    Vector3 dir{0, -1, 0};
    Color lc = Color::black;
    for (Light* l : Light::allEnabled()) {
        dir = l->transform()->forward();
        lc = l->color * l->intensity;
        // Only the first enabled light counts; the shader has room for one.
        break;
    }
    glUniform3f(u.lightDir, dir.x, dir.y, dir.z);
    glUniform3f(u.lightColor, lc.r, lc.g, lc.b);
    const Color &sky = RenderSettings::ambientSkyColor, &eq = RenderSettings::ambientEquatorColor,
                &gr = RenderSettings::ambientGroundColor;
    glUniform3f(u.sky, sky.r, sky.g, sky.b);
    glUniform3f(u.equator, eq.r, eq.g, eq.b);
    glUniform3f(u.ground, gr.r, gr.g, gr.b);
    // 0 means no fog to the shader, so the mode is shifted up by one: the enum value 0 arrives as
    // 1, the linear branch.
    int fog = RenderSettings::fog ? static_cast<int>(RenderSettings::fogMode) + 1 : 0;
    glUniform1i(u.fogMode, fog);
    const Color& fc = RenderSettings::fogColor;
    glUniform3f(u.fogColor, fc.r, fc.g, fc.b);
    glUniform3f(u.fogParams, RenderSettings::fogDensity, RenderSettings::fogStartDistance,
                RenderSettings::fogEndDistance);
    Vector3 cp = cam.transform()->position();
    glUniform3f(u.cameraPos, cp.x, cp.y, cp.z);
    glUniform1f(u.time, static_cast<float>(Time::time));
}

// Finds the mesh of a renderer: on the component itself when skinned, otherwise on the MeshFilter
// of the same object. Null makes DrawCamera ask the renderer to append its own geometry instead.
const Mesh* MeshOf(Renderer* r) {
    if (auto* sk = dynamic_cast<SkinnedMeshRenderer*>(r)) return sk->sharedMesh.get();
    if (dynamic_cast<MeshRenderer*>(r)) {
        MeshFilter* f = r->GetComponent<MeshFilter>();
        return f ? f->sharedMesh.get() : nullptr;
    }
    return nullptr;
}

// One full camera pass: clear, collect, sort, opaque meshes, opaque flat batches, then the blended
// ones of both kinds, then debug lines.
void DrawCamera(const Camera& cam) {
    State& s = S();
    Rect pr = cam.pixelRect();
    GLint x = static_cast<GLint>(pr.x), y = static_cast<GLint>(pr.y);
    GLsizei w = static_cast<GLsizei>(pr.width), h = static_cast<GLsizei>(pr.height);
    glViewport(x, y, w, h);
    // glClear ignores the viewport but obeys the scissor, so this keeps a camera with a partial
    // rectangle from wiping the rest of the target.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glDepthMask(GL_TRUE);
    // With any other clear flag nothing is cleared, and the camera draws over the colour and depth
    // left by the ones before it.
    if (cam.clearFlags == Camera::ClearFlags::SolidColor) {
        const Color& b = cam.backgroundColor;
        glClearColor(b.r, b.g, b.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (cam.clearFlags == Camera::ClearFlags::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);

    // Applied right to left: world to camera space first, then projection.
    Matrix4x4 viewProj = cam.projectionMatrix() * cam.worldToCameraMatrix();
    Vector3 eye = cam.transform()->position();
    s.draws.clear();
    s.world.Clear();
    for (Renderer* r : Renderer::allEnabled()) {
        if (!Exists(r)) continue;
        // The mask has one bit per layer, so layer 5 is tested against 1 << 5 = 32.
        if (!(cam.cullingMask & (1 << r->gameObject()->layer))) continue;
        const Mesh* mesh = MeshOf(r);
        if (mesh) {
            const Transform* t = r->transform();
            Matrix4x4 model = Matrix4x4::TRS(t->position(), t->rotation(), t->lossyScale());
            float dist = (t->position() - eye).magnitude();
            // Every non-null material draws the whole mesh once, so two materials mean two draws
            // of the same triangles. Null entries are skipped.
            for (const auto& m : r->sharedMaterials())
                if (m)
                    s.draws.push_back(
                        {mesh, m.get(), model, dist, m->effectiveRenderQueue(), r->sortingOrder});
        } else {
            // Adds batches to s.world that may depend on the camera, which is why the list is
            // rebuilt for each one.
            r->AppendGeometry(s.world, cam);
        }
    }
    // Opaque first (by queue, then material to group state), transparent back to front.
    std::sort(s.draws.begin(), s.draws.end(), [](const MeshDraw& a, const MeshDraw& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        // Queues from 2500 up count as transparent. There sortingOrder wins over distance, so an
        // order of 1 lands on top of an order of 0 even when it is farther away.
        if (a.queue >= 2500) {
            if (a.order != b.order) return a.order < b.order;
            return a.distance > b.distance;
        }
        return a.material < b.material;
    });
    // Our world is left-handed: front faces wind clockwise on screen.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    SetMeshFrameUniforms(cam, viewProj);
    size_t i = 0;
    // Leaves i at the first transparent draw, where the merge below picks up.
    for (; i < s.draws.size() && s.draws[i].queue < 2500; ++i) DrawMesh(s.draws[i], viewProj);
    glDisable(GL_CULL_FACE);
    // Uploaded once for both the opaque batches here and the blended ones in the merge, so the
    // buffer must not be refilled until that loop is done.
    UploadFlat(s.world);
    UseFlat(viewProj);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    s.order.clear();
    for (size_t b = 0; b < s.world.batches.size(); ++b) {
        if (!s.world.batches[b].blend)
            DrawFlat(s.world.batches[b]);
        else
            s.order.push_back(b);
    }
    std::sort(s.order.begin(), s.order.end(), [&](size_t a, size_t b) {
        const DrawBatch &x = s.world.batches[a], &y = s.world.batches[b];
        if (x.order != y.order) return x.order < y.order;
        return x.sortDistance > y.sortDistance;
    });
    // Blended flat batches count as the transparent queue and interleave with transparent meshes
    // in one back-to-front order, switching programs only where the kind changes.
    constexpr int FLAT_QUEUE = 3000;
    // Decides which list the merge takes from next. A mesh in queue 2900 precedes all flat batches
    // and one in 3100 follows them. At queue 3000 and equal order the farther goes first: a mesh
    // at 12 before a batch at 8. On equal distance the batch goes first.
    auto meshFirst = [&](const MeshDraw& m, const DrawBatch& f) {
        if (m.queue != FLAT_QUEUE) return m.queue < FLAT_QUEUE;
        if (m.order != f.order) return m.order < f.order;
        return m.distance > f.sortDistance;
    };
    // Starts false because UploadFlat and UseFlat above have left the flat program and vertex
    // array bound.
    bool meshBound = false;
    size_t j = 0;
    while (i < s.draws.size() || j < s.order.size()) {
        // An exhausted list must be ruled out before meshFirst runs, since it reads the head of
        // both.
        const bool mesh =
            j == s.order.size() ||
            (i < s.draws.size() && meshFirst(s.draws[i], s.world.batches[s.order[j]]));
        if (mesh != meshBound) {
            if (mesh) {
                glEnable(GL_CULL_FACE);
                // Sets the uniforms again along with the program, whose binding UseFlat had
                // replaced.
                SetMeshFrameUniforms(cam, viewProj);
            } else {
                glDisable(GL_CULL_FACE);
                // DrawMesh left its own vertex array bound, and DrawFlat does not bind one.
                glBindVertexArray(s.flatVao);
                UseFlat(viewProj);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            }
            meshBound = mesh;
        }
        if (mesh)
            DrawMesh(s.draws[i++], viewProj);
        else
            DrawFlat(s.world.batches[s.order[j++]]);
    }
    glDisable(GL_CULL_FACE);
    if (Renderer::debugDrawing && !Debug::lines().empty()) {
        // Debug lines: two-pixel-wide screen-facing strips over everything.
        s.lines.Clear();
        s.lines.Begin(nullptr, false, true);
        // World height of one pixel at distance 1. For a 60 degree view 1080 pixels high this is 2
        // * 0.577 / 1080, about 0.00107, so at distance 10 a two-pixel line is about 0.021 units
        // wide.
        float pixel =
            2.0f * std::tan(cam.fieldOfView * 0.5f * Mathf::Deg2Rad) / std::max(1.0f, pr.height);
        for (const Debug::Line& l : Debug::lines()) {
            // Depth is measured along the view direction and held at the near plane or beyond, so
            // an end behind the camera does not get a zero or negative width.
            float d0 = std::max(cam.nearClipPlane,
                                Vector3::Dot(l.start - eye, cam.transform()->forward()));
            float d1 =
                std::max(cam.nearClipPlane, Vector3::Dot(l.end - eye, cam.transform()->forward()));
            Vector3 pts[2] = {l.start, l.end};
            float widths[2] = {2.0f * pixel * d0, 2.0f * pixel * d1};
            Color colors[2] = {l.color, l.color};
            AppendRibbon(s.lines, cam, pts, widths, colors, 2);
        }
        glDisable(GL_DEPTH_TEST);
        UploadFlat(s.lines);
        UseFlat(viewProj);
        for (const DrawBatch& b : s.lines.batches) DrawFlat(b);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// ---- [overlay] ----

void FlushOverlay() {
    State& s = S();
    if (s.ui.batches.empty()) return;
    glViewport(0, 0, Screen::width, Screen::height);
    // One unit is one pixel with the origin at the bottom left, the same space glScissor uses, so
    // clip rectangles need no conversion.
    Matrix4x4 ortho = Matrix4x4::Ortho(0, static_cast<float>(Screen::width), 0,
                                       static_cast<float>(Screen::height), -1, 1);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    UploadFlat(s.ui);
    UseFlat(ortho);
    for (const DrawBatch& b : s.ui.batches) DrawFlat(b);
    glDisable(GL_BLEND);
    s.ui.Clear();
}

class SceneSubsystem : public Subsystem {
public:
    void Render() override { RenderSystem::DrawFrame(); }
    // Drops queued quads and open clips along with the render settings, so nothing of the old
    // scene shows up in the next.
    void Reset() override {
        S().ui.Clear();
        S().clipStack.clear();
        RenderSettings::Reset();
    }
};
class OverlaySubsystem : public Subsystem {
public:
    void Render() override {
        if (RenderSystem::drawing) FlushOverlay();
        // Cleared even when drawing is off, so quads queued before the switch do not appear later.
        // Clearing the clip stack keeps a push without its pop from cutting the next frame.
        S().ui.Clear();
        S().clipStack.clear();
        // Waits until GL has carried out the frame's commands, for offscreen runs only.
        if (S().attached && S().offscreen) glFinish();
    }
};
SceneSubsystem sceneSubsystem;
OverlaySubsystem overlaySubsystem;

}  // namespace

// ---- [context] ----

bool RenderSystem::CreateOffscreenContext(std::string& error) {
    if (S().attached) return true;
    if (!CreateEglSurfacelessContext(error)) return false;
    S().usesEgl = true;
    if (!AttachCurrentContext(true, error)) {
        // Undone here because Shutdown returns early while nothing is attached and would not
        // destroy the context.
        DestroyEglContext();
        S().usesEgl = false;
        return false;
    }
    return true;
}

// Needs a GL context current on this thread. A second call does nothing and succeeds, even with
// another value for offscreen.
bool RenderSystem::AttachCurrentContext(bool offscreen, std::string& error) {
    State& s = S();
    if (s.attached) return true;
    // Makes GLEW load entry points that a core profile context does not announce through the old
    // extension string.
    glewExperimental = GL_TRUE;
    GLenum r = glewInit();
    // Without GLX (EGL contexts) GLEW still loads the GL entry points and then reports the
    // missing GLX display; that is fine for us.
    if (r != GLEW_OK && r != GLEW_ERROR_NO_GLX_DISPLAY) {
        error = std::string("GLEW: ") + reinterpret_cast<const char*>(glewGetErrorString(r));
        return false;
    }
    // GLEW leaves functions the driver does not offer as null pointers, so calling them unchecked
    // would crash.
    if (!glCreateShader || !glGenVertexArrays || !glGenFramebuffers) {
        error = "the GL context lacks OpenGL 3.3";
        return false;
    }
    // glewInit can leave an error behind on core contexts. ReadPixels judges success by
    // glGetError, so the queue is emptied first.
    while (glGetError() != GL_NO_ERROR) {
    }
    s.meshProgram = Link(MESH_VS, MESH_FS, error);
    s.flatProgram = s.meshProgram ? Link(FLAT_VS, FLAT_FS, error) : 0;
    if (!s.flatProgram) return false;
    auto U = [&](const char* n) { return glGetUniformLocation(s.meshProgram, n); };
    // Filled by position, in the order MeshUniforms declares its members. All are GLint, so the
    // compiler would not notice two swapped names.
    s.mu = {U("uModel"),  U("uViewProj"),   U("uNormalMat"),  U("uColor"),     U("uTex"),
            U("uLit"),    U("uLightDir"),   U("uLightColor"), U("uSky"),       U("uEquator"),
            U("uGround"), U("uFogMode"),    U("uFogColor"),   U("uFogParams"), U("uCameraPos"),
            U("uCone"),   U("uConeParams"), U("uTime"),       U("uConeLine"),  U("uConeLineWidth"),
            U("uConeGap")};
    s.flatViewProj = glGetUniformLocation(s.flatProgram, "uViewProj");
    s.flatTex = glGetUniformLocation(s.flatProgram, "uTex");
    glGenVertexArrays(1, &s.flatVao);
    glGenBuffers(1, &s.flatVbo);
    glBindVertexArray(s.flatVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.flatVbo);
    const GLsizei stride = sizeof(DrawVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(DrawVertex, u)));
    glEnableVertexAttribArray(2);
    // The colour is four bytes that GL scales to 0..1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(DrawVertex, r)));
    glBindVertexArray(0);
    s.offscreen = offscreen;
    s.attached = true;
    // From here on, destroyed meshes and textures can hand back their GPU copies; the hooks are
    // unset again in Shutdown.
    gMeshGpuRelease = &ReleaseMeshSlot;
    gTextureGpuRelease = &ReleaseTexture;
    s.draws.reserve(4096);
    s.order.reserve(1024);
    s.world.vertices.reserve(1 << 16);
    s.world.batches.reserve(1024);
    s.ui.vertices.reserve(1 << 14);
    s.ui.batches.reserve(512);
    Engine::AddSubsystem(&sceneSubsystem, SCENE_PRIORITY);
    Engine::AddSubsystem(&overlaySubsystem, OVERLAY_PRIORITY);
    Engine::headless = false;
    return true;
}

// Needs the context still current, since it deletes GL objects. Without an attached context it
// does nothing.
void RenderSystem::Shutdown() {
    State& s = S();
    if (!s.attached) return;
    Engine::RemoveSubsystem(&sceneSubsystem);
    Engine::RemoveSubsystem(&overlaySubsystem);
    // Runs before the hooks and the state are reset, because it needs both the slot table and the
    // live context.
    for (size_t i = 0; i < s.meshes.size(); ++i)
        if (s.meshes[i].used) ReleaseMeshSlot(static_cast<int>(i));
    gMeshGpuRelease = nullptr;
    gTextureGpuRelease = nullptr;
    // Meshes and textures that outlive the context upload again into the next one.
    for (PrimitiveType p : {PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder,
                            PrimitiveType::Cube, PrimitiveType::Plane, PrimitiveType::Quad})
        Mesh::GetPrimitive(p)->gpuSlot = -1;
    Texture2D::white()->gpuId = 0;
    SpriteLibrary::ForgetGpuCopies();
    // The glyph atlases too, or text drawn in the next context samples a dead texture.
    for (bool bold : {false, true})
        if (Font* f = Font::Loaded(bold))
            if (Texture2D* a = f->atlas()) a->gpuId = 0;
    glDeleteProgram(s.meshProgram);
    glDeleteProgram(s.flatProgram);
    glDeleteVertexArrays(1, &s.flatVao);
    glDeleteBuffers(1, &s.flatVbo);
    if (s.fbo) {
        glDeleteFramebuffers(1, &s.fbo);
        glDeleteRenderbuffers(1, &s.colorRb);
        glDeleteRenderbuffers(1, &s.depthRb);
    }
    // Copied out first, as the next line wipes the flag. The context itself goes last, after the
    // GL calls above.
    bool egl = s.usesEgl;
    s = State();
    if (egl) DestroyEglContext();
    Engine::headless = true;
}

bool RenderSystem::hasContext() {
    return S().attached;
}

int RenderSystem::drawCalls() {
    return S().drawCalls;
}
int RenderSystem::triangles() {
    return S().triangles;
}

void RenderSystem::DrawFrame() {
    State& s = S();
    if (!s.attached || !drawing) return;
    if (!EnsureTarget()) return;
    // The counters start over with each frame and go on counting through the overlay, so read them
    // after it has been flushed.
    s.drawCalls = 0;
    s.triangles = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, s.offscreen ? s.fbo : 0);
    glViewport(0, 0, Screen::width, Screen::height);
    // The whole target is blackened first, so areas no camera covers do not keep the last frame.
    glClearColor(0, 0, 0, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Copied so that sorting by depth leaves the shared camera list in its own order.
    s.cameras.assign(Camera::allCameras().begin(), Camera::allCameras().end());
    // Insertion sort: stable like stable_sort, without its temporary buffer (a heap allocation).
    for (size_t i = 1; i < s.cameras.size(); ++i)
        for (size_t j = i; j > 0 && s.cameras[j]->depth < s.cameras[j - 1]->depth; --j)
            std::swap(s.cameras[j], s.cameras[j - 1]);
    for (Camera* c : s.cameras)
        if (Exists(c)) DrawCamera(*c);
    s.lastDrawnFrame = Time::frameCount;
}

// ---- [readback] ----

bool RenderSystem::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    State& s = S();
    if (!s.attached) return false;
    width = Screen::width;
    height = Screen::height;
    rgba.resize(static_cast<size_t>(width) * height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, s.offscreen ? s.fbo : 0);
    if (!s.offscreen) glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL rows run from the bottom; images from the top.
    size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> tmp(row);
    // Swaps rows from the outside in. With a height of 5, rows 0 and 4 and rows 1 and 3 change
    // places, and row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = &rgba[static_cast<size_t>(y) * row];
        uint8_t* b = &rgba[static_cast<size_t>(height - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    // Blending also changes the stored alpha: 0.5 drawn over 1 leaves 0.5 * 0.5 + 1 * 0.5 = 0.75.
    // Forcing 255 keeps the image from having see-through spots.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return glGetError() == GL_NO_ERROR;
}

bool RenderSystem::WritePNG(const std::string& path, std::string& error) {
    State& s = S();
    if (!s.attached) {
        error = "no render context (headless run without an offscreen context)";
        return false;
    }
    // An offscreen target already drawn this frame is read as it is, overlay included. Otherwise
    // the cameras are drawn again, with drawing forced on since DrawFrame returns at once without
    // it.
    if (s.lastDrawnFrame != Time::frameCount || !s.offscreen) {
        bool was = drawing;
        drawing = true;
        DrawFrame();
        drawing = was;
    }
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    if (!ReadPixels(px, w, h)) {
        error = "reading the frame back failed";
        return false;
    }
    // Encoded in memory first: stb's own file writer does not check its writes, so a full disk
    // would leave a torn PNG behind a success.
    std::vector<uint8_t> png;
    // The encoder may deliver its output in several pieces, so each one is added at the end.
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<uint8_t>*>(context);
        const auto* bytes = static_cast<const uint8_t*>(data);
        out->insert(out->end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(append, &png, w, h, 4, px.data(), w * 4)) {
        error = "cannot encode the PNG";
        return false;
    }
    std::string ioError;
    if (!WriteWholeFile(path, png.data(), png.size(), ioError)) {
        error = "cannot write " + path + " (" + ioError + ")";
        return false;
    }
    return true;
}

bool Renderer::RenderToPNG(const std::string& path) {
    std::string error;
    if (!RenderSystem::WritePNG(path, error)) {
        Log::Error("Render", "screenshot " + path + ": " + error);
        return false;
    }
    return true;
}

// ---- UIBatch ----

bool UIBatch::active() {
    return S().attached && RenderSystem::drawing;
}

namespace {
// The pointer leads into the clip stack and is good until the next push or pop.
const Rect* CurrentClip() {
    auto& c = S().clipStack;
    return c.empty() ? nullptr : &c.back();
}
}  // namespace

void UIBatch::DrawQuad(const Vector2 corners[4], const Rect& uv, Texture2D* texture,
                       const Color& color) {
    // Corners run bottom left, top left, top right, bottom right, the same order DrawSprite and
    // DrawText use for positions.
    const Vector2 t[4] = {
        {uv.x, uv.y}, {uv.x, uv.yMax()}, {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.y}};
    DrawQuad(corners, t, texture, color);
}

void UIBatch::DrawQuad(const Vector2 corners[4], const Vector2 uvs[4], Texture2D* texture,
                       const Color& color) {
    if (!active()) return;
    DrawList& ui = S().ui;
    // Null becomes the white texture here, so such quads show their plain colour and can batch
    // together.
    ui.Begin(texture ? texture : Texture2D::white(), false, true, 0.0f, 0, CurrentClip());
    // Overlay batches keep their call order, so consecutive quads of one texture share a batch.
    Vector3 p[4] = {corners[0], corners[1], corners[2], corners[3]};
    Vector2 t[4] = {uvs[0], uvs[1], uvs[2], uvs[3]};
    ui.Quad(p, t, color);
}

void UIBatch::DrawSprite(const Rect& r, const Sprite& sprite, const Color& color) {
    Vector2 c[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
    DrawQuad(c, sprite.uvRect, sprite.texture, color);
}

void UIBatch::DrawText(const std::vector<TextRun>& runs, const Rect& rect, TextAnchor alignment,
                       bool wrap, const Color& tint) {
    if (!active()) return;
    // Kept between calls to reuse its memory, so text must be drawn from one thread.
    static std::vector<GlyphQuad> quads;
    quads.clear();
    LayoutText(runs, rect, alignment, wrap, quads);
    for (const GlyphQuad& q : quads) {
        Vector2 c[4] = {
            {q.min.x, q.min.y}, {q.min.x, q.max.y}, {q.max.x, q.max.y}, {q.max.x, q.min.y}};
        DrawQuad(c, Rect(q.uvMin.x, q.uvMin.y, q.uvMax.x - q.uvMin.x, q.uvMax.y - q.uvMin.y),
                 q.texture, q.color * tint);
    }
}

// Narrows the clip to the overlap with the current one. Outer x 0..100 and inner 50..150 give
// 50..100. With inner 200..300 the raw overlap would be 200..100, so the upper edge is raised to
// 200 and the empty rectangle hides everything.
void UIBatch::PushClipRect(const Rect& r) {
    if (!active()) return;
    auto& c = S().clipStack;
    Rect clip = r;
    if (!c.empty()) {
        const Rect& o = c.back();
        float x0 = std::max(o.x, r.x), y0 = std::max(o.y, r.y);
        float x1 = std::min(o.xMax(), r.xMax()), y1 = std::min(o.yMax(), r.yMax());
        clip = Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
    }
    c.push_back(clip);
}

// An extra pop on an empty stack is harmless, as is one whose push was ignored while drawing was
// off and nothing is stacked.
void UIBatch::PopClipRect() {
    auto& c = S().clipStack;
    if (!c.empty()) c.pop_back();
}

}  // namespace engine
