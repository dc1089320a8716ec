/*
 * Pins the order in which a Scene delivers callbacks to behaviours and systems, mostly by
 * comparing a journal of strings such as "A.Start" with the exact sequence expected. The tests act
 * on objects, step the scene with Frame, and clear the journal between phases so that a comparison
 * covers only what came after. Where there is a journal it is declared before the scene:
 * components keep a reference to it and still write OnDisable and OnDestroy while the scene is
 * being torn down. The exact lists also rely on a frame of 0.02 s holding one fixed step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "Recorder.h"
#include "platform/core/Scene.h"

namespace sv {
namespace {

using test::Journal;
using test::Recorder;

// Position of the first match. A missing entry gives j.size(), which is above every real index, so
// a less-than check fails when its left-hand entry never happened.
size_t IndexOf(const Journal& j, const std::string& entry) {
  return static_cast<size_t>(std::find(j.begin(), j.end(), entry) - j.begin());
}

TEST(Lifecycle, ObjectsCreatedTogetherAwakeBeforeAnyStartAndStartBeforeUpdate) {
  Journal j;
  Scene scene;
  // Built under an inactive root, as the world builder does, then switched on at once.
  GameObject* root = scene.CreateGameObject("Root");
  root->SetActive(false);
  scene.CreateGameObject("A", &root->GetTransform())->AddComponent<Recorder>(j, "A");
  scene.CreateGameObject("B", &root->GetTransform())->AddComponent<Recorder>(j, "B");
  EXPECT_TRUE(j.empty()) << "nothing is awoken while the hierarchy is inactive";
  root->SetActive(true);
  scene.Frame(0.02f);

  ASSERT_LT(IndexOf(j, "B.Awake"), IndexOf(j, "A.Start"));
  EXPECT_LT(IndexOf(j, "A.Awake"), IndexOf(j, "A.OnEnable"));
  EXPECT_LT(IndexOf(j, "A.Start"), IndexOf(j, "A.FixedUpdate"));
  EXPECT_LT(IndexOf(j, "B.Start"), IndexOf(j, "A.Update"));
  // Awake and OnEnable come as a pair per object, while each later callback is finished for both
  // objects before the next kind begins.
  const Journal firstFrame = {"A.Awake",  "A.OnEnable", "B.Awake",       "B.OnEnable",
                              "A.Start",  "B.Start",    "A.FixedUpdate", "B.FixedUpdate",
                              "A.Update", "B.Update",   "A.LateUpdate",  "B.LateUpdate"};
  EXPECT_EQ(j, firstFrame);
}

TEST(Lifecycle, ExecutionOrderDecidesWhoStartsFirst) {
  Journal j;
  Scene scene;
  // Created in the opposite order to the one expected, so creation order alone cannot pass the
  // test: the lower value, -1000, has to win over 0.
  scene.CreateGameObject("Late")->AddComponent<Recorder>(j, "Late", 0);
  scene.CreateGameObject("Early")->AddComponent<Recorder>(j, "Early", -1000);
  scene.Frame(0.02f);
  EXPECT_LT(IndexOf(j, "Early.Start"), IndexOf(j, "Late.Start"));
  EXPECT_LT(IndexOf(j, "Early.Update"), IndexOf(j, "Late.Update"));
}

TEST(Lifecycle, ParentActivationDrivesChildrenEnableAndDisable) {
  Journal j;
  Scene scene;
  GameObject* parent = scene.CreateGameObject("Parent");
  GameObject* child = scene.CreateGameObject("Child", &parent->GetTransform());
  child->AddComponent<Recorder>(j, "C");
  scene.Frame(0.02f);
  // Drops the awake, start and update entries of the first frame, leaving only what the activation
  // changes cause.
  j.clear();

  parent->SetActive(false);
  // Switching off the parent leaves the child's own flag alone; only the combined state through
  // its ancestors changes.
  EXPECT_TRUE(child->ActiveSelf());
  EXPECT_FALSE(child->ActiveInHierarchy());
  scene.Frame(0.02f);
  EXPECT_EQ(j, Journal{"C.OnDisable"}) << "no updates while an ancestor is inactive";

  j.clear();
  // The child is already inactive through its parent, so clearing its own flag changes nothing in
  // effect and must not send a second OnDisable.
  child->SetActive(false);
  parent->SetActive(true);
  EXPECT_TRUE(j.empty()) << "the child's own flag still keeps it inactive";
  // Now both flags are on, so OnEnable arrives inside this call, before any frame runs. Awake and
  // Start are not repeated.
  child->SetActive(true);
  EXPECT_EQ(j, Journal{"C.OnEnable"});
}

TEST(Lifecycle, DisabledBehaviourStartsWhenFirstEnabled) {
  Journal j;
  Scene scene;
  auto* r = scene.CreateGameObject("X")->AddComponent<Recorder>(j, "X");
  // The component was awoken and enabled as it was added, but Start waits for a frame. Disabling
  // it here leaves that Start pending.
  r->SetEnabled(false);
  scene.Frame(0.02f);
  EXPECT_EQ(j, (Journal{"X.Awake", "X.OnEnable", "X.OnDisable"}));
  j.clear();
  r->SetEnabled(true);
  scene.Frame(0.02f);
  // The pending Start runs in the first frame after enabling, ahead of that frame's fixed step and
  // update.
  EXPECT_EQ(j, (Journal{"X.OnEnable", "X.Start", "X.FixedUpdate", "X.Update", "X.LateUpdate"}));
}

TEST(Lifecycle, DestructionIsDeferredToTheEndOfTheFrameAndEmptiesRefs) {
  Journal j;
  Scene scene;
  GameObject* go = scene.CreateGameObject("Doomed");
  GameObject* child = scene.CreateGameObject("Child", &go->GetTransform());
  auto* r = go->AddComponent<Recorder>(j, "D");
  child->AddComponent<Recorder>(j, "K");
  // Refs are taken to both the component and the child object, to show that each one empties even
  // though only the parent is passed to Destroy.
  Ref<Recorder> ref(r);
  Ref<GameObject> childRef(child);
  scene.Frame(0.02f);
  j.clear();

  Destroy(go);
  EXPECT_TRUE(ref) << "still there until the end of the frame";
  // The mark is set at once, while the object itself can still be reached through the plain
  // pointer until the next frame ends.
  EXPECT_TRUE(go->IsDestroyed());
  scene.Frame(0.02f);
  // The whole subtree is disabled, parent first, before OnDestroy is sent to either component.
  EXPECT_EQ(j, (Journal{"D.OnDisable", "K.OnDisable", "D.OnDestroy", "K.OnDestroy"}))
      << "a destroyed component gets no further updates";
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef) << "children go with their parent";
  j.clear();
  // One more frame shows that the destruction callbacks are not sent again.
  scene.Frame(0.02f);
  EXPECT_TRUE(j.empty());
  EXPECT_EQ(scene.ObjectCount(), 0u);
}

// Destroys its own object while the scene is in the middle of calling its Update, so the object
// has to outlive that call.
class SelfDestroyer : public Behaviour {
 public:
  explicit SelfDestroyer(Journal& j) : j(j) {}
  void Update() override {
    j.push_back("Update");
    Destroy(&GetGameObject());
    Destroy(&GetGameObject());  // twice is harmless
  }
  void OnDestroy() override { j.push_back("OnDestroy"); }
  Journal& j;
};

TEST(Lifecycle, DestroyFromInsideUpdateSkipsLaterCallbacksOfThatFrame) {
  Journal j;
  Scene scene;
  scene.CreateGameObject("S")->AddComponent<SelfDestroyer>(j);
  scene.Frame(0.02f);
  scene.Frame(0.02f);
  // Two Destroy calls still give a single OnDestroy, and the second frame adds no further Update.
  EXPECT_EQ(j, (Journal{"Update", "OnDestroy"}));
}

class Spawner : public Behaviour {
 public:
  explicit Spawner(Journal& j) : j(j) {}
  void Update() override {
    // Without this guard the second frame would spawn another object, whose Awake and OnEnable
    // would break the exact list the test expects.
    if (spawned) return;
    spawned = true;
    GetScene().CreateGameObject("Spawned")->AddComponent<Recorder>(j, "N");
  }
  Journal& j;
  bool spawned = false;
};

TEST(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
  Journal j;
  Scene scene;
  scene.CreateGameObject("Spawner")->AddComponent<Spawner>(j);
  scene.Frame(0.02f);
  // The new component sits out the rest of the frame that created it, LateUpdate included.
  EXPECT_EQ(j, (Journal{"N.Awake", "N.OnEnable"})) << "awoken at once, but not updated before its Start";
  j.clear();
  scene.Frame(0.02f);
  EXPECT_EQ(j, (Journal{"N.Start", "N.FixedUpdate", "N.Update", "N.LateUpdate"}));
}

TEST(Lifecycle, DestroyingOneComponentLeavesTheObject) {
  Journal j;
  Scene scene;
  GameObject* go = scene.CreateGameObject("Host");
  auto* a = go->AddComponent<Recorder>(j, "A");
  go->AddComponent<Recorder>(j, "B");
  scene.Frame(0.02f);
  j.clear();
  // Only marks the component; it goes at the end of the next frame, so the lookup below runs while
  // A is still waiting to be removed.
  Destroy(a);
  EXPECT_EQ(go->GetComponent<Recorder>()->IsDestroyed(), false) << "lookups skip a destroyed component";
  scene.Frame(0.02f);
  EXPECT_EQ(std::count(j.begin(), j.end(), "A.Update"), 0);
  EXPECT_EQ(std::count(j.begin(), j.end(), "B.Update"), 1);
  EXPECT_EQ(go->GetComponents<Recorder>().size(), 1u);
}

TEST(Lifecycle, SceneTeardownDisablesAndDestroysEverything) {
  Journal j;
  {
    // The inner scope ends the scene's life before the journal is compared, so the entries below
    // come from its destructor.
    Scene scene;
    scene.CreateGameObject("A")->AddComponent<Recorder>(j, "A");
    scene.Frame(0.02f);
    j.clear();
  }
  EXPECT_EQ(j, (Journal{"A.OnDisable", "A.OnDestroy"}));
}

TEST(Lifecycle, FindSkipsInactiveObjectsAndFollowsPaths) {
  Scene scene;
  GameObject* canvas = scene.CreateGameObject("Canvas");
  GameObject* menu = scene.CreateGameObject("Menu", &canvas->GetTransform());
  scene.CreateGameObject("Play", &menu->GetTransform())->SetTag("Button");
  EXPECT_NE(scene.Find("Canvas/Menu/Play"), nullptr);
  EXPECT_NE(scene.FindWithTag("Button"), nullptr);
  // Play keeps its own active flag; it drops out of both lookups because its parent is inactive.
  menu->SetActive(false);
  EXPECT_EQ(scene.Find("Play"), nullptr);
  EXPECT_EQ(scene.FindWithTag("Button"), nullptr);
  EXPECT_NE(canvas->GetComponentInChildren<Transform>(true), nullptr);
}

// A system that notes its hooks in the journal; the first one adds another from its physics
// step, as a contact handler enabling the scene's first particle system does.
struct JournalSystem : SceneSystem {
  JournalSystem(Journal& j, Scene* spawnInto) : j(j), spawnInto(spawnInto) {}
  void OnFixedStep(float) override {
    j.push_back("system.FixedStep");
    // The exchange clears spawnInto before the new system is added, so this happens once, and the
    // new system gets nullptr and adds none itself.
    if (spawnInto) std::exchange(spawnInto, nullptr)->AddSystem<JournalSystem>(j, nullptr);
  }
  void OnAfterLateUpdate() override { j.push_back("system.AfterLateUpdate"); }
  void OnRender() override { j.push_back("system.Render"); }
  Journal& j;
  Scene* spawnInto;
};

TEST(Lifecycle, SystemsWorkAfterEveryLateUpdateAndBeforeAnyRender) {
  Journal j;
  Scene scene;
  // Added before the recorder, yet its fixed step is expected after A.FixedUpdate: the phase
  // decides the order, not who was added first.
  scene.AddSystem<JournalSystem>(j, &scene);
  scene.CreateGameObject("A")->AddComponent<Recorder>(j, "A");
  scene.Frame(0.02f);
  // The second system.FixedStep comes from the system that the first one added during that same
  // pass; from then on both answer each hook.
  const Journal expected = {
      "A.Awake",          "A.OnEnable",   "A.Start",      "A.FixedUpdate",          "system.FixedStep",
      "system.FixedStep", "A.Update",     "A.LateUpdate", "system.AfterLateUpdate", "system.AfterLateUpdate",
      "system.Render",    "system.Render"};
  EXPECT_EQ(j, expected) << "a system added during a hook joins it at once";
}

}  // namespace
}  // namespace sv
