// pipesend [--socket PATH] [--patience MS] (MESSAGE | --raw FILE)...
// Connects to the running browser's socket ("<runtime folder>/odkcompipe-<user>" unless
// --socket names another) and sends the messages in order over that one connection: each
// MESSAGE (UTF-8) as UTF-16LE with its U+0000, each --raw FILE's bytes as they are. Prints each
// reply as one UTF-8 line.
// Exit status: 0 every message was answered; 1 bad usage or no server; 2 the server ended the
// connection (the rest is not sent).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "lexiscope/shell/pipe/pipe_client.h"
#include "lexiscope/shell/pipe/pipe_message.h"
#include "lexiscope/shell/pipe/pipe_server.h"
#include "lexiscope/shell/single_instance.h"
#include "platform/locale.h"

namespace {

using namespace Lexiscope;

int Usage() {
  std::fputs("usage: pipesend [--socket PATH] [--patience MS] (MESSAGE | --raw FILE)...\n", stderr);
  return 1;
}

std::optional<std::string> ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
  std::string socketPath;
  std::chrono::milliseconds patience = kPipeBusyPatience;
  std::vector<std::string> messages;  // the bytes to send, in order
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--socket" && i + 1 < argc) {
      socketPath = argv[++i];
    } else if (arg == "--patience" && i + 1 < argc) {
      patience = std::chrono::milliseconds(std::strtol(argv[++i], nullptr, 10));
    } else if (arg == "--raw" && i + 1 < argc) {
      const std::optional<std::string> bytes = ReadFile(argv[++i]);
      if (!bytes) {
        std::fprintf(stderr, "pipesend: cannot read %s\n", argv[i]);
        return 1;
      }
      messages.push_back(*bytes);
    } else if (arg.starts_with("--")) {
      return Usage();
    } else {
      messages.push_back(EncodePipeMessage(Ondrix::Utf8ToUtf16(arg)));
    }
  }
  if (messages.empty()) return Usage();
  if (socketPath.empty()) socketPath = PipeSocketPath(MakeInstanceNames(CurrentUserName()).pipe);

  PipeConnection connection = PipeConnection::Connect(socketPath, patience);
  if (!connection.IsOpen()) {
    std::fprintf(stderr, "pipesend: no server at %s\n", socketPath.c_str());
    return 1;
  }
  for (const std::string& message : messages) {
    const std::optional<std::u16string> reply = connection.Exchange(message);
    if (!reply) {
      std::fputs("pipesend: the server ended the connection\n", stderr);
      return 2;
    }
    std::printf("%s\n", Ondrix::Utf16ToUtf8(*reply).c_str());
    std::fflush(stdout);
  }
  return 0;
}
