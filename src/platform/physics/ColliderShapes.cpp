// Shape building of the concrete colliders.

#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BulletAccess.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"

namespace sv {

namespace {
// Lower bound in metres for half extents and radii, so a zero size or scale still gives a shape
// with some volume.
constexpr float kMinSize = 1e-4f;
Vector3 AbsScale(Vector3 s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }
float MaxAxis(Vector3 v) { return std::max({v.x, v.y, v.z}); }
}  // namespace

void BoxCollider::SetCenter(Vector3 value) {
  center = value;
  MarkShapeChanged();
}
void BoxCollider::SetSize(Vector3 value) {
  size = value;
  MarkShapeChanged();
}

std::unique_ptr<ColliderShape> BoxCollider::CreateShape(Vector3 lossyScale, bool) const {
  auto out = std::make_unique<ColliderShape>();
  // Sizes use the absolute scale, while the offset keeps its sign so that mirroring moves the
  // centre across. Size (2, 1, 1) and centre (1, 0, 0) under scale (-3, 1, 1) give half extents
  // (3, 0.5, 0.5) and offset (-3, 0, 0).
  const Vector3 s = AbsScale(lossyScale);
  const Vector3 half = Vector3::Max(Vector3::Scale(AbsScale(size), s) * 0.5f, {kMinSize, kMinSize, kMinSize});
  // The margin set next is half the thinnest half extent, capped at 0.04: a half extent of 0.02
  // gives 0.01, and 0.08 or more gives 0.04.
  auto box = std::make_unique<btBoxShape>(ToBt(half));
  // Bullet keeps the margin inside the box; a thin box needs a thinner margin.
  box->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
  out->shape = std::move(box);
  out->offset = ToBt(Vector3::Scale(center, lossyScale));
  out->volume = 8.0f * half.x * half.y * half.z;
  return out;
}

void SphereCollider::SetCenter(Vector3 value) {
  center = value;
  MarkShapeChanged();
}
void SphereCollider::SetRadius(float value) {
  radius = value;
  MarkShapeChanged();
}

std::unique_ptr<ColliderShape> SphereCollider::CreateShape(Vector3 lossyScale, bool) const {
  auto out = std::make_unique<ColliderShape>();
  // A sphere cannot stretch, so the largest axis scale wins: radius 0.5 under scale (1, -3, 2)
  // becomes 1.5.
  const float r = std::max(std::fabs(radius) * MaxAxis(AbsScale(lossyScale)), kMinSize);
  out->shape = std::make_unique<btSphereShape>(r);
  out->offset = ToBt(Vector3::Scale(center, lossyScale));
  out->volume = 4.18879f * r * r * r;
  return out;
}

void CapsuleCollider::SetCenter(Vector3 value) {
  center = value;
  MarkShapeChanged();
}
void CapsuleCollider::SetRadius(float value) {
  radius = value;
  MarkShapeChanged();
}
void CapsuleCollider::SetHeight(float value) {
  height = value;
  MarkShapeChanged();
}
void CapsuleCollider::SetDirection(int axis) {
  // Clamping keeps the axis a valid index for the scale lookup in CreateShape.
  direction = std::clamp(axis, 0, 2);
  MarkShapeChanged();
}

std::unique_ptr<ColliderShape> CapsuleCollider::CreateShape(Vector3 lossyScale, bool) const {
  auto out = std::make_unique<ColliderShape>();
  const Vector3 s = AbsScale(lossyScale);
  const float along = s[direction];
  const float across =
      direction == 0 ? std::max(s.y, s.z) : (direction == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
  const float r = std::max(std::fabs(radius) * across, kMinSize);
  // Bullet takes the length between the cap centres, not the total height. Radius 0.5, height 2,
  // direction y and scale (1, 2, 3) give r = 1.5 and 4 - 3 = 1. A height too short for both caps
  // stops at 0, which leaves a sphere.
  const float cylinder = std::max(std::fabs(height) * along - 2.0f * r, 0.0f);
  if (direction == 0)
    out->shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
  else if (direction == 2)
    out->shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
  else
    out->shape = std::make_unique<btCapsuleShape>(r, cylinder);
  out->offset = ToBt(Vector3::Scale(center, lossyScale));
  // Cylinder plus the two caps, which together make one sphere.
  out->volume = 3.14159f * r * r * (cylinder + 4.0f / 3.0f * r);
  return out;
}

void MeshCollider::SetMesh(std::vector<Vector3> newVertices, std::vector<int> newTriangles) {
  const int n = static_cast<int>(newVertices.size());
  bool dropped = newTriangles.size() % 3 != 0;
  // One or two indices left over at the end cannot form a triangle and are cut off, which also
  // triggers the warning.
  newTriangles.resize(newTriangles.size() - newTriangles.size() % 3);
  // Bad triangles are squeezed out in place.
  size_t kept = 0;
  // The write position never passes the read position, so no triangle is overwritten before it has
  // been read.
  for (size_t i = 0; i + 2 < newTriangles.size(); i += 3) {
    const int a = newTriangles[i], b = newTriangles[i + 1], c = newTriangles[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
      dropped = true;
      continue;
    }
    newTriangles[kept++] = a;
    newTriangles[kept++] = b;
    newTriangles[kept++] = c;
  }
  newTriangles.resize(kept);
  if (dropped)
    Log::Warning("physics: mesh of '" + GetGameObject().Name() +
                 "' has triangles with bad indices; they were dropped");
  newVertices.shrink_to_fit();
  newTriangles.shrink_to_fit();
  // Each call makes a new block instead of editing the old one: a shape built earlier may still be
  // reading the previous arrays and keeps them alive through its meshArrays.
  data = std::make_shared<const Data>(Data{std::move(newVertices), std::move(newTriangles)});
  MarkShapeChanged();
}

void MeshCollider::SetConvex(bool value) {
  convex = value;
  MarkShapeChanged();
}

std::unique_ptr<ColliderShape> MeshCollider::CreateShape(Vector3 lossyScale, bool onBody) const {
  // Vertices are handed to Bullet as tightly packed floats, so Vector3 must have no padding.
  static_assert(sizeof(Vector3) == 3 * sizeof(float));
  const std::vector<Vector3>& vertices = data->vertices;
  const std::vector<int>& triangles = data->triangles;
  auto out = std::make_unique<ColliderShape>();
  // The result then has a null shape, which users of ColliderShape must check for, as GetBounds
  // does. A hull needs only vertices, so missing triangles matter only for the exact mesh.
  if (vertices.empty() || (triangles.empty() && !(convex || onBody))) return out;  // collides with nothing
  const bool unscaled = lossyScale.x == 1.0f && lossyScale.y == 1.0f && lossyScale.z == 1.0f;
  // The box starts inside out, so the first vertex sets both corners.
  btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
  if (!unscaled) out->scaledVertices.reserve(vertices.size() * 3);
  for (Vector3 v : vertices) {
    const btVector3 p = ToBt(Vector3::Scale(v, lossyScale));
    lo.setMin(p);
    hi.setMax(p);
    if (!unscaled) out->scaledVertices.insert(out->scaledVertices.end(), {p.x(), p.y(), p.z()});
  }
  const btVector3 extent = hi - lo;
  // This is the volume of the bounding box, not of the mesh. The floor keeps a flat mesh, such as
  // 2 x 0 x 2, from weighing nothing in the centre of mass.
  out->volume = std::max(extent.x() * extent.y() * extent.z(), 1e-6f);
  if (convex || onBody) {
    // A moving body cannot carry exact triangles: its hull stands in for them.
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false puts off the bounds update, which then runs once after the last point instead
    // of once per point.
    for (Vector3 v : vertices) hull->addPoint(ToBt(Vector3::Scale(v, lossyScale)), false);
    hull->recalcLocalAabb();
    hull->setMargin(0.01f);
    out->shape = std::move(hull);
    // The hull holds its own copy of the points, so the scaled list is no longer needed.
    out->scaledVertices.clear();
    return out;
  }
  // Bullet reads index and vertex arrays in place without copying them, so the shape must share
  // ownership of the data.
  out->meshArrays = data;
  btIndexedMesh part;
  part.m_numTriangles = static_cast<int>(triangles.size() / 3);
  part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(triangles.data());
  part.m_triangleIndexStride = 3 * static_cast<int>(sizeof(int));
  part.m_numVertices = static_cast<int>(vertices.size());
  // At scale 1 the collider's own vertices are used directly. Otherwise the pointer goes into
  // scaledVertices, which must not grow or be cleared from here on.
  part.m_vertexBase = unscaled ? reinterpret_cast<const unsigned char*>(vertices.data())
                               : reinterpret_cast<const unsigned char*>(out->scaledVertices.data());
  part.m_vertexStride = 3 * static_cast<int>(sizeof(float));
  part.m_indexType = PHY_INTEGER;
  part.m_vertexType = PHY_FLOAT;
  auto array = std::make_unique<btTriangleIndexVertexArray>();
  array->addIndexedMesh(part, PHY_INTEGER);
  out->shape = std::make_unique<btBvhTriangleMeshShape>(array.get(), true);
  // The triangle shape keeps a raw pointer to this interface, so both must live in the same
  // ColliderShape.
  out->mesh = std::move(array);
  return out;
}

}  // namespace sv
