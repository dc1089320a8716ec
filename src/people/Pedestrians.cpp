#include "people/Pedestrians.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshHit.h"
#include "platform/nav/NavQueryFilter.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "traffic/StreetNavigation.h"
#include "traffic/TrafficLaneManagerRuntime.h"

namespace sv {

namespace {

/// Crossings cost more than pavements, so people walk round to them and cross only when the way goes over.
NavQueryFilter WalkFilter() {
  NavQueryFilter filter = NavQueryFilter::Walkways();
  filter.SetAreaCost(NavArea::Crossing, 3.0f);
  return filter;
}

/// On each walker's body: anything driven into them knocks them down.
class PedestrianBody : public Behaviour {
 protected:
  void OnCollisionEnter(const Collision& collision) override {
    const GameObject* other = collision.gameObject;
    if (!other || !Pedestrians::Instance) return;
    static const uint32_t vehicles = Layers::GetMask({"Bike", "Trailer", "AIVehicles"});
    if (vehicles & (1u << (other->Layer() & 31))) Pedestrians::Instance->KnockDown(GetGameObject());
  }
};

/// A point `distance` metres from `from` in a random direction, on the level of `from`.
Vector3 AwayFrom(Vector3 from, float distance) {
  const float angle = Random::Range(0.0f, 2.0f * Mathf::PI);
  return from + Vector3{std::cos(angle), 0.0f, std::sin(angle)} * distance;
}

}  // namespace

Pedestrians* Pedestrians::Instance = nullptr;

Pedestrians::Pedestrians() = default;
Pedestrians::~Pedestrians() = default;

void Pedestrians::Start() {
  if (!Instance) Instance = this;
  if (StreetNavigation* streets = StreetNavigation::Instance) streets->MeshChanged.Subscribe(this, &Pedestrians::OnMeshChanged);
  Build();
}

void Pedestrians::OnDestroy() {
  if (StreetNavigation* streets = StreetNavigation::Instance) streets->MeshChanged.Unsubscribe(this, &Pedestrians::OnMeshChanged);
  crowd.reset();
  if (Instance == this) Instance = nullptr;
}

void Pedestrians::Build() {
  if (!people || looks.empty()) return;
  const int layer = Layers::NameToLayer("Pedestrians");
  for (int i = 0; i < poolSize; ++i) {
    GameObject* go = GetScene().CreateGameObject("Pedestrian", &GetTransform());
    go->SetTag("People");
    go->SetLayer(layer);
    // A body of a person's weight, placed by the crowd every frame: a vehicle driving into it shoves it
    // aside and hardly slows, as it would not against an immovable post. Held clear of the ground.
    auto* body = go->AddComponent<Rigidbody>();
    body->SetMass(80.0f);
    body->SetUseGravity(false);
    body->SetFreezeRotation(true);
    auto* capsule = go->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.3f);
    capsule->SetHeight(1.7f);
    capsule->SetCenter({0.0f, 0.95f, 0.0f});
    go->AddComponent<PedestrianBody>();
    const Figure figure = people->Build(GetScene(), &go->GetTransform(), "Figure",
                                        looks[static_cast<size_t>(i) % looks.size()], PeopleNames::PersonController);
    go->SetActive(false);  // until placed on a pavement
    walkers.push_back({go, body, figure.Animation, -1, 0.0f});
  }
}

void Pedestrians::OnMeshChanged() {
  // The crowd lives on the old mesh, which goes after this: everyone is placed again on the new one
  // where they stand.
  const NavMesh* mesh = StreetNavigation::Instance ? StreetNavigation::Instance->Mesh() : nullptr;
  crowd.reset();
  crowdMesh = mesh;
  if (mesh) crowd = std::make_unique<NavCrowd>(*mesh, poolSize, 0.5f, WalkFilter());
  for (Walker& w : walkers) {
    w.agent = -1;
    GameObject* go = w.body.Get();
    if (!crowd || !go || !go->ActiveSelf() || w.down > 0.0f || w.watching) continue;
    NavAgentParams params;
    params.MaxSpeed = walkSpeed;
    w.agent = crowd->AddAgent(go->GetTransform().Position(), params);
    if (w.agent >= 0) NewGoal(w);
    else go->SetActive(false);
  }
}

bool Pedestrians::Place(Walker& w, Vector3 player) {
  NavMeshHit hit;
  const NavQueryFilter pavements(NavAreaBit(NavArea::Pavement));
  if (!crowdMesh->SamplePosition(AwayFrom(player, Random::Range(nearestSpawn, farthestSpawn)), 8.0f, pavements, hit))
    return false;
  NavAgentParams params;
  params.MaxSpeed = walkSpeed * Random::Range(0.8f, 1.2f);
  w.agent = crowd->AddAgent(hit.Position, params);
  if (w.agent < 0) return false;
  GameObject& go = *w.body;
  go.GetTransform().SetPositionAndRotation(hit.Position, Quaternion::Euler(0.0f, Random::Range(0.0f, 360.0f), 0.0f));
  go.SetActive(true);
  if (Rigidbody* body = w.rigidbody.Get(); body && !body->DetectCollisions()) body->SetDetectCollisions(true);
  NewGoal(w);
  return true;
}

void Pedestrians::NewGoal(const Walker& w) {
  const Vector3 at = crowd->Position(w.agent);
  NavMeshHit hit;
  const NavQueryFilter pavements(NavAreaBit(NavArea::Pavement));
  for (int attempt = 0; attempt < 4; ++attempt)
    if (crowdMesh->SamplePosition(AwayFrom(at, Random::Range(shortestWalk, longestWalk)), 8.0f, pavements, hit) &&
        crowd->SetTarget(w.agent, hit.Position))
      return;
}

void Pedestrians::KnockDown(GameObject& body) {
  for (Walker& w : walkers) {
    if (w.body.Get() != &body || w.down > 0.0f) continue;
    w.watching = false;
    if (crowd && w.agent >= 0) crowd->RemoveAgent(w.agent);
    w.agent = -1;
    w.down = lyingTime;
    // The vehicle drives on through: one contact is all the rule needs.
    if (Rigidbody* rb = w.rigidbody.Get()) {
      rb->SetVelocity({});
      rb->SetDetectCollisions(false);
    }
    if (w.animation) w.animation->SetBool(PeopleNames::Walking, false);
    Transform& t = body.GetTransform();
    t.SetRotation(t.Rotation() * Quaternion::Euler(-90.0f, 0.0f, 0.0f));
    t.SetPosition(t.Position() + Vector3{0.0f, 0.3f, 0.0f});
    return;
  }
}

void Pedestrians::GatherAt(Vector3 where) {
  if (site && (*site - where).SqrMagnitude() < 1.0f) return;
  Disperse();
  site = where;
}

void Pedestrians::Disperse() {
  site.reset();
  bystandersPlaced = false;
  for (Walker& w : walkers) {
    if (!w.watching) continue;
    w.watching = false;
    if (GameObject* go = w.body.Get()) go->SetActive(false);  // placed again by the pool
  }
}

void Pedestrians::PlaceBystanders() {
  const NavQueryFilter walkways = NavQueryFilter::Walkways();
  NavMeshHit hit;
  if (!crowdMesh->SamplePosition(*site, bystanderDistance + 6.0f, walkways, hit)) return;
  // Spots on the walkways round the site, a little apart; a site by a building has fewer sides open.
  std::vector<Vector3> spots;
  for (int k = 0; k < 24 && static_cast<int>(spots.size()) < bystanders; ++k) {
    const float angle = 2.0f * Mathf::PI * static_cast<float>(k) / 24.0f;
    const float reach = bystanderDistance + static_cast<float>(k % 3) * 2.0f;
    NavMeshHit at;
    if (!crowdMesh->SamplePosition(*site + Vector3{std::cos(angle), 0.0f, std::sin(angle)} * reach, 4.0f, walkways, at))
      continue;
    bool apart = true;
    for (const Vector3& other : spots) apart = apart && (other - at.Position).SqrMagnitude() > 1.5f * 1.5f;
    if (apart) spots.push_back(at.Position);
  }
  int placed = 0;
  for (Walker& w : walkers) {
    if (placed >= static_cast<int>(spots.size())) break;
    if (w.down > 0.0f || w.watching || !w.body) continue;
    if (w.agent >= 0) crowd->RemoveAgent(w.agent);
    w.agent = -1;
    w.watching = true;
    GameObject& go = *w.body;
    const Vector3 spot = spots[static_cast<size_t>(placed)];
    const Vector3 look{site->x - spot.x, 0.0f, site->z - spot.z};
    go.GetTransform().SetPositionAndRotation(
        spot, look.SqrMagnitude() > 0.01f ? Quaternion::LookRotation(look) : Quaternion::Identity());
    go.SetActive(true);
    if (Rigidbody* body = w.rigidbody.Get(); body && !body->DetectCollisions()) body->SetDetectCollisions(true);
    if (w.animation) w.animation->SetBool(PeopleNames::Walking, false);
    ++placed;
  }
  bystandersPlaced = placed > 0;
}

void Pedestrians::StandClear(Walker& w, Vector3 crew) {
  // Onlookers make room for the crew: one the vehicle stops beside, or the crew walks up to, steps back.
  Transform& t = w.body->GetTransform();
  Vector3 away{t.Position().x - crew.x, 0.0f, t.Position().z - crew.z};
  if (away.SqrMagnitude() > keepClearOfVehicle * keepClearOfVehicle) return;
  away = away.SqrMagnitude() > 0.01f ? away.Normalized() : Vector3{1.0f, 0.0f, 0.0f};
  NavMeshHit hit;
  if (crowdMesh->SamplePosition(t.Position() + away * (keepClearOfVehicle + 1.0f), 3.0f, NavQueryFilter::Walkways(), hit) &&
      (hit.Position - crew).SqrMagnitude() > keepClearOfVehicle * keepClearOfVehicle)
    t.SetPosition(hit.Position);
}

void Pedestrians::Update() {
  StreetNavigation* streets = StreetNavigation::Instance;
  const Transform* player = StreetNavigation::Player();
  if (!streets || streets->Mesh() != crowdMesh) OnMeshChanged();
  if (!crowd || !player) return;
  const float dt = Time::DeltaTime();
  crowd->Update(std::min(dt, 0.25f));
  const Vector3 p = player->Position();
  // The crew: the vehicle, and the player on foot with whatever they push.
  std::vector<Vector3> crewAt;
  if (const TrafficLaneManagerRuntime* traffic = TrafficLaneManagerRuntime::instance)
    for (const Ref<Transform>& t : traffic->trafficMonitoredTransforms)
      if (const Transform* at = t.Get()) crewAt.push_back(at->Position());
  if (site && !bystandersPlaced && (*site - p).SqrMagnitude() < recycleDistance * recycleDistance) PlaceBystanders();
  for (Walker& w : walkers) {
    GameObject* go = w.body.Get();
    if (go && w.watching)
      for (const Vector3& crew : crewAt) StandClear(w, crew);
    if (!go || w.watching) continue;
    if (w.down > 0.0f) {
      w.down -= dt;
      if (w.down <= 0.0f) {
        w.down = 0.0f;
        go->SetActive(false);  // back into the pool
      }
      continue;
    }
    const bool far = go->ActiveSelf() && (go->GetTransform().Position() - p).SqrMagnitude() > recycleDistance * recycleDistance;
    if (w.agent < 0 || !go->ActiveSelf() || far) {
      if (w.agent >= 0) crowd->RemoveAgent(w.agent);
      w.agent = -1;
      go->SetActive(false);
      Place(w, p);
      continue;
    }
    const Vector3 at = crowd->Position(w.agent);
    const Vector3 v = crowd->Velocity(w.agent);
    Transform& t = go->GetTransform();
    const float speed = std::sqrt(v.x * v.x + v.z * v.z);
    t.SetPosition(at);
    // Where the crowd says, not where last frame's shoves would carry them.
    if (Rigidbody* rb = w.rigidbody.Get()) rb->SetVelocity({});
    if (speed > 0.2f) t.SetRotation(Quaternion::LookRotation({v.x, 0.0f, v.z}));
    if (w.animation) {
      w.animation->SetBool(PeopleNames::Walking, speed > 0.2f);
      w.animation->SetSpeed(speed / 7.0f);
    }
    if (crowd->RemainingDistance(w.agent) < 1.0f) NewGoal(w);
  }
}

}  // namespace sv
