/*
 * Checks lane curve evaluation, cached lengths and directions, point editing, road snapping and
 * path segments, with expected numbers small enough to work out by hand. Most cases build a
 * handler through the helper below, which fills its point cache, and then compare what the getters
 * return before and after a change. The recurring theme is the cache: points, lengths and
 * directions are stored, so an edit may or may not be visible until something refreshes them. The
 * last two cases build a scene instead, one for colliders and one for a path component.
 */
#include <gtest/gtest.h>

#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "traffic/Bezier.h"
#include "traffic/BezierCurve.h"
#include "traffic/LaneBezierHandler.h"

namespace sv::test {
namespace {

// The control points have to be in place before UpdateCachedPoints, because GetPoint answers from
// that cache. IsStartPoint is set because SetPoint leaves a handler without it unchanged, as the
// authoring test shows.
LaneBezierHandler Lane(Vector3 start, Vector3 end, std::vector<Vector3> controls = {}) {
  LaneBezierHandler lane;
  lane.Name = "Start";
  lane.StartPoint = start;
  lane.EndPoint = end;
  lane.BezierPoints = std::move(controls);
  lane.IsStartPoint = true;
  lane.UpdateCachedPoints();
  return lane;
}

TEST(LaneCurveTest, TheEndsAreExactWhateverTheCurve) {
  for (const LaneBezierHandler& lane : {Lane({1, 2, 3}, {40, 2, 9}), Lane({1, 2, 3}, {40, 2, 9}, {{10, 2, 30}}),
                                        Lane({1, 2, 3}, {40, 2, 9}, {{10, 2, 30}, {30, 5, -20}})}) {
    EXPECT_EQ(lane.GetPosition(0.0f, true), Vector3(1, 2, 3));
    EXPECT_EQ(lane.GetPosition(1.0f, true), Vector3(40, 2, 9));
    EXPECT_EQ(lane.GetPosition(1.0f, false), Vector3(40, 2, 9));
  }
}

TEST(LaneCurveTest, StraightEvaluationExtrapolatesAndTheCurveClamps) {
  const LaneBezierHandler curved = Lane({0, 0, 0}, {40, 0, 0}, {{10, 0, 20}, {30, 0, 20}});
  // With the flag false the control points are ignored and t is not limited: 1.5 * 40 = 60. With
  // it true, t is held to 0..1. At 0.5 the cubic weights are 1/8, 3/8, 3/8, 1/8, so z = 3/8 * 20 +
  // 3/8 * 20 = 15.
  EXPECT_EQ(curved.GetPosition(1.5f, false), Vector3(60, 0, 0));
  EXPECT_EQ(curved.GetPosition(-0.5f, false), Vector3(-20, 0, 0));
  EXPECT_EQ(curved.GetPosition(1.5f, true), Vector3(40, 0, 0));
  EXPECT_EQ(curved.GetPosition(-0.5f, true), Vector3(0, 0, 0));
  EXPECT_EQ(curved.GetPosition(0.5f, true), Vector3(20, 0, 15));
  // One control point is a quadratic.
  EXPECT_EQ(Lane({0, 0, 0}, {40, 0, 0}, {{20, 0, 20}}).GetPosition(0.5f, true), Vector3(20, 0, 10));
}

TEST(LaneCurveTest, LengthsCountNineChordsAndStayCached) {
  LaneBezierHandler straight = Lane({0, 0, 0}, {50, 0, 0});
  EXPECT_FLOAT_EQ(straight.GetLength(10, false), 50.0f);

  LaneBezierHandler curved = Lane({0, 0, 0}, {40, 0, 0}, {{10, 0, 20}, {30, 0, 20}});
  float expected = 0.0f;
  // Ten samples give the nine chords from t = 0 to t = 0.9, so the last tenth of the curve is not
  // counted. The straight lane above still gets its full 50, since it is not summed this way.
  for (int i = 1; i < 10; ++i)
    expected += Vector3::Distance(curved.GetPosition((i - 1) / 10.0f, true), curved.GetPosition(i / 10.0f, true));
  EXPECT_FLOAT_EQ(curved.GetLength(10, false), expected);

  // Moving the end leaves the stored length as it was. Passing true measures again, and so does
  // clearing UseCache, which is why the straight lane goes from 50 to 10 only at the last step.
  curved.SetPoint(3, {400, 0, 0});
  EXPECT_FLOAT_EQ(curved.GetLength(10, false), expected);
  EXPECT_GT(curved.GetLength(10, true), expected * 2.0f);
  straight.SetPoint(3, {10, 0, 0});
  EXPECT_FLOAT_EQ(straight.GetLength(10, false), 50.0f);
  straight.UseCache = false;
  EXPECT_FLOAT_EQ(straight.GetLength(10, false), 10.0f);
}

TEST(LaneCurveTest, ALengthOfOneSampleIsAnError) {
  LogCapture log;
  // Three points select the quadratic overload and four the cubic one. Each refuses its sample
  // count with a length of 0 and one log entry.
  EXPECT_EQ(Bezier::GetLength({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, 1), 0.0f);
  EXPECT_EQ(Bezier::GetLength({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, 0), 0.0f);
  EXPECT_EQ(log.Count("GetLength accuracy must be higher than 1!"), 2);
}

TEST(LaneCurveTest, DirectionsAreAStepFunctionRoundingHalvesToEven) {
  LaneBezierHandler lane = Lane({0, 0, 0}, {1, 0, 0});
  // Every slot gets its own angle, so reading a neighbouring slot cannot pass unnoticed. The slot
  // is t * 10 rounded, with halves going to the even number: 0.15 gives 1.5 and slot 2, 0.25 gives
  // 2.5 and also slot 2. Values outside 0..1 end at slot 0 or 10.
  for (int k = 0; k <= 10; ++k) lane.CachedDir[static_cast<size_t>(k)] = Quaternion::Euler(0, k * 10.0f, 0);
  const struct {
    float t;
    int index;
  } cases[] = {{0.05f, 0}, {0.15f, 2}, {0.25f, 2}, {0.35f, 4}, {0.45f, 4}, {0.95f, 10}, {-3.0f, 0}, {7.0f, 10}, {0.5f, 5}};
  for (const auto& c : cases)
    EXPECT_EQ(lane.GetDirection(c.t), lane.CachedDir[static_cast<size_t>(c.index)]) << "t = " << c.t;
}

TEST(LaneCurveTest, AuthoringPlacesNewPointsOnTheCurveAsItIs) {
  LaneBezierHandler lane = Lane({0, 0, 0}, {30, 0, 0});
  lane.AddBezierPoint();
  ASSERT_EQ(lane.BezierPoints.size(), 1u);
  EXPECT_EQ(lane.BezierPoints[0], Vector3(0.333f * 30, 0, 0));
  // Read before the second point is added, because adding it turns the quadratic into a cubic and
  // moves the position at 0.666.
  const Vector3 second = lane.GetPosition(0.666f, true);
  lane.AddBezierPoint();
  EXPECT_EQ(lane.BezierPoints[1], second);
  EXPECT_EQ(lane.GetPoint(2), second);
  // Only the ends trade places; the control points keep their order. The swap refreshes the cache
  // itself, as GetPoint(0) shows.
  lane.SwapStartAndEndPositions();
  EXPECT_EQ(lane.StartPoint, Vector3(30, 0, 0));
  EXPECT_EQ(lane.GetPoint(0), Vector3(30, 0, 0));
  EXPECT_EQ(lane.GetPoint(1), Vector3(0.333f * 30, 0, 0));
  lane.RemoveBezierPoint(0);
  ASSERT_EQ(lane.BezierPoints.size(), 1u);
  EXPECT_EQ(lane.BezierPoints[0], second);
  EXPECT_EQ(lane.GetPoint(1), second);
  // An index past the end removes nothing.
  lane.RemoveBezierPoint(5);
  EXPECT_EQ(lane.BezierPoints.size(), 1u);

  // Moving a point by hand shows only once the cache is refreshed.
  lane.BezierPoints[0] = {1, 2, 3};
  EXPECT_EQ(lane.GetPoint(1), second);
  lane.UpdateCachedPoints();
  EXPECT_EQ(lane.GetPoint(1), Vector3(1, 2, 3));

  LaneBezierHandler notStart = Lane({0, 0, 0}, {30, 0, 0});
  notStart.IsStartPoint = false;
  notStart.SetPoint(0, {5, 0, 0});
  EXPECT_EQ(notStart.GetPoint(0), Vector3(0, 0, 0));
}

TEST(LaneCurveTest, PointsSnapOntoTheRoadLayerOnly) {
  Scene scene;
  scene.AddSystem<PhysicsWorld>();
  GameObject* road = scene.CreateGameObject("Road");
  road->SetLayer(Layers::NameToLayer("Road"));
  road->GetTransform().SetPosition({12, 1.5f, 0});
  road->AddComponent<BoxCollider>()->SetSize({24, 1, 10});  // top at y = 2, x 0..24
  GameObject* wall = scene.CreateGameObject("Wall");
  wall->GetTransform().SetPosition({30, 4, 0});
  wall->AddComponent<BoxCollider>()->SetSize({10, 1, 10});  // not road: never snapped to
  scene.Frame(0.02f);

  LogCapture log;
  // The first control point starts under the road's top and the second above it, and both come to
  // y = 2. The end at x = 30 has only the wall over it, so it keeps y = 0 and is reported.
  LaneBezierHandler lane = Lane({2, 0, 0}, {30, 0, 0}, {{8, 0, 0}, {16, 7, 0}});
  lane.SnapPointsToRoadSurface();
  EXPECT_FLOAT_EQ(lane.StartPoint.y, 2.0f);
  EXPECT_FLOAT_EQ(lane.EndPoint->y, 0.0f);
  EXPECT_FLOAT_EQ(lane.BezierPoints[0].y, 2.0f);
  EXPECT_FLOAT_EQ(lane.BezierPoints[1].y, 2.0f);
  EXPECT_FLOAT_EQ(lane.BezierPoints[1].x, 16.0f);
  EXPECT_EQ(lane.GetPoint(0).y, 2.0f);
  EXPECT_EQ(log.Count("Start snapped to road surface!"), 1);
  EXPECT_EQ(log.Count("Could not find any valid surfaces below Start End to snap to!"), 1);
  EXPECT_EQ(log.Count("Bezier 0 snapped to road surface!"), 1);
}

TEST(LaneCurveTest, PathSegmentsNeedFourPoints) {
  Scene scene;
  GameObject* go = scene.CreateGameObject("Path");
  go->GetTransform().SetPosition({100, 0, 0});
  auto* curve = go->AddComponent<BezierCurve>();
  curve->Points = {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}};
  EXPECT_EQ(curve->GetPoint(0.5f, 0, false), Vector3(5, 0, 7.5f));
  EXPECT_EQ(curve->GetPoint(0.5f, 0, true), Vector3(105, 0, 7.5f));
  EXPECT_EQ(curve->GetDirection(0.5f, 0), Quaternion::LookRotation({1, 0, 0}));
  LogCapture log;
  // Four points make segment 0 only. Asking for segment 1 gives zero and one log entry per call,
  // even for a length of ten samples.
  EXPECT_EQ(curve->GetPoint(0.5f, 1, false), Vector3(0, 0, 0));
  EXPECT_EQ(curve->GetLength(1, 10), 0.0f);
  EXPECT_EQ(log.Count("Invalid wanted point, there isn't enough points available!"), 2);

  // Both middle points of the added segment lie at the origin, and index 1 then counts as a
  // teleport while index 0 does not.
  curve->Points.insert(curve->Points.end(), {{0, 0, 0}, {0, 0, 0}, {20, 0, 0}});
  EXPECT_FALSE(curve->IsTeleportPoint(0));
  EXPECT_TRUE(curve->IsTeleportPoint(1));
}

}  // namespace
}  // namespace sv::test
