#include "traffic/JunctionBuilder.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace sv {
namespace {

/// Lane `k` of `n` spread over `m` lanes, keeping the centre and kerb lanes at the centre and kerb.
int Spread(int k, int n, int m) {
  if (n <= 1 || m <= 1) return 0;
  return Mathf::RoundToInt(static_cast<float>(k) * static_cast<float>(m - 1) / static_cast<float>(n - 1));
}

/// Lower is listed first: far turn, straight on, kerb turn, U-turn.
int Order(JunctionBuilder::Movement m) { return static_cast<int>(m); }

/// Lower is the better way out of a street that has none: straight on, kerb turn, far turn.
int Preference(JunctionBuilder::Movement m) {
  switch (m) {
    case JunctionBuilder::Movement::Straight: return 0;
    case JunctionBuilder::Movement::KerbTurn: return 1;
    case JunctionBuilder::Movement::FarTurn: return 2;
    case JunctionBuilder::Movement::UTurn: break;
  }
  return 3;
}

}  // namespace

JunctionBuilder::Movement JunctionBuilder::Classify(Vector3 in, Vector3 out, const LaneGeneratorSettings& s) {
  const float angle = Vector3::SignedAngle(in, out, Vector3::up());
  if (std::fabs(angle) <= s.StraightAngle) return Movement::Straight;
  // A positive angle turns right; the kerb is on the right unless traffic keeps left.
  const bool right = angle > 0.0f;
  return right != s.DriveOnLeft ? Movement::KerbTurn : Movement::FarTurn;
}

std::vector<JunctionBuilder::Path> JunctionBuilder::Paths(const std::vector<Approach>& approaches,
                                                          const LaneGeneratorSettings& s) {
  std::set<std::tuple<int, int, int, int>> seen;
  std::vector<Path> paths;
  auto add = [&](int a, int k, int b, int j, Movement kind) {
    if (seen.insert({a, k, b, j}).second) paths.push_back({a, k, b, j, kind});
  };
  const int count = static_cast<int>(approaches.size());

  if (count == 1) {
    // A dead end turns every lane round in a loop within the street's own width.
    const Approach& only = approaches[0];
    const int nIn = static_cast<int>(only.Arriving.size());
    const int nOut = static_cast<int>(only.Leaving.size());
    if (nIn == 0 || nOut == 0) return paths;
    for (int k = 0; k < nIn; ++k) add(0, k, 0, std::min(k, nOut - 1), Movement::UTurn);
    for (int j = nIn; j < nOut; ++j) add(0, nIn - 1, 0, j, Movement::UTurn);
    return paths;
  }

  for (int a = 0; a < count; ++a) {
    const Approach& from = approaches[static_cast<size_t>(a)];
    const int nIn = static_cast<int>(from.Arriving.size());
    if (nIn == 0) continue;
    const Vector3 in = -from.OutDirection;
    for (int b = 0; b < count; ++b) {
      const Approach& to = approaches[static_cast<size_t>(b)];
      const int nOut = static_cast<int>(to.Leaving.size());
      if (nOut == 0) continue;
      if (a == b) {
        // Only where the two lanes lie far enough apart for a car to turn between them.
        for (int k = 0; k < std::min(nIn, nOut); ++k) {
          const float apart = Vector3::Distance(from.Arriving[static_cast<size_t>(k)].Point,
                                                to.Leaving[static_cast<size_t>(k)].Point);
          if (apart >= 2.0f * s.UTurnRadius) {
            add(a, k, b, k, Movement::UTurn);
            break;
          }
        }
        continue;
      }
      const Movement kind = Classify(in, to.OutDirection, s);
      switch (kind) {
        case Movement::Straight:
          for (int k = 0; k < nIn; ++k) add(a, k, b, Spread(k, nIn, nOut), kind);
          for (int j = 0; j < nOut; ++j) add(a, Spread(j, nOut, nIn), b, j, kind);
          break;
        case Movement::KerbTurn: add(a, nIn - 1, b, nOut - 1, kind); break;
        case Movement::FarTurn: add(a, 0, b, 0, kind); break;
        case Movement::UTurn: break;
      }
    }
  }

  // Every arriving lane needs a way out and every leaving lane a way in; borrow the nearest lane of
  // the best movement (straight on first) between the same two streets.
  auto bestExit = [&](int a) {
    int best = -1;
    Movement bestKind = Movement::UTurn;
    for (int b = 0; b < count; ++b) {
      if (b == a || approaches[static_cast<size_t>(b)].Leaving.empty()) continue;
      const Movement kind = Classify(-approaches[static_cast<size_t>(a)].OutDirection,
                                     approaches[static_cast<size_t>(b)].OutDirection, s);
      if (Preference(kind) < Preference(bestKind)) best = b, bestKind = kind;
    }
    return std::pair{best, bestKind};
  };
  for (int a = 0; a < count; ++a) {
    const int nIn = static_cast<int>(approaches[static_cast<size_t>(a)].Arriving.size());
    for (int k = 0; k < nIn; ++k) {
      const bool covered =
          std::any_of(paths.begin(), paths.end(), [&](const Path& p) { return p.FromApproach == a && p.FromLane == k; });
      if (covered) continue;
      auto [b, kind] = bestExit(a);
      if (b < 0) continue;
      const int nOut = static_cast<int>(approaches[static_cast<size_t>(b)].Leaving.size());
      add(a, k, b, Spread(k, nIn, nOut), kind);
    }
  }
  for (int b = 0; b < count; ++b) {
    const int nOut = static_cast<int>(approaches[static_cast<size_t>(b)].Leaving.size());
    for (int j = 0; j < nOut; ++j) {
      const bool covered =
          std::any_of(paths.begin(), paths.end(), [&](const Path& p) { return p.ToApproach == b && p.ToLane == j; });
      if (covered) continue;
      // The approach whose best exit this street is, else any approach with lanes in.
      int from = -1;
      for (int a = 0; a < count; ++a) {
        if (a == b || approaches[static_cast<size_t>(a)].Arriving.empty()) continue;
        if (from < 0 || bestExit(a).first == b) from = a;
      }
      if (from < 0) continue;
      const int nIn = static_cast<int>(approaches[static_cast<size_t>(from)].Arriving.size());
      add(from, Spread(j, nOut, nIn), b, j,
          Classify(-approaches[static_cast<size_t>(from)].OutDirection, approaches[static_cast<size_t>(b)].OutDirection, s));
    }
  }

  std::stable_sort(paths.begin(), paths.end(), [](const Path& x, const Path& y) {
    return std::tuple(x.FromApproach, x.FromLane, Order(x.Kind), x.ToApproach, x.ToLane) <
           std::tuple(y.FromApproach, y.FromLane, Order(y.Kind), y.ToApproach, y.ToLane);
  });
  return paths;
}

}  // namespace sv
