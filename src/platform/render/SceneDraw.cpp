// The 3D half of the renderer: sky, meshes, line ribbons, billboards and glows for one camera.

#include <algorithm>
#include <cmath>

#include "platform/core/EnabledRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/BillboardSource.h"
#include "platform/render/Camera.h"
#include "platform/render/LensFlare.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshSetRenderer.h"
#include "platform/render/RendererImpl.h"

namespace sv {

namespace {

// Hands out the registry's own list, not a copy, so a loop over it must not enable or disable
// components of that type.
template <class T>
const std::vector<T*>& Registered(const Scene& scene) {
  return EnabledRegistry<T>::ItemsOf(scene);
}

// A layer outside 0 to 31 is in no mask; the range test also keeps the shift defined. Layer 5
// passes when bit 5 (value 32) is set.
bool InMask(const GameObject& go, uint32_t mask) {
  const int layer = go.Layer();
  return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0;
}

// Clip-space test of a box's eight corners against the six frustum planes (`mvp` takes the box's
// corners to clip space).
bool OutsideFrustum(const Matrix4x4& mvp, Vector3 mn, Vector3 mx) {
  // Counts, for each plane, the corners beyond it; only a box with all eight beyond the same plane
  // is rejected. A box off a corner of the view may still pass, which costs a draw but never loses
  // a visible mesh. Comparing with w instead of dividing by it keeps the test right for corners
  // behind the camera.
  int outside[6] = {};
  for (int i = 0; i < 8; ++i) {
    // The bits of i pick the corner: i = 5 takes the maximum x, the minimum y and the maximum z.
    const Vector3 p((i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z);
    const Vector4 c = mvp * Vector4(p.x, p.y, p.z, 1.0f);
    outside[0] += c.x < -c.w;
    outside[1] += c.x > c.w;
    outside[2] += c.y < -c.w;
    outside[3] += c.y > c.w;
    outside[4] += c.z < -c.w;
    outside[5] += c.z > c.w;
  }
  return std::any_of(std::begin(outside), std::end(outside), [](int n) { return n == 8; });
}

void PushVertex(std::vector<StreamVertex>& out, Vector3 p, Color c, float u, float v) {
  out.push_back({p.x, p.y, p.z, c.r, c.g, c.b, c.a, u, v});
}

// Two triangles: a-b-c, a-c-d.
void PushQuad(std::vector<StreamVertex>& out, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color ca, Color cb,
              Color cc, Color cd) {
  // No index buffer is used for the stream, so a and c are written twice. The uv runs from (0,0)
  // at a to (1,1) at c.
  PushVertex(out, a, ca, 0, 0);
  PushVertex(out, b, cb, 0, 1);
  PushVertex(out, c, cc, 1, 1);
  PushVertex(out, a, ca, 0, 0);
  PushVertex(out, c, cc, 1, 1);
  PushVertex(out, d, cd, 1, 0);
}

// Sizes are measured from the centre: halfW = 2 gives a quad 4 wide. `right` and `up` are expected
// to be unit vectors.
void PushBillboard(std::vector<StreamVertex>& out, Vector3 centre, Vector3 right, Vector3 up, float halfW,
                   float halfH, Color c) {
  const Vector3 r = right * halfW, u = up * halfH;
  PushQuad(out, centre - r - u, centre - r + u, centre + r + u, centre + r - u, c, c, c, c);
}

}  // namespace

void Renderer::Impl::DrawSky(Renderer& r, const Matrix4x4& viewProj, Vector3 cameraPos, int width,
                             int height) {
  const RenderSettings& s = r.settings;
  // At the far plane, depth-tested: only pixels no mesh covered are shaded.
  glEnable(GL_DEPTH_TEST);
  // The cleared depth equals the far plane's, so a plain "less" test would reject the sky
  // everywhere.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  skyProgram.Use();
  skyProgram.Set("uInvViewProj", viewProj.Inverse());
  skyProgram.Set("uCamPos", cameraPos);
  skyProgram.Set("uViewport", static_cast<float>(width), static_cast<float>(height));
  skyProgram.SetRgb("uTop", s.skyTop);
  skyProgram.SetRgb("uHorizon", s.skyHorizon);
  skyProgram.SetRgb("uGround", s.skyGround);
  // A core profile draws only with a vertex array bound, so the stream's is borrowed; nothing is
  // put into its buffer for these three vertices.
  glBindVertexArray(streamVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++r.stats.drawCalls;
  glDepthMask(GL_TRUE);
}

// Draws and empties `stream`. The caller must already have set the blend state and, on
// streamProgram, the camera and fog uniforms; only shape and fog switch are set here. DrawCamera
// passes shape 0 for ribbons, 1 for billboards and 2 for glows.
void Renderer::Impl::FlushStream(Renderer& r, GLenum mode, int shape, bool fogged) {
  if (stream.empty()) return;
  streamProgram.Use();
  streamProgram.Set("uShape", shape);
  streamProgram.Set("uFog", fogged && r.settings.fog ? 1 : 0);
  glBindVertexArray(streamVao);
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(stream.size() * sizeof(StreamVertex)), stream.data(),
               GL_STREAM_DRAW);
  glDrawArrays(mode, 0, static_cast<GLsizei>(stream.size()));
  ++r.stats.drawCalls;
  stream.clear();
}

// Gathers the visible meshes into an opaque and a blended list, uploading them as needed, then
// draws opaque meshes, sky, blended meshes, ribbons, billboards and glows. The order matters:
// whatever blends needs the finished colour and depth behind it. Height must not be 0, as the
// aspect divides by it.
void Renderer::Impl::DrawCamera(Renderer& r, Camera& camera, int width, int height) {
  const RenderSettings& s = r.settings;
  Scene& scene = r.scene;
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  const Matrix4x4 view = camera.WorldToCameraMatrix();
  const Matrix4x4 viewProj = camera.ProjectionMatrix(aspect) * view;
  const Transform& ct = camera.GetTransform();
  const Vector3 camPos = ct.Position();
  const uint32_t mask = camera.CullingMask();

  switch (camera.GetClearFlags()) {
    case Camera::ClearFlags::Skybox:
      glClear(GL_DEPTH_BUFFER_BIT);  // the sky goes in after the opaque meshes, where they left gaps
      break;
    case Camera::ClearFlags::SolidColor: {
      const Color c = camera.BackgroundColor();
      glClearColor(c.r, c.g, c.b, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    // Keeps the colours of the cameras drawn before, so this one's meshes lie over theirs whatever
    // their depth was.
    case Camera::ClearFlags::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
  }

  Vector3 lightDir(0.3f, -1.0f, 0.4f);
  Color lightColor = Color::black();
  // The first light on a valid layer sets both values and the rest are ignored. The camera's own
  // mask plays no part; with no light the colour stays black.
  for (Light* l : Registered<Light>(scene))
    if (InMask(l->GetGameObject(), Layers::AllLayers)) {
      lightDir = l->GetTransform().Forward().Normalized();
      lightColor = l->GetColor() * l->Intensity();
      break;
    }

  // These values hold for the whole camera and stay with the program while others are in use;
  // `draw` below sets only what differs between meshes.
  meshProgram.Use();
  meshProgram.Set("uViewProj", viewProj);
  meshProgram.Set("uLightDir", lightDir);
  meshProgram.SetRgb("uLightColor", lightColor);
  meshProgram.SetRgb("uAmbient", s.ambientLight);
  meshProgram.Set("uFog", s.fog ? 1 : 0);
  meshProgram.SetRgb("uFogColor", s.fogColor);
  meshProgram.Set("uFogStart", s.fogStart);
  meshProgram.Set("uFogEnd", s.fogEnd);
  meshProgram.Set("uCamPos", camPos);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);

  struct Item {
    // Points at the material handed to `consider`, which must therefore live until the draw loops
    // below have run.
    const Material* material;
    // Must stay valid while later meshes are uploaded, since drawing starts only after all have
    // been gathered.
    GpuMesh* mesh;
    Matrix4x4 model;
    Vector3 objScale;
    /// Where the mesh stands before any wrap-around shift: its windows stay lit the same.
    Vector3 seedAt;
    float distance;
    // May be less than the mesh's own count, when a far mesh is drawn in part.
    GLsizei indexCount;
  };
  // Nothing beyond the draw distance, or the far plane when it is nearer.
  const float reach = s.drawDistance > 0.0f ? std::min(s.drawDistance, camera.FarClipPlane()) : camera.FarClipPlane();
  // Near a wrapping world's edge the far side is drawn again beside it: the shifts worth trying from here.
  std::vector<Vector3> shifts{Vector3::zero()};
  if (s.wrapPeriod > 0.0f) {
    const float p = s.wrapPeriod, h = p * 0.5f;
    std::vector<float> xs{0.0f}, zs{0.0f};
    // The world spans -h to h. With a period of 1000, a camera at x = 450 and a reach of 100, 550
    // lies past 500, so +1000 is tried: a mesh at -480 then appears at 520, 70 away.
    if (camPos.x + reach > h) xs.push_back(p);
    if (camPos.x - reach < -h) xs.push_back(-p);
    if (camPos.z + reach > h) zs.push_back(p);
    if (camPos.z - reach < -h) zs.push_back(-p);
    for (float x : xs)
      for (float z : zs)
        if (x != 0.0f || z != 0.0f) shifts.push_back({x, 0.0f, z});
  }
  // Materials with an alpha below 0.999 go to `blended`, the others to `opaque`.
  std::vector<Item> opaque, blended;
  // Culled on the box round the mesh in the world before anything is uploaded: a mesh never seen never
  // takes video memory.
  // Tries `mesh` under each of `tried` (indices into shifts); true when drawn under any of them.
  auto consider = [&](const std::shared_ptr<Mesh>& mesh, const Material& material, const Matrix4x4& model,
                      Vector3 objScale, float lodDistance, int lodIndexCount, unsigned tried) {
    if (!mesh || mesh->VertexCount() == 0 || mesh->IndexCount() == 0) return false;
    Vector3 lo, hi;
    mesh->CachedBounds(lo, hi);
    const Vector3 centre = model.MultiplyPoint3x4((lo + hi) * 0.5f), half = (hi - lo) * 0.5f;
    Vector3 extent;
    // Gives the world-aligned box round the turned and scaled one: the absolute matrix entries add
    // up each local axis's share. Half sizes (2, 1, 1) turned 90 degrees about y become (1, 1, 2).
    for (int row = 0; row < 3; ++row)
      extent[row] = std::fabs(model(row, 0)) * half.x + std::fabs(model(row, 1)) * half.y +
                    std::fabs(model(row, 2)) * half.z;
    GpuMesh* g = nullptr;
    bool drawn = false;
    for (size_t k = 0; k < shifts.size(); ++k) {
      if (!(tried & (1u << k))) continue;
      const Vector3& shift = shifts[k];
      const Vector3 c = centre + shift;
      const Vector3 off = camPos - c;
      // The distance from the camera to the box, not to its centre: an offset of 30 with an extent
      // of 10 leaves 20, and inside the box it is 0. Large meshes are thus not cut while their
      // near side is within reach.
      const Vector3 gap(std::max(std::fabs(off.x) - extent.x, 0.0f), std::max(std::fabs(off.y) - extent.y, 0.0f),
                        std::max(std::fabs(off.z) - extent.z, 0.0f));
      const float d = gap.Magnitude();
      if (d > reach || OutsideFrustum(viewProj, c - extent, c + extent)) continue;
      // Uploaded at most once, under the first shift that passes. A failed upload would fail for
      // the other shifts too, hence the break.
      if (!g && !(g = Upload(mesh))) break;
      if (g->indexCount == 0) break;
      GLsizei count = g->indexCount;
      // A far mesh draws only the first lodIndexCount indices: 600 of 3000 gives 200 triangles. So
      // the coarse part must stand at the start of the index buffer. A lodDistance of 0 or less
      // turns this off.
      if (lodDistance > 0.0f && d > lodDistance) count = std::min(count, static_cast<GLsizei>(std::max(0, lodIndexCount)));
      // A lodIndexCount of 0 hides the mesh beyond its lodDistance; another shift may still bring
      // it nearer, so the loop goes on.
      if (count == 0) continue;
      const bool copy = shift.SqrMagnitude() > 0.0f;
      // The shift multiplies from the left, so it moves the mesh in world space, after its own
      // rotation and scale.
      const Matrix4x4 at = copy ? Matrix4x4::Translate(shift) * model : model;
      // Sorted by where the mesh itself lies: merged meshes all hang off objects at the world's origin.
      const float dc = Vector3::Distance(c, camPos);
      (material.color.a < 0.999f ? blended : opaque).push_back({&material, g, at, objScale, model.GetPosition(), dc, count});
      if (copy) ++r.stats.wrapCopiesDrawn;
      drawn = true;
    }
    return drawn;
  };
  // One bit for each shift: 4 shifts give 15. There are at most 9, three along x times three along
  // z.
  const unsigned allShifts = (1u << shifts.size()) - 1u;
  for (MeshRenderer* mr : Registered<MeshRenderer>(scene)) {
    // Meshes on layers this camera leaves out are counted neither as drawn nor as culled.
    if (!InMask(mr->GetGameObject(), mask)) continue;
    if (!consider(mr->GetMesh(), *mr->GetMaterial(), mr->GetTransform().LocalToWorldMatrix(),
                  mr->GetTransform().LossyScale(), mr->LodDistance(), mr->LodIndexCount(), allShifts))
      ++r.stats.meshesCulled;
  }
  // A set is asked only for its parts within reach of the camera under each shift: the rest of a map
  // costs nothing.
  std::vector<std::pair<uint32_t, unsigned>>& near = setScratch;
  for (MeshSetRenderer* set : Registered<MeshSetRenderer>(scene)) {
    if (!InMask(set->GetGameObject(), mask)) continue;
    const Matrix4x4 model = set->GetTransform().LocalToWorldMatrix();
    const Matrix4x4 toLocal = model.Inverse();
    const Vector3 scale = set->GetTransform().LossyScale();
    near.clear();
    for (size_t k = 0; k < shifts.size(); ++k) {
      // Moving the camera back by the shift is the same as moving the set forward by it. With the
      // camera at 450 and a shift of 1000 the search is centred on -550, where the far side lies.
      const Vector3 c = camPos - shifts[k];
      Vector3 lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
      // The cube of reach round the camera is taken into the set's space corner by corner. For a
      // rotated set the box round them is larger than needed, which only yields extra candidates
      // for `consider` to reject.
      for (int i = 0; i < 8; ++i) {
        const Vector3 corner(c.x + ((i & 1) ? reach : -reach), c.y + ((i & 2) ? reach : -reach),
                             c.z + ((i & 4) ? reach : -reach));
        const Vector3 p = toLocal.MultiplyPoint3x4(corner);
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
      }
      for (uint32_t part : set->PartsNear(lo, hi)) near.push_back({part, 1u << k});
    }
    // Brings the entries of one part together, so it is considered once with its shifts merged:
    // (7, 1) and (7, 4) become part 7 with bits 5.
    std::sort(near.begin(), near.end());
    int drawnParts = 0;
    for (size_t i = 0; i < near.size();) {
      unsigned tried = 0;
      const uint32_t part = near[i].first;
      for (; i < near.size() && near[i].first == part; ++i) tried |= near[i].second;
      const MeshSetRenderer::Part& p = set->Parts()[part];
      if (consider(p.mesh, *p.material, model, scale, p.lodDistance, p.lodIndexCount, tried)) ++drawnParts;
    }
    // Parts that PartsNear did not return count as culled too.
    r.stats.meshesCulled += static_cast<int>(set->Parts().size()) - drawnParts;
  }
  // Near to far, so hidden pixels fail the depth test before shading; far to near for blending.
  std::sort(opaque.begin(), opaque.end(),
            [](const Item& a, const Item& b) { return a.distance < b.distance; });
  std::sort(blended.begin(), blended.end(),
            [](const Item& a, const Item& b) { return a.distance > b.distance; });

  auto draw = [&](const Item& item) {
    const Material& m = *item.material;
    // The inverse transpose keeps normals at right angles to a surface that is stretched unevenly:
    // under a scale of (2, 1, 1) the normal (1, 1, 0) becomes (0.5, 1, 0).
    const Matrix4x4 normal = item.model.Inverse().Transpose();
    // Takes the upper 3 by 3 part, skipping the fourth element of each group of four.
    const float n9[9] = {normal.m[0], normal.m[1], normal.m[2], normal.m[4], normal.m[5],
                         normal.m[6], normal.m[8], normal.m[9], normal.m[10]};
    meshProgram.Set("uModel", item.model);
    meshProgram.SetMat3("uNormalMat", n9);
    meshProgram.Set("uObjScale", item.objScale);
    meshProgram.Set("uColor", m.color);
    meshProgram.Set("uUseVertexColor", m.useVertexColors ? 1 : 0);
    meshProgram.SetRgb("uEmissive", m.emissive);
    meshProgram.Set("uLit", m.lit ? 1 : 0);
    meshProgram.Set("uFogged", m.fogged ? 1 : 0);
    meshProgram.Set("uPattern", static_cast<int>(m.pattern));
    meshProgram.Set("uPatternColor", m.patternColor);
    meshProgram.Set("uPatternScale", m.patternScale);
    meshProgram.Set("uPatternAmount", m.patternAmount);
    // Buildings sharing a material still light different windows.
    const Vector3 at = item.seedAt;
    // Whole metres only, so a mesh at (2.5, 0, 3.9) gets 2 * 7 + 3 * 13 = 53 and keeps it until it
    // crosses a metre line.
    meshProgram.Set("uSeed", std::floor(at.x) * 7.0f + std::floor(at.z) * 13.0f + std::floor(at.y) * 3.0f);
    // A mirrored transform turns the winding around.
    glFrontFace(item.model.Determinant() < 0.0f ? GL_CCW : GL_CW);
    glBindVertexArray(item.mesh->vao);
    glDrawElements(GL_TRIANGLES, item.indexCount, item.mesh->indexType, nullptr);
    ++r.stats.drawCalls;
    ++r.stats.meshesDrawn;
    r.stats.trianglesDrawn += item.indexCount / 3;
  };
  glDisable(GL_BLEND);
  for (const Item& item : opaque) draw(item);
  if (camera.GetClearFlags() == Camera::ClearFlags::Skybox) {
    DrawSky(r, viewProj, camPos, width, height);
    // DrawSky leaves its own program in use and culling off; the blended meshes need both put
    // back.
    meshProgram.Use();
    glEnable(GL_CULL_FACE);
  }
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Blended surfaces are still tested against the opaque depth but write none, so they cannot hide
  // one another or the particles drawn later. Writing stays off until the end of this method.
  glDepthMask(GL_FALSE);
  for (const Item& item : blended) draw(item);
  // The last mesh may have been a mirrored one, which leaves the winding reversed. Culling goes
  // off because ribbons and billboards may show either side.
  glFrontFace(GL_CW);
  glDisable(GL_CULL_FACE);

  // Camera-facing geometry shares one program.
  streamProgram.Use();
  streamProgram.Set("uViewProj", viewProj);
  streamProgram.SetRgb("uFogColor", s.fogColor);
  streamProgram.Set("uFogStart", s.fogStart);
  streamProgram.Set("uFogEnd", s.fogEnd);
  streamProgram.Set("uCamPos", camPos);
  const Vector3 camRight = ct.Right(), camUp = ct.Up();

  // Lines: ribbons whose flat side turns towards the camera.
  for (LineRenderer* line : Registered<LineRenderer>(scene)) {
    // The test for two points also keeps n - 1 below from being 0.
    if (!InMask(line->GetGameObject(), mask) || line->PositionCount() < 2) continue;
    const std::vector<Vector3> pts = line->WorldPositions();
    const size_t n = pts.size();
    for (size_t i = 0; i + 1 < n; ++i) {
      // Width and colour run by point number, not by length: with 5 points the second segment goes
      // from 0.25 to 0.5.
      const float t0 = static_cast<float>(i) / static_cast<float>(n - 1);
      const float t1 = static_cast<float>(i + 1) / static_cast<float>(n - 1);
      const Vector3 a = pts[i], b = pts[i + 1];
      const Vector3 dir = b - a;
      // At right angles to both the segment and the line of sight, so the ribbon shows its full
      // width. A segment pointing straight at the camera, or of no length, has no such direction
      // and takes the camera's right instead.
      Vector3 side = Vector3::Cross(dir, camPos - (a + b) * 0.5f).Normalized();
      if (side.SqrMagnitude() < 1e-8f) side = camRight;
      // Halved because the ribbon extends to both sides of the line: widths 2 to 1 at t0 = 0.25
      // give 1.75, so 0.875 a side.
      const float w0 = (line->StartWidth() + (line->EndWidth() - line->StartWidth()) * t0) * 0.5f;
      const float w1 = (line->StartWidth() + (line->EndWidth() - line->StartWidth()) * t1) * 0.5f;
      const Color c0 = Color::LerpUnclamped(line->StartColor(), line->EndColor(), t0);
      const Color c1 = Color::LerpUnclamped(line->StartColor(), line->EndColor(), t1);
      PushQuad(stream, a - side * w0, a + side * w0, b + side * w1, b - side * w1, c0, c0, c1, c1);
    }
  }
  FlushStream(r, GL_TRIANGLES, 0, true);

  // Particles and other billboards: the blended ones far to near, then the additive ones, whose
  // order does not matter. One draw call for each kind, however many systems there are.
  glDepthMask(GL_FALSE);
  BillboardScratch& bb = billboards;
  bb.sources.clear();
  for (BillboardSource* source : Registered<BillboardSource>(scene)) {
    // A source that is not a Behaviour has no game object here to ask for a layer, so every camera
    // draws it.
    const auto* b = dynamic_cast<const Behaviour*>(source);
    if (!b || InMask(b->GetGameObject(), mask)) bb.sources.push_back(source);
  }
  for (int additive = 0; additive < 2 && !bb.sources.empty(); ++additive) {
    bb.boards.clear();
    for (BillboardSource* source : bb.sources)
      if (source->IsAdditive() == (additive == 1)) source->CollectBillboards(bb.boards);
    if (bb.boards.empty()) continue;
    auto push = [&](const Billboard& board) {
      PushBillboard(stream, board.position, camRight, camUp, board.size * 0.5f, board.size * 0.5f,
                    board.color);
    };
    if (additive == 1) {
      for (const Billboard& board : bb.boards) push(board);
    } else {
      // Sorts small pairs of distance and index, not the billboards themselves. All sources are
      // sorted together, so particles of overlapping systems blend in the right order; squared
      // distances give the same order without a root.
      bb.order.resize(bb.boards.size());
      for (size_t i = 0; i < bb.boards.size(); ++i)
        bb.order[i] = {(bb.boards[i].position - camPos).SqrMagnitude(), static_cast<uint32_t>(i)};
      std::sort(bb.order.begin(), bb.order.end(),
                [](const auto& x, const auto& y) { return x.first > y.first; });
      for (const auto& entry : bb.order) push(bb.boards[entry.second]);
    }
    // With GL_ONE the frame behind keeps its full value and the billboard's colour, scaled by its
    // alpha, is added to it.
    glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    FlushStream(r, GL_TRIANGLES, 1, true);
  }

  // Glows: additive, depth-tested so walls hide them, unfogged so sirens carry far.
  for (LensFlare* flare : Registered<LensFlare>(scene)) {
    if (flare->Brightness() <= 0.0f || !InMask(flare->GetGameObject(), mask)) continue;
    const Vector3 p = flare->GetTransform().Position();
    Color c = flare->GetColor();
    // Only the alpha is capped. At brightness 2 an alpha of 0.8 stops at 1, while the radius still
    // doubles.
    c.a = std::min(1.0f, c.a * flare->Brightness());
    const float radius = flare->Size() * flare->Brightness();
    // Pulled slightly towards the camera so the lamp's own mesh does not hide its glow.
    const Vector3 toCam = (camPos - p).Normalized();
    const Vector3 centre = p + toCam * std::min(radius * 0.5f, 0.5f);
    PushBillboard(stream, centre, camRight, camUp, radius, radius, c);
    Color streak = c;
    streak.a *= 0.5f;
    // A flat streak across the glow at half its alpha: radius 1 gives a quad 6 wide and 0.24 high.
    PushBillboard(stream, centre, camRight, camUp, radius * 3.0f, radius * 0.12f, streak);
  }
  // Set again because the additive billboard pass is skipped when it has nothing to draw.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  FlushStream(r, GL_TRIANGLES, 2, false);
  // glClear obeys the depth mask, so with it left off the next camera could not clear its depth.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace sv
