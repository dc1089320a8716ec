#pragma once
// A view into the scene from the object's transform, looking along its forward (z) with its up (y).
// Cameras draw in ascending depth; each one draws the objects whose layer is in its culling mask.

#include <cstdint>

#include "platform/core/EnabledRegistry.h"
#include "platform/core/Layers.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"

namespace sv {

class Camera : public RegisteredBehaviour<Camera> {
 public:
  enum class ClearFlags {
    Skybox,      ///< The sky gradient of the render settings.
    SolidColor,  ///< The background colour.
    DepthOnly,   ///< Keeps what earlier cameras drew (overlays).
  };

  /// Vertical field of view in degrees, clamped to 1..179; 60 by default.
  float FieldOfView() const { return fieldOfView; }
  void SetFieldOfView(float degrees);
  /// Metres; the near plane is kept above 0.01 m and the far plane beyond the near one.
  float NearClipPlane() const { return nearClip; }
  float FarClipPlane() const { return farClip; }
  void SetNearClipPlane(float metres);
  void SetFarClipPlane(float metres);

  ClearFlags GetClearFlags() const { return clearFlags; }
  void SetClearFlags(ClearFlags value) { clearFlags = value; }
  Color BackgroundColor() const { return backgroundColor; }
  void SetBackgroundColor(Color value) { backgroundColor = value; }
  /// One bit per layer (Layers::GetMask); everything by default.
  uint32_t CullingMask() const { return cullingMask; }
  void SetCullingMask(uint32_t value) { cullingMask = value; }
  /// Draw order between cameras: lower first.
  float Depth() const { return depth; }
  void SetDepth(float value) { depth = value; }

  /// World to OpenGL view space (looking down -z).
  Matrix4x4 WorldToCameraMatrix() const;
  /// OpenGL projection for a frame of `aspect` (width / height).
  Matrix4x4 ProjectionMatrix(float aspect) const;
  /// A world point to screen pixels (lower-left origin, y up) for a frame of `width` x `height`;
  /// z is the distance in front of the camera in metres (negative: behind it).
  Vector3 WorldToScreenPoint(Vector3 world, float width, float height) const;

  /// The enabled camera tagged "MainCamera" in the current scene, else the first enabled camera; null
  /// when there is none.
  static Camera* Main();

 private:
  float fieldOfView = 60.0f;
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  ClearFlags clearFlags = ClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  uint32_t cullingMask = Layers::AllLayers;
  float depth = 0.0f;
};

}  // namespace sv
