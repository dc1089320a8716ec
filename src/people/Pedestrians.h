#pragma once
// People walking the pavements round the player: a small pool of figures on the street navigation
// mesh's walkways, steered together by a crowd so they pass each other, each walking to a point a
// street or two away and crossing the roads at the crossings. One left far behind is moved to a
// pavement near the player out of sight of where it was. Each is tagged "People": the player's vehicle
// reports a hit on one (the game flow fails the job), and a person who is hit falls and stays down a
// while before the pool uses them again.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "people/PeopleLibrary.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Vector3.h"

namespace sv {

class GameObject;
class NavCrowd;
class NavMesh;
class Rigidbody;
class Transform;

class Pedestrians : public Behaviour {
 public:
  static Pedestrians* Instance;

  Pedestrians();
  ~Pedestrians() override;

  /// Dresses the figures; without it no one walks.
  std::optional<PeopleLibrary> people;
  /// The looks the walkers wear, one after another.
  std::vector<std::string> looks;
  int poolSize = 24;
  /// Metres from the player at which walkers are placed.
  float nearestSpawn = 30.0f;
  float farthestSpawn = 110.0f;
  /// A walker further than this from the player is placed again.
  float recycleDistance = 160.0f;
  /// How far a walker's next goal lies, metres.
  float shortestWalk = 25.0f;
  float longestWalk = 90.0f;
  float walkSpeed = 1.4f;
  /// Seconds a person who was hit lies before being used again.
  float lyingTime = 8.0f;
  /// How many stand and watch at a job's site, and how far from it.
  int bystanders = 4;
  float bystanderDistance = 6.0f;
  /// Metres bystanders keep from the player's vehicle and from the player on foot, so the crew can get
  /// out and through.
  float keepClearOfVehicle = 4.5f;

  struct Walker {
    Ref<GameObject> body;
    Ref<Rigidbody> rigidbody;
    Animator* animation = nullptr;
    int agent = -1;
    /// Seconds still to lie; 0 when up.
    float down = 0.0f;
    /// Standing at the job's site, out of the crowd.
    bool watching = false;
  };
  const std::vector<Walker>& Walkers() const { return walkers; }
  /// The walker `body` belongs to was hit: they fall and leave the crowd.
  void KnockDown(GameObject& body);
  /// A job's site: once the player is near enough for the street mesh to reach it, a few walkers stand
  /// round it facing it, until Disperse. A new site moves them.
  void GatherAt(Vector3 site);
  /// The job is over: the bystanders walk on.
  void Disperse();
  bool HasSite() const { return site.has_value(); }

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Build();
  void OnMeshChanged();
  bool Place(Walker& w, Vector3 player);
  void NewGoal(const Walker& w);
  void PlaceBystanders();
  void StandClear(Walker& w, Vector3 crew);
  std::optional<Vector3> site;
  bool bystandersPlaced = false;
  std::unique_ptr<NavCrowd> crowd;
  const NavMesh* crowdMesh = nullptr;
  std::vector<Walker> walkers;
};

}  // namespace sv
