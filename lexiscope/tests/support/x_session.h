// A private X server (Xvfb) with a light window manager (openbox) for the tests that need
// real X11 windows. Started before the QApplication, ended by the destructor.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace Lexiscope::Testing {

class XSession {
 public:
  XSession() = default;
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  // Starts both and points DISPLAY at the server, and Qt at the xcb platform. False, with a
  // message on stderr, when either cannot start.
  bool Start();
  const std::string& Display() const { return display_; }

 private:
  pid_t server_ = -1;
  pid_t windowManager_ = -1;
  std::string display_;
};

// The standard output of a program run with an argument vector (no shell); empty when it
// cannot run.
std::string RunForOutput(const std::vector<std::string>& argv);

}  // namespace Lexiscope::Testing
