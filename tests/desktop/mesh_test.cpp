// Meshes: the primitives are closed, unit-sized and face outwards; the OBJ reader takes the
// common forms and names what is wrong with a bad file.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/desktop/meshes.hpp"

namespace qb {
namespace {

TEST(Primitives, AreOneUnitAcrossAndFaceOutwards) {
  struct Case {
    const char* name;
    Vec3 size;
  } cases[] = {{"box", {1, 1, 1}},
               {"sphere", {1, 1, 1}},
               {"cylinder", {1, 1, 1}},
               {"wheel", {1, 1, 1}},
               {"plane", {1, 0, 1}}};
  for (const auto& c : cases) {
    auto m = primitiveMesh(c.name);
    ASSERT_TRUE(m) << c.name;
    ASSERT_EQ(m->indices.size() % 3, 0u) << c.name;
    // Both corners start inside out, so the first vertex replaces them wherever it lies.
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const auto& v : m->vertices) {
      lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y),
            std::min(lo.z, v.position.z)};
      hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y),
            std::max(hi.z, v.position.z)};
      EXPECT_NEAR(v.normal.length(), 1, 1e-4f) << c.name;
    }
    EXPECT_NEAR(hi.x - lo.x, c.size.x, 1e-4f) << c.name;
    EXPECT_NEAR(hi.y - lo.y, c.size.y, 1e-4f) << c.name;
    EXPECT_NEAR(hi.z - lo.z, c.size.z, 1e-4f) << c.name;
    // Every triangle's normals point away from the centre (a plane's point up).
    for (std::size_t i = 0; i < m->indices.size(); i += 3) {
      const auto& a = m->vertices[m->indices[i]];
      const auto& b = m->vertices[m->indices[i + 1]];
      const auto& d = m->vertices[m->indices[i + 2]];
      const Vec3 centroid = (a.position + b.position + d.position) / 3;
      // The centroid serves as the outward direction for shapes that surround the origin. A flat
      // plane encloses nothing, so its centroids cannot tell front from back and up is given
      // instead.
      const Vec3 outward = std::string(c.name) == "plane" ? Vec3{0, 1, 0} : centroid;
      EXPECT_GE(dot(a.normal, outward), -1e-4f) << c.name << " triangle " << i / 3;
    }
  }
  EXPECT_FALSE(primitiveMesh("meshes/car.obj"));
}

// Every level of every primitive winds its triangles counter-clockwise seen from outside (the
// window draws closed ones with back faces culled), and a coarse level keeps the size.
TEST(Primitives, WindCounterClockwiseFromOutsideAtEveryLevel) {
  for (const char* name : {"box", "sphere", "cylinder", "wheel", "plane"}) {
    std::vector<MeshData> levels{*primitiveMesh(name)};
    // Collects coarse levels until the call returns an empty result, which is what ends the loop.
    // Box and plane have none at level 1 and stay at one entry; the round shapes add levels 1 and
    // 2 to make three.
    for (int level = 1; auto coarse = coarsePrimitiveMesh(name, level); ++level)
      levels.push_back(*coarse);
    EXPECT_EQ(levels.size(), std::string(name) == "box" || std::string(name) == "plane" ? 1u : 3u)
        << name;
    for (std::size_t l = 0; l < levels.size(); ++l) {
      const MeshData& m = levels[l];
      float reach = 0;
      for (const auto& v : m.vertices) reach = std::max(reach, v.position.length());
      // The expected reach is the distance of level 0's farthest vertex from the origin, worked
      // out by a lambda called on the spot. A coarse level may drop vertices but must keep one
      // that far out.
      EXPECT_NEAR(reach, levels[0].vertices.empty() ? 0 : [&] {
        float r = 0;
        for (const auto& v : levels[0].vertices) r = std::max(r, v.position.length());
        return r;
      }(), 1e-4f) << name << " level " << l;
      for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        const Vec3 a = m.vertices[m.indices[i]].position;
        const Vec3 b = m.vertices[m.indices[i + 1]].position;
        const Vec3 d = m.vertices[m.indices[i + 2]].position;
        const Vec3 centroid = (a + b + d) / 3;
        const Vec3 outward = std::string(name) == "plane" ? Vec3{0, 1, 0} : centroid;
        // By the right-hand rule this points to the side from which a, b, d run counter-clockwise:
        // (0,0,0), (1,0,0), (0,1,0) give (0,0,1). Its length is twice the triangle's area, so a
        // collapsed triangle would give 0 and fail the strict comparison below if it were not
        // skipped.
        const Vec3 facing = cross(b - a, d - a);
        if (facing.length() < 1e-6f) continue;  // at the sphere's poles: nothing to draw
        EXPECT_GT(dot(facing, outward), 0) << name << " level " << l << " triangle " << i / 3;
      }
    }
  }
}

TEST(ObjReader, ReadsTheCommonForms) {
  struct Case {
    const char* what;
    const char* text;
    // Face indices count from 1, and negative ones count back from the latest vertex, so -3 -2 -1
    // after three vertices means 1 2 3. One text ends without a newline, and its last face must
    // still be read.
    std::size_t triangles;
  } cases[] = {
      {"triangle", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", 1},
      {"quad becomes two", "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n", 2},
      {"with normals and uvs", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvn 0 0 1\nf 1/1/1 2/1/1 3/1/1\n",
       1},
      {"normals without uvs", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//1 3//1", 1},
      {"negative indices", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf -3 -2 -1\n", 1},
      {"comments, groups, CRLF",
       "# x\r\no a\r\nv 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\ns 1\r\nf 1 2 3\r\n", 1},
  };
  for (const auto& c : cases) {
    std::string error;
    auto m = parseObj(c.text, error);
    ASSERT_TRUE(m) << c.what << ": " << error;
    EXPECT_EQ(m->indices.size(), 3 * c.triangles) << c.what;
    // Without vn lines the normal follows from the winding: edges (1,0,0) and (0,1,0) cross to +z.
    EXPECT_NEAR(m->vertices[0].normal.z, 1, 1e-5f) << c.what;  // given or computed, +z here
  }
}

TEST(ObjReader, NamesWhatIsWrong) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"v 0 0 0\nv 1 0 0\nf 1 2 3\n", "line 3: bad vertex index"},
      {"v 0 0\n", "line 1: expected three numbers"},
      {"v 0 0 0\nv 1 0 0\nf 1 2\n", "line 3: a face needs three corners"},
      {"v 0 0 0\n", "no faces"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(parseObj(c.text, error)) << c.text;
    // The wording is compared exactly, with lines counted from 1. Index 3 with only two vertices
    // is reported at the face's line; a text without faces has no line to name.
    EXPECT_EQ(error, c.error) << c.text;
  }
  std::string error;
  EXPECT_FALSE(loadObjFile("/nonexistent/car.obj", error));
  EXPECT_EQ(error, "cannot read it");
}

}  // namespace
}  // namespace qb
