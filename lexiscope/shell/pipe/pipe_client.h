// The client side of the running instance's socket: a second instance hands over to the
// running one with it, and tools/pipesend sends any message through it.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Lexiscope {

// How long a busy server (a full listen queue) is waited for.
inline constexpr std::chrono::milliseconds kPipeBusyPatience{5000};
// How long a reply is waited for: longer than the server's own waits for a window and for a
// slot freed by its read time-out.
inline constexpr std::chrono::milliseconds kPipeReplyPatience{30000};

// A connected socket, closed by the destructor.
class PipeConnection {
 public:
  PipeConnection() = default;
  explicit PipeConnection(int fd) : fd_(fd) {}
  ~PipeConnection();
  PipeConnection(PipeConnection&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  PipeConnection& operator=(PipeConnection&& other) noexcept;

  bool IsOpen() const { return fd_ >= 0; }
  int Fd() const { return fd_; }

  // Connects, retrying while the server is busy for up to patience. Closed when there is no
  // server, the path does not fit a socket address, or the peer is not of our uid.
  static PipeConnection Connect(const std::string& socketPath,
                                std::chrono::milliseconds patience = kPipeBusyPatience);

  // Sends the bytes as one message and reads the reply text; nothing when either fails, the
  // server ends the connection, or no reply comes within patience.
  std::optional<std::u16string> Exchange(std::string_view messageBytes,
                                         std::chrono::milliseconds patience = kPipeReplyPatience);
  // The same for a text, sent with its U+0000.
  std::optional<std::u16string> Send(std::u16string_view message,
                                     std::chrono::milliseconds patience = kPipeReplyPatience);

 private:
  int fd_ = -1;
};

// A second instance's hand-over: sends "oxdic://null/" and hands the reply's window id, when
// it is not 0, to raise. Returns that id (0 when there is no server or no window); a missing
// server is not an error.
uint64_t ActivateRunningInstance(const std::string& socketPath,
                                 const std::function<void(uint64_t windowId)>& raise);

// The decimal id of a reply; 0 for anything else.
uint64_t ParseWindowId(std::u16string_view reply);

}  // namespace Lexiscope
