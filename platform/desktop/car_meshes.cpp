#include "platform/desktop/car_meshes.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

namespace qb {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

struct ProfilePoint {
  float z, y;
};

// One body: lengths in metres, z forward from the car's centre.
struct BodyShape {
  std::string_view name;
  float zRear, zFront;
  float halfWidth;
  float bottom;                        // sill height above the ground
  std::vector<ProfilePoint> shoulder;  // top of the lower body, rear to front
  // Glass: the rear screen meets the body at zD and the roof at zC, the windscreen the roof at
  // zB and the body at zA (zD < zC < zB < zA).
  float zD, zC, zB, zA;
  float roofY;
  bool pickupBed = false;  // the lower body behind the cab is an open load bed
};

// Wheel centres of every prefab car (its physics places them the same).
constexpr float kWheelFrontZ = 1.28f, kWheelRearZ = -1.25f, kWheelY = 0.31f, kArch = 0.4f;

const std::array<BodyShape, 4>& shapes() {
  static const std::array<BodyShape, 4> kShapes{{
      {"hatchback",
       -1.85f,
       2.0f,
       0.86f,
       0.27f,
       {{-1.85f, 0.58f}, {-1.8f, 0.86f}, {-1.6f, 0.93f}, {0.9f, 0.9f}, {1.6f, 0.8f}, {2.0f, 0.6f}},
       -1.68f,
       -1.3f,
       0.15f,
       0.95f,
       1.43f},
      {"coupe",
       -2.15f,
       2.15f,
       0.88f,
       0.25f,
       {{-2.15f, 0.62f},
        {-2.05f, 0.86f},
        {-1.7f, 0.9f},
        {0.7f, 0.83f},
        {1.8f, 0.7f},
        {2.15f, 0.55f}},
       -1.7f,
       -0.8f,
       -0.2f,
       0.75f,
       1.27f},
      {"saloon",
       -2.3f,
       2.3f,
       0.88f,
       0.27f,
       {{-2.3f, 0.62f},
        {-2.22f, 0.9f},
        {-1.55f, 0.95f},
        {0.95f, 0.9f},
        {1.9f, 0.76f},
        {2.3f, 0.58f}},
       -1.5f,
       -0.95f,
       0.2f,
       0.98f,
       1.42f},
      {"pickup",
       -2.45f,
       2.35f,
       0.9f,
       0.36f,
       {{-2.45f, 0.7f},
        {-2.4f, 1.05f},
        {-0.6f, 1.05f},
        {1.2f, 1.02f},
        {2.0f, 0.92f},
        {2.35f, 0.7f}},
       -0.62f,
       -0.5f,
       0.55f,
       1.2f,
       1.72f,
       true},
  }};
  return kShapes;
}

float interpolate(const std::vector<ProfilePoint>& pts, float z) {
  if (z <= pts.front().z) return pts.front().y;
  for (std::size_t i = 1; i < pts.size(); ++i) {
    if (z <= pts[i].z) {
      const float t = (z - pts[i - 1].z) / std::max(pts[i].z - pts[i - 1].z, 1e-4f);
      // Smoothstep between the table's points: no kinks at them.
      const float s = t * t * (3 - 2 * t);
      return pts[i - 1].y + (pts[i].y - pts[i - 1].y) * (0.5f * t + 0.5f * s);
    }
  }
  return pts.back().y;
}

// A superellipse point: `p` near 2 is round, higher is boxier.
Vec2 superellipse(float angle, float p) {
  const float c = std::cos(angle), s = std::sin(angle);
  const float e = 2 / p;
  return {std::copysign(std::pow(std::fabs(c), e), c), std::copysign(std::pow(std::fabs(s), e), s)};
}

using Ring = std::vector<Vec3>;

// How finely a car mesh is made: level 0 is the close-up one; levels 1 and 2 are for a car or a
// wheel covering fewer pixels, and keep its outline within about a pixel there.
struct Detail {
  float stationStep;  // m between the body's sections
  int bodyAround;     // points around a body section
  int roofRings, roofAround;
  int barRings, barAround;  // pillars; no pillars at 0
  int glassStations, glassAround;
  int tyreSegments, rimSegments;
  bool tread, spokes;
};
constexpr Detail kDetails[] = {
    {0.08f, 28, 16, 16, 8, 8, 28, 20, 48, 32, true, true},
    {0.2f, 16, 6, 8, 3, 4, 12, 10, 16, 12, false, true},
    {0.5f, 8, 2, 6, 0, 0, 5, 6, 8, 8, false, false},
};
constexpr int kCoarsestLevel = 2;

// Rings joined into a surface with smooth normals, each triangle wound counter-clockwise seen
// from outside (away from its ring's centre). `wrap` closes the surface along its length too;
// otherwise `caps` closes both ends with flat fans.
void addLoft(MeshData& m, const std::vector<Ring>& rings, const std::vector<Vec3>& centres,
             bool wrap, bool caps) {
  const std::size_t count = rings.size(), n = rings.front().size();
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  for (std::size_t j = 0; j < count; ++j) {
    const std::size_t jp = wrap ? (j + 1) % count : std::min(j + 1, count - 1);
    const std::size_t jm = wrap ? (j + count - 1) % count : (j == 0 ? 0 : j - 1);
    for (std::size_t i = 0; i < n; ++i) {
      const Vec3 p = rings[j][i];
      const Vec3 along = rings[jp][i] - rings[jm][i];
      const Vec3 around = rings[j][(i + 1) % n] - rings[j][(i + n - 1) % n];
      Vec3 normal = cross(around, along);
      const Vec3 out = p - centres[j];
      if (dot(normal, out) < 0) normal = normal * -1.0f;
      if (normal.length() < 1e-6f) normal = out;
      m.vertices.push_back({p, normal.length() > 1e-9f ? normal.normalized() : Vec3{0, 1, 0}});
    }
  }
  const auto tri = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vec3 pa = m.vertices[a].position, pb = m.vertices[b].position,
               pc = m.vertices[c].position;
    const Vec3 face = cross(pb - pa, pc - pa);
    if (face.length() < 1e-10f) return;  // collapsed
    const Vec3 avg = m.vertices[a].normal + m.vertices[b].normal + m.vertices[c].normal;
    if (dot(face, avg) >= 0) {
      m.indices.insert(m.indices.end(), {a, b, c});
    } else {
      m.indices.insert(m.indices.end(), {a, c, b});
    }
  };
  const std::size_t segments = wrap ? count : count - 1;
  for (std::size_t j = 0; j < segments; ++j) {
    const std::size_t k = (j + 1) % count;
    for (std::size_t i = 0; i < n; ++i) {
      const auto a = base + static_cast<std::uint32_t>(j * n + i);
      const auto b = base + static_cast<std::uint32_t>(j * n + (i + 1) % n);
      const auto c = base + static_cast<std::uint32_t>(k * n + i);
      const auto d = base + static_cast<std::uint32_t>(k * n + (i + 1) % n);
      tri(a, b, d);
      tri(a, d, c);
    }
  }
  if (wrap || !caps) return;
  for (std::size_t end : {std::size_t{0}, count - 1}) {
    const Vec3 axis =
        (end == 0 ? centres[0] - centres[1] : centres[count - 1] - centres[count - 2]);
    const Vec3 normal = axis.normalized();
    const auto c = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({centres[end], normal});
    for (const Vec3& p : rings[end]) m.vertices.push_back({p, normal});
    for (std::uint32_t i = 0; i < n; ++i) {
      const std::uint32_t a = c + 1 + i, b = c + 1 + (i + 1) % static_cast<std::uint32_t>(n);
      const Vec3 face =
          cross(m.vertices[a].position - centres[end], m.vertices[b].position - centres[end]);
      if (dot(face, normal) >= 0)
        m.indices.insert(m.indices.end(), {c, a, b});
      else
        m.indices.insert(m.indices.end(), {c, b, a});
    }
  }
}

// A box with its own flat faces, rotated by `turn` about x around the origin (spokes).
void addBox(MeshData& m, Vec3 centre, Vec3 half, float turn = 0) {
  const Quat q = Quat::fromAxisAngle({1, 0, 0}, turn);
  const std::array<Vec3, 3> axes{Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}};
  for (int a = 0; a < 3; ++a) {
    for (float sign : {-1.0f, 1.0f}) {
      const Vec3 n = axes[a] * sign;
      const Vec3 u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
      const float hn = a == 0 ? half.x : a == 1 ? half.y : half.z;
      const float hu = a == 0 ? half.y : a == 1 ? half.z : half.x;
      const float hv = a == 0 ? half.z : a == 1 ? half.x : half.y;
      const auto b = static_cast<std::uint32_t>(m.vertices.size());
      for (auto [su, sv] : {std::pair{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}}) {
        const Vec3 p = centre + n * hn + u * (su * hu) + v * (sv * hv);
        m.vertices.push_back({q.rotate(p), q.rotate(n)});
      }
      if (sign > 0)
        m.indices.insert(m.indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
      else
        m.indices.insert(m.indices.end(), {b, b + 2, b + 1, b, b + 3, b + 2});
    }
  }
}

// A thin round bar along `path` (pillars).
void addBar(MeshData& m, const std::vector<Vec3>& path, float radius, int around) {
  std::vector<Ring> rings;
  for (std::size_t j = 0; j < path.size(); ++j) {
    const Vec3 t = (path[std::min(j + 1, path.size() - 1)] - path[j == 0 ? 0 : j - 1]).normalized();
    Vec3 a = cross(t, std::fabs(t.x) < 0.9f ? Vec3{1, 0, 0} : Vec3{0, 1, 0}).normalized();
    const Vec3 b = cross(t, a);
    Ring r;
    for (int i = 0; i < around; ++i) {
      const float ang = 2 * kPi * static_cast<float>(i) / around;
      r.push_back(path[j] + (a * std::cos(ang) + b * std::sin(ang)) * radius);
    }
    rings.push_back(r);
  }
  addLoft(m, rings, path, false, true);
}

float archBottom(float z, float bottom) {
  float y = bottom;
  for (float wz : {kWheelFrontZ, kWheelRearZ}) {
    const float d = std::fabs(z - wz);
    if (d < kArch) y = std::max(y, kWheelY + std::sqrt(kArch * kArch - d * d));
  }
  return y;
}

// The glass' top line: up the windscreen, along the roof, down the rear screen.
float glassTop(const BodyShape& s, float z) {
  const float belt = interpolate(s.shoulder, z);
  const auto ease = [](float t) { return std::sin(std::clamp(t, 0.0f, 1.0f) * 0.5f * kPi); };
  if (z >= s.zB) return belt + (s.roofY - belt) * ease((s.zA - z) / (s.zA - s.zB));
  if (z <= s.zC) return belt + (s.roofY - belt) * ease((z - s.zD) / (s.zC - s.zD));
  // A slight crown over the roof's length.
  const float t = (z - s.zC) / (s.zB - s.zC);
  return s.roofY + 0.02f * std::sin(t * kPi);
}

float planWidth(const BodyShape& s, float z) {
  const float mid = 0.5f * (s.zFront + s.zRear), half = 0.5f * (s.zFront - s.zRear);
  const float u = std::fabs(z - mid) / half;
  return s.halfWidth * (1 - 0.1f * std::pow(u, 4.0f));
}

MeshData body(const BodyShape& s, const Detail& d) {
  MeshData m;
  const int kAround = d.bodyAround;
  std::vector<Ring> rings;
  std::vector<Vec3> centres;
  const int stations = static_cast<int>((s.zFront - s.zRear) / d.stationStep) + 1;
  for (int j = 0; j <= stations; ++j) {
    const float z = s.zRear + (s.zFront - s.zRear) * static_cast<float>(j) / stations;
    // Round the nose and the tail over their last 0.3 m.
    const float endDist = std::min(z - s.zRear, s.zFront - z);
    const float round = 0.55f + 0.45f * std::sqrt(std::clamp(endDist / 0.3f, 0.0f, 1.0f));
    float top = interpolate(s.shoulder, z);
    float bottom = std::min(archBottom(z, s.bottom) + (1 - round) * 0.1f, top - 0.08f);
    const float cy = 0.5f * (top + bottom);
    const float hh = 0.5f * (top - bottom) * (0.85f + 0.15f * round);
    const float hw = planWidth(s, z) * (0.9f + 0.1f * round);
    Ring r;
    for (int i = 0; i < kAround; ++i) {
      const Vec2 e = superellipse(2 * kPi * static_cast<float>(i) / kAround, 5);
      const float tumble = 1 - 0.08f * std::max(0.0f, e.y);
      r.push_back({hw * e.x * tumble, cy + hh * e.y, z});
    }
    rings.push_back(r);
    centres.push_back({0, cy, z});
  }
  addLoft(m, rings, centres, false, true);

  // The roof panel over the glass, a little wider than its top.
  rings.clear();
  centres.clear();
  const float r0 = s.zC - 0.04f, r1 = s.zB + 0.04f;
  for (int j = 0; j <= d.roofRings; ++j) {
    const float z = r0 + (r1 - r0) * static_cast<float>(j) / static_cast<float>(d.roofRings);
    const float y = glassTop(s, std::clamp(z, s.zC, s.zB)) + 0.005f;
    const float hw = planWidth(s, z) * 0.76f;
    Ring r;
    for (int i = 0; i < d.roofAround; ++i) {
      const Vec2 e = superellipse(2 * kPi * static_cast<float>(i) / d.roofAround, 6);
      r.push_back({hw * e.x, y + 0.035f * e.y, z});
    }
    rings.push_back(r);
    centres.push_back({0, y, z});
  }
  addLoft(m, rings, centres, false, true);

  // Pillars along the glass' side edges, on its surface where it turns towards the roof, and
  // a middle pillar on longer cabins.
  for (float side : {-1.0f, 1.0f}) {
    if (d.barRings == 0) break;
    std::vector<Vec3> front, rear;
    for (int j = 0; j <= d.barRings; ++j) {
      const float t = static_cast<float>(j) / static_cast<float>(d.barRings);
      const float zf = s.zA + (s.zB - s.zA) * t, zr = s.zD + (s.zC - s.zD) * t;
      for (auto [z, path] : {std::pair{zf, &front}, std::pair{zr, &rear}}) {
        const float belt = interpolate(s.shoulder, z) - 0.04f, top = glassTop(s, z);
        const float cy = 0.5f * (top + belt), hh = 0.5f * (top - belt);
        const float hw = planWidth(s, z) * (0.9f - 0.16f * 0.9f) * 0.877f;
        path->push_back({side * hw, cy + 0.8f * hh, z});
      }
    }
    addBar(m, front, 0.035f, d.barAround);
    addBar(m, rear, 0.04f, d.barAround);
    if (s.zB - s.zC > 0.9f) {
      const float z = 0.5f * (s.zB + s.zC) - 0.1f;
      const float belt = interpolate(s.shoulder, z), top = glassTop(s, z);
      addBox(m, {side * planWidth(s, z) * 0.8f, 0.5f * (belt + top), z},
             {0.04f, 0.5f * (top - belt), 0.05f});
    }
  }
  if (s.pickupBed) {
    // The bed's sides and tailgate stand above the deck.
    const float deck = 1.05f, wall = 0.12f;
    const float z0 = s.zRear + 0.05f, z1 = s.zD - 0.02f;
    for (float side : {-1.0f, 1.0f})
      addBox(m, {side * (s.halfWidth - 0.07f), deck + wall * 0.5f, 0.5f * (z0 + z1)},
             {0.06f, wall * 0.5f, 0.5f * (z1 - z0)});
    addBox(m, {0, deck + wall * 0.5f, z0 + 0.04f}, {s.halfWidth - 0.07f, wall * 0.5f, 0.05f});
  }
  return m;
}

MeshData glass(const BodyShape& s, const Detail& d) {
  MeshData m;
  std::vector<Ring> rings;
  std::vector<Vec3> centres;
  const int kAround = d.glassAround;
  const int stations = d.glassStations;
  for (int j = 0; j <= stations; ++j) {
    const float z = s.zD + (s.zA - s.zD) * static_cast<float>(j) / stations;
    const float belt = interpolate(s.shoulder, z) - 0.04f;
    const float top = std::max(glassTop(s, z), belt + 0.05f);
    const float hwLow = planWidth(s, z) * 0.9f, hwHigh = planWidth(s, z) * 0.74f;
    const float cy = 0.5f * (top + belt), hh = 0.5f * (top - belt);
    Ring r;
    for (int i = 0; i < kAround; ++i) {
      const Vec2 e = superellipse(2 * kPi * static_cast<float>(i) / kAround, 4);
      const float up = 0.5f + 0.5f * e.y;
      r.push_back({e.x * (hwLow + (hwHigh - hwLow) * up), cy + hh * e.y, z});
    }
    rings.push_back(r);
    centres.push_back({0, cy, z});
  }
  addLoft(m, rings, centres, false, true);
  return m;
}

// A ring swept around the x axis through the profile (radius, x) points.
MeshData sweepAroundX(const std::vector<Vec2>& profile, int segments, float tread) {
  MeshData m;
  std::vector<Ring> rings;
  std::vector<Vec3> centres;
  float cr = 0;
  for (Vec2 p : profile) cr += p.x / static_cast<float>(profile.size());
  for (int j = 0; j < segments; ++j) {
    const float a = 2 * kPi * static_cast<float>(j) / segments;
    // Every other step of the outermost band sits a little lower: tread blocks.
    const float groove = (j % 2) ? tread : 0;
    Ring r;
    float maxR = 0;
    for (Vec2 p : profile) maxR = std::max(maxR, p.x);
    for (Vec2 p : profile) {
      const float rad = p.x >= maxR - 1e-4f ? p.x - groove : p.x;
      r.push_back({p.y, rad * std::cos(a), rad * std::sin(a)});
    }
    rings.push_back(r);
    centres.push_back({0, cr * std::cos(a), cr * std::sin(a)});
  }
  addLoft(m, rings, centres, true, false);
  return m;
}

MeshData tyre(const Detail& d) {
  if (!d.tread)  // seen smaller: the rounded shoulders as one bevel
    return sweepAroundX({{0.33f, -0.42f},
                         {0.47f, -0.5f},
                         {0.5f, -0.36f},
                         {0.5f, 0.36f},
                         {0.47f, 0.5f},
                         {0.33f, 0.42f}},
                        d.tyreSegments, 0);
  return sweepAroundX({{0.33f, -0.42f},
                       {0.44f, -0.5f},
                       {0.485f, -0.44f},
                       {0.5f, -0.3f},
                       {0.5f, 0.3f},
                       {0.485f, 0.44f},
                       {0.44f, 0.5f},
                       {0.33f, 0.42f}},
                      d.tyreSegments, 0.012f);
}

MeshData rim(const Detail& d) {
  MeshData m = sweepAroundX({{0.27f, -0.3f}, {0.335f, -0.32f}, {0.335f, 0.42f}, {0.29f, 0.4f}},
                            d.rimSegments, 0);
  if (!d.spokes) {  // the far wheel's face: one disc across the rim
    const MeshData disc = sweepAroundX({{0.01f, 0.3f}, {0.3f, 0.3f}, {0.3f, 0.34f}, {0.01f, 0.34f}},
                                       d.rimSegments, 0);
    const auto offset = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.insert(m.vertices.end(), disc.vertices.begin(), disc.vertices.end());
    for (std::uint32_t i : disc.indices) m.indices.push_back(offset + i);
    return m;
  }
  // The hub, the dish behind the spokes, and five spokes.
  for (const MeshData& part :
       {sweepAroundX({{0.02f, -0.05f}, {0.09f, -0.05f}, {0.09f, 0.4f}, {0.02f, 0.42f}},
                     d.rimSegments / 2, 0),
        sweepAroundX({{0.01f, -0.07f}, {0.3f, -0.07f}, {0.3f, -0.04f}, {0.01f, -0.04f}},
                     d.rimSegments * 3 / 4, 0)}) {
    const auto offset = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.insert(m.vertices.end(), part.vertices.begin(), part.vertices.end());
    for (std::uint32_t i : part.indices) m.indices.push_back(offset + i);
  }
  for (int k = 0; k < 5; ++k)
    addBox(m, {0.3f, 0.18f, 0}, {0.05f, 0.12f, 0.035f}, 2 * kPi * static_cast<float>(k) / 5);
  return m;
}

MeshData ring() {
  MeshData m;
  constexpr int kSegments = 96;
  for (int i = 0; i <= kSegments; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / kSegments;
    for (float r : {0.49f, 0.5f})
      m.vertices.push_back({{r * std::cos(a), 0, r * std::sin(a)}, {0, 1, 0}});
  }
  for (std::uint32_t i = 0; i < kSegments; ++i) {
    const std::uint32_t a = 2 * i;
    // Counter-clockwise seen from above (+y).
    m.indices.insert(m.indices.end(), {a, a + 3, a + 1, a, a + 2, a + 3});
  }
  return m;
}

}  // namespace

const std::vector<std::string_view>& carBodyShapes() {
  static const std::vector<std::string_view> kNames = [] {
    std::vector<std::string_view> names;
    for (const BodyShape& s : shapes()) names.push_back(s.name);
    return names;
  }();
  return kNames;
}

std::optional<MeshData> carMesh(std::string_view name, int level) {
  if (level < 0 || level > kCoarsestLevel) return std::nullopt;
  const Detail& d = kDetails[level];
  if (name == "tyre") return tyre(d);
  if (name == "rim") return rim(d);
  if (name == "ring") return level == 0 ? std::optional(ring()) : std::nullopt;
  for (const BodyShape& s : shapes()) {
    if (name.size() == 5 + s.name.size() && name.substr(5) == s.name) {
      if (name.starts_with("body_")) return body(s, d);
    }
    if (name.size() == 6 + s.name.size() && name.substr(6) == s.name && name.starts_with("glass_"))
      return glass(s, d);
  }
  return std::nullopt;
}

}  // namespace qb
