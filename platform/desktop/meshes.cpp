/*
 * Makes triangle meshes in memory, either computed from a primitive's name or read from OBJ text.
 * Each vertex carries a position and a normal, and three indices form a triangle, so vertices are
 * repeated wherever neighbouring faces need different normals. For files, loadObjFile() checks the
 * size and reads the text, and parseObj() turns it into a mesh, splitting lines into words and
 * checking each number and index. Failures come back as an empty result with the reason in the
 * error string.
 */
#include "platform/desktop/meshes.hpp"

#include <charconv>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>

namespace qb {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

void addQuad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
  // Indices are relative to the whole mesh, so they start at the number of vertices already there:
  // the second quad gets 4, 5, 6 and 4, 6, 7. The corners must go round the face in order, since
  // the quad is split along the line from a to c.
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  for (Vec3 p : {a, b, c, d}) m.vertices.push_back({p, n});
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

MeshData box() {
  MeshData m;
  const float h = 0.5f;
  // Each face counter-clockwise seen from outside.
  addQuad(m, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});
  addQuad(m, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-1, 0, 0});
  addQuad(m, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0});
  addQuad(m, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {0, -1, 0});
  addQuad(m, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}, {0, 0, 1});
  addQuad(m, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1});
  return m;
}

MeshData plane() {
  MeshData m;
  // One quad facing +y, with no underside.
  addQuad(m, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {0, 1, 0});
  return m;
}

MeshData sphere(int rings, int segments) {
  MeshData m;
  for (int r = 0; r <= rings; ++r) {
    const float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);
    // The first column is repeated at the end to close the seam, and the poles are repeated for
    // every column. With 16 rings and 24 segments that makes 17 * 25 = 425 vertices.
    for (int s = 0; s <= segments; ++s) {
      const float th = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      Vec3 n{std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th)};
      // The direction from the centre is already a unit normal, and half of it gives a radius of
      // 0.5.
      m.vertices.push_back({n * 0.5f, n});
    }
  }
  const auto row = static_cast<std::uint32_t>(segments + 1);
  for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(rings); ++r)
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
      // b lies one ring below a. At each pole one of the two triangles has no area and draws
      // nothing.
      const std::uint32_t a = r * row + s, b = a + row;
      for (std::uint32_t i : {a, a + 1, b, a + 1, b + 1, b}) m.indices.push_back(i);
    }
  return m;
}

// A cylinder of radius 0.5 and height 1 along y.
MeshData cylinder(int segments) {
  MeshData m;
  const float h = 0.5f;
  // Each segment adds its own 4 side and 6 cap vertices, so 24 segments make 240 vertices and 288
  // indices.
  for (int s = 0; s < segments; ++s) {
    const float a0 = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
    const float a1 = 2 * kPi * static_cast<float>(s + 1) / static_cast<float>(segments);
    Vec3 p0{0.5f * std::cos(a0), 0, 0.5f * std::sin(a0)};
    Vec3 p1{0.5f * std::cos(a1), 0, 0.5f * std::sin(a1)};
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    // The points lie 0.5 from the axis, so doubling gives unit normals. Neighbouring segments get
    // the same normal at their shared edge, which makes the side look round.
    Vec3 n0 = p0 * 2, n1 = p1 * 2;
    m.vertices.push_back({p0 + Vec3{0, -h, 0}, n0});
    m.vertices.push_back({p0 + Vec3{0, h, 0}, n0});
    m.vertices.push_back({p1 + Vec3{0, h, 0}, n1});
    m.vertices.push_back({p1 + Vec3{0, -h, 0}, n1});
    // Counter-clockwise seen from outside, as every face.
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
    // Caps as fans around the centre.
    const auto c = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({{0, h, 0}, {0, 1, 0}});
    m.vertices.push_back({p0 + Vec3{0, h, 0}, {0, 1, 0}});
    m.vertices.push_back({p1 + Vec3{0, h, 0}, {0, 1, 0}});
    m.vertices.push_back({{0, -h, 0}, {0, -1, 0}});
    m.vertices.push_back({p0 + Vec3{0, -h, 0}, {0, -1, 0}});
    m.vertices.push_back({p1 + Vec3{0, -h, 0}, {0, -1, 0}});
    // The top takes its rim points in the opposite order to the bottom, because the two are seen
    // from opposite sides.
    for (std::uint32_t i : {0u, 2u, 1u, 3u, 4u, 5u}) m.indices.push_back(c + i);
  }
  return m;
}

MeshData wheel(int segments) {
  MeshData m = cylinder(segments);
  // Turn the y axis onto x: (x, y, z) -> (y, -x, z).
  for (auto& v : m.vertices) {
    // This is a rotation and not a mirroring, so the triangles keep their winding. The top cap at
    // y = 0.5 ends up at x = 0.5.
    v.position = {v.position.y, -v.position.x, v.position.z};
    v.normal = {v.normal.y, -v.normal.x, v.normal.z};
  }
  return m;
}

bool parseFloat(std::string_view s, float& out) {
  const char* end = s.data() + s.size();
  auto r = std::from_chars(s.data(), end, out);
  // The whole word must be used up, so "1.5x" is refused. from_chars ignores the locale, so the
  // decimal point is a dot on every system.
  return r.ec == std::errc() && r.ptr == end;
}

std::vector<std::string_view> words(std::string_view line) {
  // The words are views into the line, so they are valid only as long as the text behind them. A
  // carriage return counts as a blank, which lets files with Windows line ends through.
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    std::size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
    // Trailing blanks leave an empty stretch that is not stored, so callers can read the first
    // character of any word.
    if (j > i) out.push_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

// OBJ indices are 1-based, negative ones count back from the end.
bool resolveIndex(std::string_view s, std::size_t count, std::size_t& out) {
  int v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec != std::errc() || v == 0) return false;
  // With 8 entries, 1 gives 0, -1 gives 7, and both 9 and -9 are refused below.
  long idx = v > 0 ? v - 1 : static_cast<long>(count) + v;
  if (idx < 0 || static_cast<std::size_t>(idx) >= count) return false;
  out = static_cast<std::size_t>(idx);
  return true;
}

}  // namespace

std::optional<MeshData> primitiveMesh(std::string_view name) {
  if (name == "box" || name == "cube") return box();
  if (name == "sphere") return sphere(16, 24);
  if (name == "cylinder") return cylinder(24);
  if (name == "wheel") return wheel(24);
  if (name == "plane") return plane();
  return std::nullopt;
}

std::optional<MeshData> coarsePrimitiveMesh(std::string_view name, int level) {
  // Callers ask for level after level until nothing comes back, so the levels must end. Box and
  // plane have no coarser form at all.
  if (level < 1 || level > 2) return std::nullopt;
  // The sphere goes from 768 triangles at full detail to 192 and then 48.
  if (name == "sphere") return level == 1 ? sphere(8, 12) : sphere(4, 6);
  if (name == "cylinder") return cylinder(level == 1 ? 10 : 6);
  if (name == "wheel") return wheel(level == 1 ? 10 : 6);
  return std::nullopt;
}

std::optional<MeshData> parseObj(std::string_view text, std::string& error) {
  std::vector<Vec3> positions, normals;
  MeshData m;
  int lineNo = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    // A last line without a newline is still parsed; the loop then leaves through the checks for
    // the end of the text.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // Blank lines and comments count too, so the number in an error matches what an editor shows.
    ++lineNo;
    auto w = words(line);
    if (w.empty() || w[0][0] == '#') {
      if (end == text.size()) break;
      continue;
    }
    auto fail = [&](const char* what) {
      error = "line " + std::to_string(lineNo) + ": " + what;
      return std::nullopt;
    };
    if (w[0] == "v" || w[0] == "vn") {
      Vec3 p;
      // Words after the third number are ignored, so a vertex line with extra values still loads.
      if (w.size() < 4 || !parseFloat(w[1], p.x) || !parseFloat(w[2], p.y) ||
          !parseFloat(w[3], p.z))
        return fail("expected three numbers");
      (w[0] == "v" ? positions : normals).push_back(p);
    } else if (w[0] == "f") {
      if (w.size() < 4) return fail("a face needs three corners");
      std::vector<MeshData::Vertex> corners;
      bool allNormals = true;
      for (std::size_t i = 1; i < w.size(); ++i) {
        std::string_view c = w[i];
        // A corner is "3", "3/1", "3//2" or "3/1/2": the position comes before the first slash and
        // the normal after the second. The texture index between them is not read.
        std::size_t s1 = c.find('/');
        std::size_t pi = 0;
        // The count is that of the positions read so far, so a face can refer only to vertices
        // above it, and negative indices count back from this line.
        if (!resolveIndex(c.substr(0, s1), positions.size(), pi)) return fail("bad vertex index");
        MeshData::Vertex v{positions[pi], {}};
        std::size_t s2 = s1 == std::string_view::npos ? s1 : c.find('/', s1 + 1);
        std::size_t ni = 0;
        // A missing or unusable normal does not fail the file; it only sends the face to the flat
        // normal below.
        if (s2 != std::string_view::npos && s2 + 1 < c.size() &&
            resolveIndex(c.substr(s2 + 1), normals.size(), ni))
          v.normal = normals[ni].normalized();
        else
          allNormals = false;
        corners.push_back(v);
      }
      // One corner without a normal is enough to shade the whole face flat. The normal comes from
      // the first three corners and their winding, and it replaces those the other corners had.
      if (!allNormals) {
        Vec3 n = cross(corners[1].position - corners[0].position,
                       corners[2].position - corners[0].position)
                     .normalized();
        for (auto& c : corners) c.normal = n;
      }
      const auto base = static_cast<std::uint32_t>(m.vertices.size());
      m.vertices.insert(m.vertices.end(), corners.begin(), corners.end());
      // Splits the face into a fan around its first corner: five corners give 0 1 2, 0 2 3 and 0 3
      // 4. This fits convex faces.
      for (std::uint32_t i = 1; i + 1 < corners.size(); ++i)
        for (std::uint32_t k : {0u, i, i + 1}) m.indices.push_back(base + k);
    }
    // Other statements (vt, o, g, s, usemtl, mtllib) do not change the shape.
    if (end == text.size()) break;
  }
  // Text with vertices but no face counts as a failure, so the caller does not get a mesh that
  // draws nothing.
  if (m.indices.empty()) {
    error = "no faces";
    return std::nullopt;
  }
  return m;
}

std::optional<MeshData> loadObjFile(const std::filesystem::path& file, std::string& error,
                                    std::size_t maxBytes) {
  std::error_code ec;
  // With an error code, a missing file is reported through the result instead of an exception. The
  // size is checked before any reading, so an oversized file is not loaded into memory.
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) {
    error = "cannot read it";
    return std::nullopt;
  }
  if (size > maxBytes) {
    error = "larger than " + std::to_string(maxBytes) + " bytes";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read it";
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  // The temporary string lives until parseObj() returns, and the mesh holds copies, so no view
  // into the text outlasts it.
  return parseObj(text.str(), error);
}

}  // namespace qb
