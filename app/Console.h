#pragma once
// The automation console: one command a line, from a script file or standard input. Integration tests
// drive whole scenes through it, and anyone can reproduce a bug in a few lines.
#include <functional>
#include <iosfwd>
#include <string>

namespace tarnel {

class Console {
 public:
  struct Hooks {
    std::function<void(int frames)> runFrames;
    std::function<bool(const std::string& path)> screenshot;
  };
  explicit Console(Hooks hooks);

  // Runs one line; false once the script asked to quit.
  bool Execute(const std::string& line);
  // Runs every line until the end or "quit".
  void Run(std::istream& in);

  // Failed expectations, unknown names and commands; the run exits 1 when there was any.
  int failures() const { return failures_; }

  // The value of a console name as it is printed ("1.75", "\"text\"", "[1, 2]"); false when unknown.
  bool Get(const std::string& name, std::string& printed);

 private:
  void Fail(const std::string& message);
  void ReleasePendingKeys();

  Hooks hooks_;
  int failures_ = 0;
  int lineNo_ = 0;
};

}  // namespace tarnel
