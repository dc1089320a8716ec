/*
 * Pins down how an event matches callbacks on removal, treats duplicates, and copes with its list
 * changing while it is being invoked. Listeners record what they receive in order, and some of
 * their callbacks alter the event that is calling them, so those need event, and where used other,
 * set before Invoke.
 */
#include <gtest/gtest.h>

#include "platform/core/Event.h"

namespace sv {
namespace {

struct Listener {
  std::vector<int> seen;
  Event<int>* event = nullptr;
  Listener* other = nullptr;
  void OnValue(int v) { seen.push_back(v); }
  // Stores the negated value, so a test can tell which of the two members ran.
  void OnOther(int v) { seen.push_back(-v); }
  void RemoveSelf(int v) {
    seen.push_back(v);
    event->Unsubscribe(this, &Listener::RemoveSelf);
  }
  void RemoveOther(int v) {
    seen.push_back(v);
    event->Unsubscribe(other, &Listener::OnValue);
  }
  void AddOther(int v) {
    seen.push_back(v);
    event->Subscribe(other, &Listener::OnValue);
  }
};

TEST(Event, UnsubscribeMatchesTheSameObjectAndMember) {
  Event<int> e;
  Listener a, b;
  e.Subscribe(&a, &Listener::OnValue);
  e.Subscribe(&a, &Listener::OnOther);
  e.Subscribe(&b, &Listener::OnValue);
  e.Unsubscribe(&a, &Listener::OnValue);  // not a's other member, not b's same member
  e.Invoke(3);
  EXPECT_TRUE(a.seen == std::vector<int>{-3});
  EXPECT_TRUE(b.seen == std::vector<int>{3});
  EXPECT_EQ(e.Count(), 2u);
}

TEST(Event, OperatorsAndDuplicatesBehaveLikeMulticastDelegates) {
  Event<int> e;
  Listener a;
  auto d = MakeDelegate(&a, &Listener::OnValue);
  e += d;
  e += d;
  e.Invoke(1);
  e -= d;  // removes one of the two
  e.Invoke(2);
  e -= d;
  e -= d;  // removing what is not there is harmless
  e.Invoke(3);
  EXPECT_EQ(a.seen, (std::vector<int>{1, 1, 2}));
}

TEST(Event, UnsubscribingDuringInvocationIsSafeAndTheRemovedCallbackNeverRuns) {
  Event<int> e;
  Listener self, remover, victim;
  self.event = &e;
  remover.event = &e;
  remover.other = &victim;
  e.Subscribe(&self, &Listener::RemoveSelf);
  e.Subscribe(&remover, &Listener::RemoveOther);
  e.Subscribe(&victim, &Listener::OnValue);
  // Subscription order matters: remover runs before victim and takes it out within this pass. In
  // the next pass it removes a callback that is already gone.
  e.Invoke(7);
  e.Invoke(8);
  EXPECT_EQ(self.seen, (std::vector<int>{7}));
  EXPECT_EQ(remover.seen, (std::vector<int>{7, 8}));
  EXPECT_TRUE(victim.seen.empty()) << "removed before its turn came";
}

TEST(Event, CallbackAddedDuringInvocationRunsFromTheNextOne) {
  Event<int> e;
  Listener adder, added;
  adder.event = &e;
  adder.other = &added;
  e.Subscribe(&adder, &Listener::AddOther);
  e.Invoke(1);
  EXPECT_TRUE(added.seen.empty());
  // Otherwise the second pass would subscribe added once more.
  e.Unsubscribe(&adder, &Listener::AddOther);
  e.Invoke(2);
  EXPECT_EQ(added.seen, (std::vector<int>{2}));
}

TEST(Event, LambdasAreRemovedByTheirHandle) {
  Event<> e;
  int calls = 0;
  auto h1 = e.Add([&] { ++calls; });
  auto h2 = e.Add([&] { calls += 10; });
  e.Remove(h1);
  e.Invoke();
  e.Remove(h2);
  e.Invoke();
  // Only the second lambda adds 10, so this total shows that h1 removed the right one.
  EXPECT_EQ(calls, 10);
  EXPECT_TRUE(e.Empty());
}

}  // namespace
}  // namespace sv
