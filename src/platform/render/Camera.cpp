/*
 * Keeps a camera's lens settings within usable limits and derives its view and projection matrices
 * on each call, so a moved transform shows up at once.
 */
#include "platform/render/Camera.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/math/Mathf.h"

namespace sv {

void Camera::SetFieldOfView(float degrees) { fieldOfView = Mathf::Clamp(degrees, 1.0f, 179.0f); }

void Camera::SetNearClipPlane(float metres) {
  nearClip = Mathf::Max(metres, 0.01f);
  if (farClip <= nearClip) farClip = nearClip + 0.01f;
}

// Clamped against the current near plane, so when lowering both planes set the near one first:
// with near at 0.3, asking for 0.2 gives 0.31.
void Camera::SetFarClipPlane(float metres) { farClip = Mathf::Max(metres, nearClip + 0.01f); }

Matrix4x4 Camera::WorldToCameraMatrix() const {
  const Transform& t = GetTransform();
  return Matrix4x4::WorldToCameraView(t.Position(), t.Rotation());
}

Matrix4x4 Camera::ProjectionMatrix(float aspect) const {
  return Matrix4x4::Perspective(fieldOfView, aspect > 0.0f ? aspect : 1.0f, nearClip, farClip);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world, float width, float height) const {
  const Vector4 view = WorldToCameraMatrix() * Vector4(world.x, world.y, world.z, 1.0f);
  const Vector4 clip = ProjectionMatrix(height > 0.0f ? width / height : 1.0f) * view;
  // Avoids dividing by zero for a point level with the camera. Behind it w is negative and x and y
  // come out mirrored, so check z before using them.
  const float w = clip.w != 0.0f ? clip.w : 1e-6f;
  return {(clip.x / w * 0.5f + 0.5f) * width, (clip.y / w * 0.5f + 0.5f) * height, -view.z};
}

Camera* Camera::Main() {
  Scene* scene = Scene::Current();
  if (!scene) return nullptr;
  Camera* first = nullptr;
  for (Camera* c : EnabledRegistry<Camera>::ItemsOf(*scene)) {
    if (c->GetGameObject().CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

}  // namespace sv
