#include "vehicles/CrashResponse.h"

#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace sv {

void CrashResponse::OnCollisionEnter(const Collision& collision) {
  static const uint32_t town = Layers::GetMask({"Buildings", "Props", "Terrain"});
  if (collision.rigidbody || !collision.gameObject || collision.contacts.empty()) return;
  if ((town & (1u << collision.gameObject->Layer())) == 0) return;
  Rigidbody* body = GetGameObject().GetComponent<Rigidbody>();
  if (!body) return;
  // The normal points from the wall towards the vehicle; the other side stands still, so the relative
  // velocity (taken before the step) is the vehicle's own, reversed.
  const Vector3 normal = collision.contacts[0].normal;
  const float into = Vector3::Dot(collision.relativeVelocity, normal);
  // A wall face, not the ground the wheels roll on: a steep knock sideways.
  if (into < MinimumImpactSpeed || normal.y > 0.7f) return;
  const Vector3 velocity = body->Velocity();
  const float out = Vector3::Dot(velocity, normal);
  body->SetVelocity(velocity + normal * (into * Bounce - out));
  Crashed.Invoke(into);
}

}  // namespace sv
