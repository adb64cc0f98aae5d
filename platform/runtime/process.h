#pragma once
// Starting other programs: always from an argument list (the program's path first), never
// through a shell, so nothing in a file name or a setting can turn into a command. The Unix
// backend starts real processes; tests install a scripted one that records what would start.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace plat {

struct ProcessRun {
  bool started = false;   // the program was found and began to run
  bool finished = false;  // it ended within the wait limit
  int exitCode = -1;      // its exit status when it finished normally
  std::string error;      // why it did not start
};

class ProcessBackend {
public:
  virtual ~ProcessBackend() = default;
  // Starts `arguments[0]` (a path; no search of PATH) with the rest as its arguments, in the
  // caller's environment and folder, then waits for its end for at most `waitLimit`, calling
  // `whileWaiting` between short waits. A program still running at the limit keeps running.
  // Either way the program is not left as a child of ours: one that ends later is collected by
  // the system, never a zombie under the program.
  virtual ProcessRun run(const std::vector<std::string>& arguments, std::chrono::milliseconds waitLimit,
                         const std::function<void()>& whileWaiting) = 0;
  // Starts it and does not wait: true when the program began to run. It is not left as a child
  // of ours either.
  virtual bool startDetached(const std::vector<std::string>& arguments, std::string* error) = 0;
};

// Replaces the backend (nullptr restores the real one). The caller keeps ownership.
void SetProcessBackend(ProcessBackend* backend);
ProcessBackend& CurrentProcessBackend();

// Through the current backend.
ProcessRun RunProgram(const std::vector<std::string>& arguments, std::chrono::milliseconds waitLimit,
                      const std::function<void()>& whileWaiting = {});
bool StartDetached(const std::vector<std::string>& arguments, std::string* error = nullptr);

// How long ago this process started, from the system's own record of its start (to a hundredth
// of a second): the time before the program's code runs (loading its libraries) included.
std::chrono::milliseconds TimeSinceProcessStart();

// The full path of a program found in the folders of PATH, or "" when there is none.
std::string FindProgram(const std::string& name);

// The test backend: records every argument list and answers from its settings.
class ScriptedProcesses : public ProcessBackend {
public:
  struct Call {
    std::vector<std::string> arguments;
    bool detached = false;
  };
  // The next starts fail with this reason ("" lets them start again).
  std::string failWith;
  // Exit code of a started program; `finishes` false plays a program that outlives the wait.
  int exitCode = 0;
  bool finishes = true;
  // Runs in place of the program (to look at the world while it "runs").
  std::function<void(const std::vector<std::string>&)> onRun;

  const std::vector<Call>& calls() const { return calls_; }

  ProcessRun run(const std::vector<std::string>& arguments, std::chrono::milliseconds waitLimit,
                 const std::function<void()>& whileWaiting) override;
  bool startDetached(const std::vector<std::string>& arguments, std::string* error) override;

private:
  std::vector<Call> calls_;
};

}  // namespace plat
