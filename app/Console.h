#pragma once
// The automation console: one command a line, from a script file or standard input. Integration tests
// drive whole scenes through it, and anyone can reproduce a bug in a few lines.
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace engine {
struct MessageArg;
}

namespace tarnel {

class Console {
 public:
  struct Hooks {
    std::function<void(int frames)> runFrames;
    std::function<bool(const std::string& path)> screenshot;
  };
  explicit Console(Hooks hooks);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Runs one line; false once the script asked to quit, or once the game has quit (that line and every
  // later one fail: nothing runs them).
  bool Execute(const std::string& line);
  // Runs every line until the end or "quit".
  void Run(std::istream& in);

  // Failed expectations, unknown names and commands, and errors the game logged meanwhile; the run exits
  // 1 when there was any.
  int failures() const { return failures_; }

  // The value of a console name as it is printed ("1.75", "\"text\"", "[1, 2]"); false when unknown.
  bool Get(const std::string& name, std::string& printed);

 private:
  using Words = std::vector<std::string>;
  struct Command {
    const char* name;
    size_t args;  // words it needs after its name
    void (Console::*run)(const Words&);
  };
  static const Command kCommands[];

  void Fail(const std::string& message);
  void ReleasePendingKeys();
  // The optional argument at w[i]; false (reported) when it is there and bad.
  bool Argument(const Words& w, size_t i, engine::MessageArg& arg);

  void Quit(const Words&);
  void Frames(const Words&);
  void Load(const Words&);
  void Send(const Words&);
  void Call(const Words&);
  void GetCommand(const Words&);
  void Set(const Words&);
  void Expect(const Words&);
  void Key(const Words&);
  void Mouse(const Words&);
  void Look(const Words&);
  void Touch(const Words&);
  void MovePlayer(const Words&);
  void Screenshot(const Words&);
  void Dump(const Words&);
  void Soak(const Words&);  // ConsoleSoak.cpp

  Hooks hooks_;
  int failures_ = 0;
  int lineNo_ = 0;
  bool quit_ = false;
  int quitLine_ = 0;        // the line during which the game quit
  bool reporting_ = false;  // the console's own error line, counted once
  int listener_ = 0;
};

}  // namespace tarnel
