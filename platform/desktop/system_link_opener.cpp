#include "platform/desktop/system_link_opener.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/core/log.hpp"

namespace qb {

bool SystemLinkOpener::open(const std::string& address) {
  if (!isWebAddress(address)) {
    log_.write("Not a web address; the link was not opened");
    return false;
  }
  // The handler runs in a grandchild, so the game neither waits for the browser nor leaves a
  // zombie behind: the child forks, exits at once and is reaped here.
  const pid_t child = fork();
  if (child < 0) {
    log_.write("Could not start the link handler");
    return false;
  }
  if (child == 0) {
    if (fork() == 0) {
      char* const argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(address.c_str()),
                            nullptr};
      execvp(argv[0], argv);
      _exit(127);
    }
    _exit(0);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  log_.write("Open link " + address);
  return true;
}

}  // namespace qb
