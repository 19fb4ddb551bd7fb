#pragma once
// One line per goal for ./game.sh bench, which gathers them from every program into one table (and
// JSON); ./game.sh bench --check fails on a missed ratio goal. Absolute times move with the machine, so
// they are shown beside their goal but never fail the check. Figures are given as the fastest and the
// median of several runs; a goal is judged on the median.
#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench {

struct Spread {
  double min = 0, median = 0;
};

inline Spread SpreadOf(std::vector<double> v) {
  if (v.empty()) return {};
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return {v.front(), n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2])};
}

// "goal<TAB>measure<TAB>goal<TAB>figure<TAB>peer<TAB>ratio<TAB>met<TAB>kind"; `ratio` is the median of
// the ratios of runs taken side by side where there are such pairs, else the ratio of the medians.
inline void ReportRatio(const char* measure, Spread ours, Spread peer, Spread ratio, double maxRatio,
                        const char* unit) {
  const bool met = peer.median > 0 && ours.median > 0 && ratio.median > 0 && ratio.median <= maxRatio;
  std::printf("goal\t%s\t<= %.2fx\t%.3f/%.3f %s\t%.3f/%.3f %s\t%.2f\t%s\tratio\n", measure, maxRatio,
              ours.min, ours.median, unit, peer.min, peer.median, unit, ratio.median,
              met ? "met" : "NOT met");
}

inline void ReportRatio(const char* measure, Spread ours, Spread peer, double maxRatio, const char* unit) {
  ReportRatio(measure, ours, peer, {0, peer.median > 0 ? ours.median / peer.median : 0}, maxRatio, unit);
}

inline void ReportFigure(const char* measure, Spread figure, double goal, const char* unit) {
  const bool met = figure.median > 0 && figure.median <= goal;
  std::printf("goal\t%s\t<= %.3f %s\t%.3f/%.3f %s\t-\t-\t%s\tabsolute\n", measure, goal, unit, figure.min,
              figure.median, unit, met ? "met" : "NOT met");
}

// A single figure stands for both.
inline void ReportRatio(const char* measure, double ours, double peer, double maxRatio, const char* unit) {
  ReportRatio(measure, Spread{ours, ours}, Spread{peer, peer}, maxRatio, unit);
}
inline void ReportFigure(const char* measure, double figure, double goal, const char* unit) {
  ReportFigure(measure, Spread{figure, figure}, goal, unit);
}

// A count that must be exactly `want` (a correctness condition of a benchmark, such as every ray exact).
inline void ReportCount(const char* measure, double figure, double want) {
  std::printf("goal\t%s\t== %g\t%g\t-\t-\t%s\tratio\n", measure, want, figure,
              figure == want ? "met" : "NOT met");
}

}  // namespace bench
