#include "support/Ports.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <string>

namespace testing_support {
namespace {

sockaddr_in Loopback(int port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  return a;
}

// Whether a socket could be bound to the port now (it is not kept).
bool Bindable(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const int on = 1;
  // As the servers bind: a port whose last connections are still closing is free to them.
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in a = Loopback(port);
  const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(fd);
  return bound;
}

// The ports outside the system's own range (scripts/with-postgres reckons them the same way).
struct Candidates {
  int low = 10000, belowSystem = 0, aboveSystem = 0, systemHigh = 0;
  Candidates() {
    int from = 32768, to = 60999;
    std::ifstream("/proc/sys/net/ipv4/ip_local_port_range") >> from >> to;
    belowSystem = std::max(0, from - low);
    systemHigh = to;
    aboveSystem = std::max(0, 65535 - to);
  }
  int count() const { return belowSystem + aboveSystem; }
  int at(int n) const { return n < belowSystem ? low + n : systemHigh + 1 + (n - belowSystem); }
};

}  // namespace

PortWithNobody::PortWithNobody() {
  // No SO_REUSEADDR: a server's bind to this port fails, and port 0 is never handed this one.
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a = Loopback(0);
  socklen_t n = sizeof a;
  if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&a), n) == 0 &&
      ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n) == 0)
    port_ = ntohs(a.sin_port);
}

PortWithNobody::~PortWithNobody() {
  if (fd_ >= 0) ::close(fd_);
}

ReservedPort::ReservedPort() { Next(); }

ReservedPort::~ReservedPort() { Release(); }

void ReservedPort::Release() {
  // The lock file stays: one removed while another process opens it would let two hold the port.
  if (lock_ >= 0) ::close(lock_);
  lock_ = -1;
  port_ = 0;
}

void ReservedPort::Next() {
  const int given = port_;
  Release();
  ::mkdir(kPortLocks, 01777);
  ::chmod(kPortLocks, 01777);  // other users' tests and scripts share it
  const Candidates ports;
  if (ports.count() == 0) return;
  std::random_device seed;
  const int first = static_cast<int>(seed() % static_cast<unsigned>(ports.count()));
  for (int n = 0; n < ports.count(); ++n) {
    const int port = ports.at((first + n) % ports.count());
    if (port == given) continue;
    const std::string path = std::string(kPortLocks) + '/' + std::to_string(port);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) continue;
    ::fchmod(fd, 0666);
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && Bindable(port)) {
      lock_ = fd;
      port_ = port;
      return;
    }
    ::close(fd);
  }
}

}  // namespace testing_support
