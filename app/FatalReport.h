#pragma once
// When the game stops on a fatal error (a crash, an exception nobody caught), the terminal gets the last
// lines of the log, where the whole log is, and the replay file of the run when one was being written, so
// a player can attach both to a bug report.
namespace tarnel::FatalReport {
// Keeps the log's last lines and sets the handlers; once, at start-up.
void Install();
// Notes where the log and the replay file are, once the platform started and a recording began.
void RunStarted();
// Writes the report to standard error (the handlers call it; tests may too).
void Write(const char* what);
}  // namespace tarnel::FatalReport
