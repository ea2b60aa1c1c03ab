// A private X server (Xvfb) with a light window manager (openbox) for the tests that need
// real X11 windows. Started before the QApplication, ended by the destructor.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace Lexiscope::Testing {

// How long the X tests wait for the server, the window manager or a window's map, expose or
// state change: generous, as a loaded machine needs.
inline constexpr std::chrono::milliseconds kXPatience{120000};

class XSession {
 public:
  XSession() = default;
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  // Starts both, points DISPLAY at the server and Qt at the xcb platform, and returns once
  // the window manager has finished starting: a window mapped before that may never be
  // managed. False, with the reason and what the failing program wrote on stderr, when
  // either cannot start.
  bool Start();
  const std::string& Display() const { return display_; }

 private:
  bool Fail(const std::string& what, pid_t* child, const std::string& log);

  pid_t server_ = -1;
  pid_t windowManager_ = -1;
  std::string display_;
  std::string folder_;  // the programs' logs and the window manager's start-up mark
};

// The standard output of a program run with an argument vector (no shell); empty when it
// cannot run.
std::string RunForOutput(const std::vector<std::string>& argv);

}  // namespace Lexiscope::Testing
