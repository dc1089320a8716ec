/*
 * Tests the mesh on the CPU side, with no graphics device: the shapes its builders make, the
 * validity check, bounds, normals, and the packed form. Packing moves the vertex and index arrays
 * into a compact copy and empties them; unpacking restores them, and marking the mesh as changed
 * drops the compact copy in favour of newly filled arrays. The revision number rises when the
 * content changes but not when it is only packed.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/render/Mesh.h"

namespace sv {
namespace {

struct Builder {
  const char* name;
  std::shared_ptr<Mesh> mesh;
};

TEST(Mesh, BuildersAreValidAndWoundOutwards) {
  const Builder builders[] = {{"box", Mesh::Box({2, 1, 3})},
                              {"cylinder", Mesh::Cylinder(0.5f, 2.0f, 12)},
                              {"sphere", Mesh::Sphere(1.0f, 12, 6)},
                              {"plane", Mesh::Plane(4, 2)}};
  for (const Builder& b : builders) {
    const Mesh& m = *b.mesh;
    ASSERT_TRUE(m.IsValid()) << b.name;
    ASSERT_EQ(m.normals.size(), m.positions.size()) << b.name;
    ASSERT_EQ(m.uvs.size(), m.positions.size()) << b.name;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
      const Vector3 a = m.positions[m.indices[t]], p1 = m.positions[m.indices[t + 1]],
                    p2 = m.positions[m.indices[t + 2]];
      const Vector3 face = Vector3::Cross(p1 - a, p2 - a);
      // The cross product's length is twice the triangle's area, so this skips triangles whose
      // corners all but coincide, where the direction means nothing.
      if (face.SqrMagnitude() < 1e-12f) continue;  // pole slivers
      const Vector3 centroid = (a + p1 + p2) / 3.0f;
      // Clockwise seen from the front: the face normal agrees with the stored one and points
      // away from the centre (the plane has no inside; its normal is up).
      EXPECT_GT(Vector3::Dot(face, m.normals[m.indices[t]]), 0.0f) << b.name << " triangle " << t / 3;
      // The centroid test works because the other shapes are convex and centred on the origin: the
      // vector from the origin to a face then points outwards.
      if (std::string(b.name) != "plane") {
        EXPECT_GT(Vector3::Dot(face, centroid), 0.0f) << b.name << " triangle " << t / 3;
      }
    }
  }
}

TEST(Mesh, BoundsFollowTheSize) {
  Vector3 mn, mx;
  Mesh::Box({2, 4, 6})->Bounds(mn, mx);
  EXPECT_EQ(mn, Vector3(-1, -2, -3));
  EXPECT_EQ(mx, Vector3(1, 2, 3));
  // The second argument is the full height, centred on the origin, so 3.0 reaches up to 1.5.
  Mesh::Cylinder(0.5f, 3.0f)->Bounds(mn, mx);
  EXPECT_NEAR(mx.y, 1.5f, 1e-6f);
  EXPECT_NEAR(mx.x, 0.5f, 1e-6f);
}

TEST(Mesh, ValidityCatchesMismatchedArrays) {
  struct Case {
    const char* name;
    void (*spoil)(Mesh&);
  };
  const Case cases[] = {
      {"index out of range",
       [](Mesh& m) {
         // Three indices are added so that the count stays a multiple of three and only the range
         // check can fail.
         m.indices.push_back(99);
         m.indices.push_back(0);
         m.indices.push_back(1);
       }},
      {"indices not triangles", [](Mesh& m) { m.indices.push_back(0); }},
      {"short normals", [](Mesh& m) { m.normals.pop_back(); }},
      {"short colours", [](Mesh& m) { m.colors.assign(m.positions.size() - 1, Color::white()); }},
      {"short uvs", [](Mesh& m) { m.uvs.pop_back(); }},
  };
  for (const Case& c : cases) {
    // Each case spoils a box of its own that was valid just before, so the failure comes from that
    // one change.
    auto m = Mesh::Box();
    EXPECT_TRUE(m->IsValid());
    c.spoil(*m);
    EXPECT_FALSE(m->IsValid()) << c.name;
  }
}

TEST(Mesh, RecalculatedNormalsMatchTheBuiltOnes) {
  auto built = Mesh::Box();
  Mesh copy = *built;
  const unsigned before = copy.Revision();
  copy.RecalculateNormals();
  EXPECT_GT(copy.Revision(), before);
  for (size_t i = 0; i < copy.normals.size(); ++i) EXPECT_EQ(copy.normals[i], built->normals[i]) << i;
}

TEST(Mesh, PackingKeepsTheShapeAndFreesTheArrays) {
  auto mesh = Mesh::Cylinder(0.5f, 2.0f, 12);
  mesh->SetColor(Color(0.2f, 0.4f, 0.6f));
  // A full copy taken before packing, since Pack empties the arrays of the mesh itself.
  const Mesh original = *mesh;
  const unsigned revision = mesh->Revision();
  Vector3 lo, hi;
  original.Bounds(lo, hi);
  mesh->Pack();
  ASSERT_TRUE(mesh->IsPacked());
  EXPECT_TRUE(mesh->positions.empty());
  EXPECT_TRUE(mesh->indices.empty());
  EXPECT_EQ(mesh->Revision(), revision);
  EXPECT_EQ(mesh->VertexCount(), original.positions.size());
  EXPECT_EQ(mesh->IndexCount(), original.indices.size());
  Vector3 plo, phi;
  mesh->Bounds(plo, phi);
  EXPECT_EQ(plo, lo);
  EXPECT_EQ(phi, hi);

  mesh->Unpack();
  ASSERT_FALSE(mesh->IsPacked());
  ASSERT_TRUE(mesh->IsValid());
  EXPECT_EQ(mesh->indices, original.indices);
  for (size_t i = 0; i < original.positions.size(); ++i) {
    EXPECT_EQ(mesh->positions[i], original.positions[i]) << i;
    // Packed normals lose some precision: a dot product of 0.999 allows about 2.6 degrees. Colours
    // may be off by one step of 255, while positions and texture coordinates must come back
    // exactly.
    EXPECT_NEAR(Vector3::Dot(mesh->normals[i], original.normals[i]), 1.0f, 1e-3f) << i;
    EXPECT_NEAR(mesh->colors[i].b, 0.6f, 1.0f / 255.0f) << i;
    EXPECT_EQ(mesh->uvs[i], original.uvs[i]) << i;
  }
}

TEST(Mesh, PackingWithIndicesOutOfRangeGivesAnEmptyMeshAndOneLogLine) {
  std::vector<CompactVertex> vertices(3);
  LogCapture log;
  // Three vertices allow indices 0 to 2, so 3 is the first one out of range. The result is an
  // empty mesh, not a null pointer.
  const auto mesh = Mesh::Packed(vertices, {0, 1, 3});
  EXPECT_EQ(mesh->VertexCount(), 0u);
  EXPECT_FALSE(mesh->IsPacked());
  EXPECT_EQ(log.Count("render: a packed mesh was given indices out of range"), 1);
}

TEST(Mesh, ChangingAPackedMeshDropsThePackedCopy) {
  auto mesh = Mesh::Box();
  mesh->Pack();
  ASSERT_TRUE(mesh->IsPacked());
  const auto bigger = Mesh::Box({2, 2, 2});
  mesh->positions = bigger->positions;
  mesh->indices = bigger->indices;
  // Needed after writing to the arrays directly: it makes the mesh let go of the packed box, so
  // Bounds reads the new one and gives 1.0, half of its size 2.
  mesh->MarkChanged();
  EXPECT_FALSE(mesh->IsPacked());
  Vector3 lo, hi;
  mesh->Bounds(lo, hi);
  EXPECT_NEAR(hi.x, 1.0f, 1e-6f);
}

}  // namespace
}  // namespace sv
