#pragma once
// The vehicle's damage model: the body mesh's vertex positions (object-local metres) as plain data,
// dented around the contact point of every impact in proportion to its impulse, and restored by
// Repair. It listens to the contact callbacks of its own object; the renderer draws Vertices() and
// re-uploads them whenever Version() changes.

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace sv {

struct VehicleDamageSettings {
  float MinImpulse = 1500.0f;      ///< N·s; gentler impacts (kerbs, nudges) leave no dent.
  float DentPerImpulse = 2.0e-5f;  ///< Metres of dent per N·s above MinImpulse, at the contact point.
  float MaxDentPerImpact = 0.25f;  ///< Metres one impact may push a vertex at most.
  float MaxDeformation = 0.45f;    ///< Metres a vertex may end up from its original place at most.
  float Radius = 1.2f;             ///< Metres around the contact point that dent, falling off to 0.
};

class VehicleDamage final : public Behaviour {
 public:
  /// The undamaged mesh; also the shape Repair restores. Any dents so far are dropped.
  void SetMesh(std::vector<Vector3> vertices);
  const std::vector<Vector3>& OriginalVertices() const { return original; }
  /// The mesh as deformed now, vertex for vertex with OriginalVertices().
  const std::vector<Vector3>& Vertices() const { return current; }

  void SetSettings(const VehicleDamageSettings& value) { settings = value; }
  const VehicleDamageSettings& Settings() const { return settings; }

  /// Dents the mesh around `localPoint` (object-local metres), pushing vertices along `localDirection`
  /// (object-local, into the body; normalised here) by an amount in proportion to `impulse` (N·s).
  /// Returns whether any vertex moved.
  bool Dent(Vector3 localPoint, Vector3 localDirection, float impulse);
  /// Restores the original shape.
  void Repair();
  /// Largest distance (m) of any vertex from its original place.
  float MaxDisplacement() const;
  bool IsDamaged() const { return MaxDisplacement() > 0.0f; }
  /// Changes whenever the vertices change.
  uint64_t Version() const { return version; }

  void OnCollisionEnter(const Collision& collision) override;

 private:
  VehicleDamageSettings settings;
  std::vector<Vector3> original;
  std::vector<Vector3> current;
  uint64_t version = 0;
};

}  // namespace sv
