/*
 * Relays bytes between test clients and a PostgreSQL server so tests can count round trips and
 * drop traffic. The constructor binds a listener on a loopback port the system picks, points the
 * description at it and starts a thread in Run. Run polls a wake pipe, the listener and each
 * client/server pair, relaying whatever is readable. The atomics trips_, cut_ and refuse_ are
 * shared between the test's thread and Run. The destructor writes a byte to the wake pipe so that
 * Run returns, then joins the thread before closing the descriptors.
 */
#include "support/RoundTripTap.h"

#include <QUrl>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace testing_support {

namespace {

int ConnectTo(const QString& host, int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(quint16(port));
  ::inet_pton(AF_INET, host.toLatin1().constData(), &a.sin_addr);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Relays what one side has; false when that side has closed.
bool Relay(int from, int to) {
  char buf[16384];
  // A single read of at most 16384 bytes per poll wakeup; a read of 0 (closed) or an error ends
  // the pair.
  const ssize_t n = ::read(from, buf, sizeof buf);
  if (n <= 0) return false;
  // Loops because write may take fewer bytes than asked.
  for (ssize_t done = 0; done < n;) {
    const ssize_t w = ::write(to, buf + done, size_t(n - done));
    if (w <= 0) return false;
    done += w;
  }
  return true;
}

}  // namespace

RoundTripTap::RoundTripTap(const QString& server) {
  QUrl url(server);
  host_ = url.host() == "localhost" ? QStringLiteral("127.0.0.1") : url.host();
  // A URL without a port falls back to 5432.
  port_ = url.port(5432);
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // sin_port is left zero, so bind takes any free port; getsockname then reads back the port it
  // got.
  socklen_t len = sizeof a;
  ::bind(listener_, reinterpret_cast<sockaddr*>(&a), len);
  ::listen(listener_, 16);
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
  url.setHost("127.0.0.1");
  url.setPort(ntohs(a.sin_port));
  description_ = url.toString();
  if (::pipe(wake_) != 0) wake_[0] = wake_[1] = -1;
  thread_ = std::thread([this] { Run(); });
}

RoundTripTap::~RoundTripTap() {
  // The byte makes fds[0] readable, which ends Run's loop.
  if (wake_[1] >= 0) (void)::write(wake_[1], "x", 1);
  if (thread_.joinable()) thread_.join();
  for (int fd : {listener_, wake_[0], wake_[1]})
    if (fd >= 0) ::close(fd);
}

void RoundTripTap::Run() {
  struct Pair {
    int client, server;
    bool clientSpoke;  // the client spoke last: more of its bytes are the same request
    bool loseAnswer = false;
  };
  std::vector<Pair> pairs;
  for (;;) {
    // Rebuilt each pass: entry 0 is the wake pipe, 1 the listener, then the client and server of
    // pairs[i] at 2+2i and 3+2i.
    std::vector<pollfd> fds{{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
    for (const Pair& p : pairs) {
      fds.push_back({p.client, POLLIN, 0});
      fds.push_back({p.server, POLLIN, 0});
    }
    // A failed poll, such as one interrupted by a signal, simply polls again.
    if (::poll(fds.data(), fds.size(), -1) < 0) continue;
    if (fds[0].revents) break;
    if (fds[1].revents & POLLIN) {
      const int client = ::accept(listener_, nullptr, nullptr);
      // While refuse_ is set, or when the server cannot be reached, the accepted client is closed
      // at once.
      const int server = client >= 0 && !refuse_ ? ConnectTo(host_, port_) : -1;
      if (server >= 0) pairs.push_back({client, server, false});
      else if (client >= 0) ::close(client);
    }
    std::vector<Pair> open;
    for (size_t i = 0; i < pairs.size(); ++i) {
      Pair p = pairs[i];
      const short fromClient = fds[2 + 2 * i].revents, fromServer = fds[3 + 2 * i].revents;
      bool alive = true;
      if (fromClient) {
        // Only the first read after the server spoke counts. For example, a request, an answer,
        // then two more reads from the client give 2 trips.
        if (!p.clientSpoke) {
          ++trips_;
          Cut armed = cut_.load();
          // The exchange lets only one connection consume an armed cut, even if CutNext runs
          // meanwhile.
          if (armed != Cut::Nothing && cut_.compare_exchange_strong(armed, Cut::Nothing)) {
            // For Request, alive turns false, which skips the Relay below, so the request's bytes
            // are dropped and the pair closed.
            alive = armed != Cut::Request;
            p.loseAnswer = armed == Cut::Answer;
          }
        }
        p.clientSpoke = true;
        alive = alive && Relay(p.client, p.server);
      }
      // For Answer, the request went through, but the first server bytes close the pair unrelayed.
      if (alive && fromServer && p.loseAnswer) alive = false;
      if (alive && fromServer) {
        p.clientSpoke = false;
        alive = Relay(p.server, p.client);
      }
      if (alive) {
        open.push_back(p);
      } else {
        ::close(p.client);
        ::close(p.server);
      }
    }
    pairs = std::move(open);
  }
  for (const Pair& p : pairs) {
    ::close(p.client);
    ::close(p.server);
  }
}

}  // namespace testing_support
