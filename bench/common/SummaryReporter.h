#pragma once
// The console reporter, keeping each benchmark's real time so a program can print its figures side by
// side (ours against the raw library) once all have run. With repetitions the mean wins.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  // Milliseconds of real time by benchmark name, and by name with its arguments ("Name/0/8000").
  std::map<std::string, double> ms, msWithArgs;

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration || r.aggregate_name == "mean") {
        const double t = r.GetAdjustedRealTime() * 1e3 / benchmark::GetTimeUnitMultiplier(r.time_unit);
        ms[r.run_name.function_name] = t;
        msWithArgs[r.run_name.function_name + "/" + r.run_name.args] = t;
      }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace bench
