#pragma once

// The local promotion server (tools/promo_server.py) started for a test on 127.0.0.1 with a
// free port, and stopped with the test.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace qb::test {

class LoopbackServer {
 public:
  LoopbackServer() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(fds[1], STDOUT_FILENO);
      close(fds[0]);
      close(fds[1]);
      const std::string script = std::string(QB_SOURCE_DIR) + "/tools/promo_server.py";
      execl("/usr/bin/python3", "python3", script.c_str(), "--port", "0", nullptr);
      _exit(127);
    }
    close(fds[1]);
    // The first line names the port.
    std::string line;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') line += c;
    close(fds[0]);
    if (line.rfind("port ", 0) == 0) port_ = std::stoi(line.substr(5));
  }
  ~LoopbackServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  bool running() const { return port_ > 0; }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace qb::test
