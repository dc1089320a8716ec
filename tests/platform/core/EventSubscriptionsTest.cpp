#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "platform/core/EventSubscriptions.h"
#include "platform/core/Scene.h"

namespace sv {
namespace {

// A component that raises an event, and one that listens through its subscriptions.
class Speaker : public Behaviour {
 public:
  Event<int> Said;
};

class Listener : public Behaviour {
 public:
  void Hear(int value) { heard += value; }
  int heard = 0;
  EventSubscriptions subscriptions;
};

TEST(EventSubscriptions, EndTogetherAndLeaveAnEventWhoseOwnerIsGoneAlone) {
  Scene scene;
  auto* speaker = scene.CreateGameObject("Speaker")->AddComponent<Speaker>();
  auto* listener = scene.CreateGameObject("Listener")->AddComponent<Listener>();
  listener->subscriptions.Add(*speaker, speaker->Said, listener, &Listener::Hear);
  speaker->Said.Invoke(2);
  EXPECT_EQ(listener->heard, 2);
  listener->subscriptions.Clear();
  EXPECT_TRUE(speaker->Said.Empty());
  speaker->Said.Invoke(5);
  EXPECT_EQ(listener->heard, 2);

  listener->subscriptions.Add(*speaker, speaker->Said, listener, &Listener::Hear);
  scene.Destroy(&speaker->GetGameObject());
  scene.Frame(0.02f);               // the speaker and its event are freed
  listener->subscriptions.Clear();  // must not reach into the freed event
  EXPECT_TRUE(listener->subscriptions.Empty());
}

}  // namespace
}  // namespace sv
