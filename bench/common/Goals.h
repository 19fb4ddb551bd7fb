#pragma once
// One line per goal for ./game.sh bench, which gathers them from every program into one table (and
// JSON); ./game.sh bench --check fails on a missed ratio goal. Absolute times move with the machine, so
// they are shown beside their goal but never fail the check.
#include <cstdio>

namespace bench {

// "goal<TAB>measure<TAB>goal<TAB>figure<TAB>peer<TAB>ratio<TAB>met<TAB>kind"
inline void ReportRatio(const char* measure, double ours, double peer, double maxRatio, const char* unit) {
  const double ratio = peer > 0 ? ours / peer : 0;
  const bool met = peer > 0 && ours > 0 && ratio <= maxRatio;
  std::printf("goal\t%s\t<= %.2fx\t%.3f %s\t%.3f %s\t%.2f\t%s\tratio\n", measure, maxRatio, ours, unit, peer, unit,
              ratio, met ? "met" : "NOT met");
}

inline void ReportFigure(const char* measure, double figure, double goal, const char* unit) {
  std::printf("goal\t%s\t<= %.3f %s\t%.3f %s\t-\t-\t%s\tabsolute\n", measure, goal, unit, figure, unit,
              figure <= goal ? "met" : "NOT met");
}

}  // namespace bench
