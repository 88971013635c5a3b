// FrameworkExtensions: the non-template helpers.
#include "kitbag/utils/framework_extensions.h"

#include <cmath>

#include "engine/core/log.h"

namespace kitbag {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace {
// Implements small value helpers that either change their argument by reference or return a new
// value, plus two recursive walks over the scene hierarchy. Plain random helpers take their draws
// from the engine's global generator. Weighted picks instead run through PickIndex and
// PickWeighted to Draw01, which advances the one generator held in _r(), so their results depend
// on how many weighted picks came before. The constant here is the length at or below which a
// vector is not rescaled, which also avoids dividing by zero.
constexpr float LENGTH_EPSILON = 0.00001f;
}

void extensions_detail::Warn(const std::string& message) {
    engine::Log::Warning("EXTENSIONS (KB)", message);
}

void extensions_detail::InstantiateFailed(const engine::Object* source) {
    // Stays "null" when Exists rejects the source, so neither its name nor its type is read.
    std::string text = "null";
    if (engine::Exists(source)) text = source->name + " (" + source->GetTypeInfo()->Name() + ")";
    engine::Log::Error("EXTENSIONS (KB)", "Failed to instantiate Object " + text);
}

// Fraction(-2.75) gives -0.75, and Whole gives the matching -2.
float FrameworkExtensions::Fraction(float f) {
    return f - std::trunc(f);
}

int FrameworkExtensions::Whole(float f) {
    return static_cast<int>(f);
}

// Two tests allow the ends in either order: for f = 3, a = 5, b = 1 the first fails and the second
// holds. A NaN gives false.
bool FrameworkExtensions::InBetween(float f, float a, float b) {
    return (a <= f && f <= b) || (b <= f && f <= a);
}

// The limits sit 0.01 off 180 so that an angle of exactly 180 stays put, while -180 becomes 180.
// One turn is added or removed per pass.
void FrameworkExtensions::To180Deg(float& ang) {
    while (ang > 180.01f) ang -= 360.0f;
    while (ang < -179.99f) ang += 360.0f;
}

// Both ends are kept, so 720 becomes 360 while 0 stays 0; callers comparing angles must treat the
// two as the same direction. -90 becomes 270.
void FrameworkExtensions::To360Deg(float& ang) {
    while (ang < 0.0f) ang += 360.0f;
    while (ang > 360.0f) ang -= 360.0f;
}

// The result becomes the next call's start, so repeated calls close in on the target: from 0
// towards 10 with step 0.5, f is 5, 7.5, then 8.75.
void FrameworkExtensions::Lerp(float& f, float tar, float step) {
    f = engine::Mathf::Lerp(f, tar, step);
}

// The old f is ignored: a = 10, tar = 20, t = 0.25 gives 12.5.
void FrameworkExtensions::Lerp(float& f, float a, float tar, float t) {
    f = engine::Mathf::Lerp(a, tar, t);
}

void FrameworkExtensions::Random(float& f) {
    f = engine::Random::value();
}

void FrameworkExtensions::Random(float& f, float max) {
    f = engine::Random::value() * max;
}

void FrameworkExtensions::Random(float& f, float min, float max) {
    f = engine::Random::Range(min, max);
}

void FrameworkExtensions::Random(int& i, int max) {
    i = engine::Random::Range(0, max);
}

void FrameworkExtensions::Random(int& i, int min, int max) {
    i = engine::Random::Range(min, max);
}

void FrameworkExtensions::Random(Color& c) {
    c.r = engine::Random::value();
    c.g = engine::Random::value();
    c.b = engine::Random::value();
    c.a = 1.0f;
}

void FrameworkExtensions::Random(Vector3& v) {
    v.x = engine::Random::value();
    v.y = engine::Random::value();
    v.z = engine::Random::value();
}

void FrameworkExtensions::Random(Vector2& v) {
    v.x = engine::Random::value();
    v.y = engine::Random::value();
}

float FrameworkExtensions::GetRandom(const Vector2& v) {
    return engine::Random::Range(v.x, v.y);
}

float FrameworkExtensions::GetRandomChoice(const Vector2& v) {
    return engine::Random::value() >= 0.5f ? v.x : v.y;
}

// Each component has its own draw, so the result can lie anywhere in the box spanned by a and b,
// not just on the line between them.
void FrameworkExtensions::MixRandom(Vector3& me, const Vector3& a, const Vector3& b) {
    me.x = engine::Random::Range(a.x, b.x);
    me.y = engine::Random::Range(a.y, b.y);
    me.z = engine::Random::Range(a.z, b.z);
}

engine::RandomGenerator& FrameworkExtensions::_r() {
    // Built on the first call and then shared, so every run starts from the same seed.
    static engine::RandomGenerator generator(DEFAULT_SEED);
    return generator;
}

double FrameworkExtensions::Draw01() {
    // Dividing by 2 to the 32nd keeps the largest 32-bit draw, 4294967295, just below 1.
    // PickWeighted narrows this to float, where such a value can round up to 1 and leave no item
    // picked.
    return static_cast<double>(_r().NextUInt()) / 4294967296.0;
}

// All-zero weights also pick nothing and give 0, since a draw of 0 is never below a weight of 0.
float FrameworkExtensions::GetRandomArg(const std::vector<float>& vals) {
    if (vals.empty()) return -1.0f;
    int i = PickIndex(vals);
    return i < 0 ? 0.0f : vals[static_cast<size_t>(i)];
}

int FrameworkExtensions::GetRandom(const std::vector<float>& vals) {
    // Returns before PickIndex, so an empty array does not advance the generator.
    if (vals.empty()) return -1;
    int picked = PickIndex(vals);
    return picked < 0 ? 0 : picked;
}

// Weights need not add up to 1. For {1, 3, 6} the sum is 10; a draw of 0.35 gives 3.5, which is
// not below 1, so 2.5 remains, which is below 3, and index 1 is picked.
int FrameworkExtensions::PickIndex(const std::vector<float>& vals) {
    float sum = 0.0f;
    for (float v : vals) sum += v;
    return PickWeighted(sum, vals.size(), [&](size_t i) { return vals[i]; });
}

Vector3 FrameworkExtensions::Set(const Vector3& obj, const Vector2& v) {
    return {v.x, v.y, obj.z};
}

Vector3 FrameworkExtensions::Set(const Vector3& obj, const Vector2z& v) {
    return {v.x, obj.y, v.z};
}

// Nothing of the first argument survives, as all three components are supplied.
Vector3 FrameworkExtensions::Set(const Vector3&, const Vector2& v, float z) {
    return {v.x, v.y, z};
}

Vector2 FrameworkExtensions::SetX(const Vector2& obj, float xVal) {
    return {xVal, obj.y};
}

Vector2 FrameworkExtensions::SetY(const Vector2& obj, float yVal) {
    return {obj.x, yVal};
}

Vector3 FrameworkExtensions::SetZ(const Vector2& obj, float zVal) {
    return {obj.x, obj.y, zVal};
}

Vector3 FrameworkExtensions::SetX(const Vector3& obj, float xVal) {
    return {xVal, obj.y, obj.z};
}

Vector3 FrameworkExtensions::SetY(const Vector3& obj, float yVal) {
    return {obj.x, yVal, obj.z};
}

Vector3 FrameworkExtensions::SetZ(const Vector3& obj, float zVal) {
    return {obj.x, obj.y, zVal};
}

Vector3 FrameworkExtensions::IncX(const Vector3& obj, float d) {
    return {obj.x + d, obj.y, obj.z};
}

Vector3 FrameworkExtensions::IncY(const Vector3& obj, float d) {
    return {obj.x, obj.y + d, obj.z};
}

Vector3 FrameworkExtensions::IncZ(const Vector3& obj, float d) {
    return {obj.x, obj.y, obj.z + d};
}

Vector2 FrameworkExtensions::IncX(const Vector2& obj, float d) {
    return {obj.x + d, obj.y};
}

Vector2 FrameworkExtensions::IncY(const Vector2& obj, float d) {
    return {obj.x, obj.y + d};
}

Vector3 FrameworkExtensions::MultX(const Vector3& v, float val) {
    return {v.x * val, v.y, v.z};
}

Vector3 FrameworkExtensions::MultY(const Vector3& v, float val) {
    return {v.x, v.y * val, v.z};
}

Vector3 FrameworkExtensions::MultZ(const Vector3& v, float val) {
    return {v.x, v.y, v.z * val};
}

// For (3, 4) and L = 10 the length is 5, the factor 2 and the result (6, 8). A negative L reverses
// the direction.
Vector2 FrameworkExtensions::SetLength(const Vector2& v, float L) {
    float len = v.magnitude();
    return len > LENGTH_EPSILON ? v * (L / len) : v;
}

Vector3 FrameworkExtensions::SetLength(const Vector3& v, float L) {
    float len = v.magnitude();
    return len > LENGTH_EPSILON ? v * (L / len) : v;
}

// Adding 5 to (3, 4) gives (6, 8). A dL below minus the current length flips the vector: -10 gives
// (-3, -4).
Vector2 FrameworkExtensions::IncLength(const Vector2& v, float dL) {
    float len = v.magnitude();
    return len > LENGTH_EPSILON ? v * ((len + dL) / len) : v;
}

Vector3 FrameworkExtensions::IncLength(const Vector3& v, float dL) {
    float len = v.magnitude();
    return len > LENGTH_EPSILON ? v * ((len + dL) / len) : v;
}

Vector2 FrameworkExtensions::ToVector2(const Vector2z& v) {
    return {v.x, v.z};
}

Vector2 FrameworkExtensions::ToXZ(const Vector3& v) {
    return {v.x, v.z};
}

Color FrameworkExtensions::SetAlpha(const Color& c, float alpha) {
    return {c.r, c.g, c.b, alpha};
}

Color FrameworkExtensions::Reverse(const Color& c) {
    return {1.0f - c.r, 1.0f - c.g, 1.0f - c.b, c.a};
}

namespace {
// Channel times 255, truncated toward zero, wrapped into a byte (non-numbers count as 0).
uint8_t ChannelByte(float v) {
    double t = std::trunc(static_cast<double>(v * 255.0f));
    // Infinity and NaN must leave here, because fmod and the byte cast have no usable result for
    // them.
    if (!std::isfinite(t)) return 0;
    double m = std::fmod(t, 256.0);
    // fmod keeps the sign, so a channel of -0.1 arrives as -25 and becomes 231, or E7.
    if (m < 0) m += 256.0;
    return static_cast<uint8_t>(m);
}
}  // namespace

// (1, 0.5, 0, 1) gives "FF7F00FF": 0.5 times 255 is 127.5, cut to 127.
std::string FrameworkExtensions::ToHex(const Color& c) {
    return ByteToHexString(ChannelByte(c.r)) + ByteToHexString(ChannelByte(c.g)) +
           ByteToHexString(ChannelByte(c.b)) + ByteToHexString(ChannelByte(c.a));
}

std::string FrameworkExtensions::ByteToHexString(uint8_t b) {
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    return {DIGITS[b >> 4], DIGITS[b & 0x0F]};
}

std::string FrameworkExtensions::GetPath(const engine::Transform* current) {
    if (!current) return "";
    const std::string& name = current->gameObject()->name;
    if (!current->parent()) return "/" + name;
    // Recursion puts the ancestors in front; the root case above ends it.
    return GetPath(current->parent()) + "/" + name;
}

// Names must match exactly, and obj itself counts. A match deep under the first child wins over a
// direct child that comes later.
engine::Transform* FrameworkExtensions::FindDeep(engine::Transform* obj, std::string_view id) {
    if (!obj) return nullptr;
    if (obj->gameObject()->name == id) return obj;
    for (int i = 0; i < obj->childCount(); ++i)
        if (engine::Transform* found = FindDeep(obj->GetChild(i), id)) return found;
    return nullptr;
}

}  // namespace kitbag
