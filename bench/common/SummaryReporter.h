#pragma once
// The console reporter, keeping each benchmark's real time so a program can print its figures side by
// side (ours against the raw library) once all have run. With repetitions every run is kept, and the
// spread (fastest, median) of them is what a goal is judged on.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "bench/common/Goals.h"

namespace bench {

class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  // Milliseconds of real time by benchmark name, and by name with its arguments ("Name/0/8000"): the
  // median of the runs.
  std::map<std::string, double> ms, msWithArgs;
  std::map<std::string, std::vector<double>> runs;

  void ReportRuns(const std::vector<Run>& list) override {
    for (const Run& r : list)
      if (r.run_type == Run::RT_Iteration && !r.error_occurred) {
        const double t = r.GetAdjustedRealTime() * 1e3 / benchmark::GetTimeUnitMultiplier(r.time_unit);
        const std::string name = r.run_name.function_name, withArgs = name + "/" + r.run_name.args;
        runs[name].push_back(t);
        if (withArgs != name + "/") runs[withArgs].push_back(t);
        ms[name] = SpreadOf(runs[name]).median;
        msWithArgs[withArgs] = SpreadOf(runs[withArgs].empty() ? runs[name] : runs[withArgs]).median;
      }
    ConsoleReporter::ReportRuns(list);
  }
  // Fastest and median run of NAME (with its arguments, if given so), in milliseconds.
  Spread spread(const std::string& name) const {
    const auto it = runs.find(name);
    return it == runs.end() ? Spread{} : SpreadOf(it->second);
  }
};

}  // namespace bench
