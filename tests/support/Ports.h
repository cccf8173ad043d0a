#pragma once
// Ports for the tests' servers and for the ports a test wants nobody on. The tests run side by side, and
// scripts/test starts several servers at once: a port is never found free and let go for a server to take
// later, where another test's server may take it first and the test then talks to that one.
namespace testing_support {

// A port of 127.0.0.1 where nothing listens for as long as the object lives: held bound, not listening, so
// a connection to it is refused and no server, of this test or another, can take it in the meantime.
class PortWithNobody {
 public:
  PortWithNobody();
  ~PortWithNobody();
  PortWithNobody(const PortWithNobody&) = delete;
  PortWithNobody& operator=(const PortWithNobody&) = delete;
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// A port for a server that cannot take one of its own and say which (PostgreSQL names its socket after its
// port). It lies outside the range the system hands out to port 0 and to outgoing connections, and a lock
// file a port (in kPortLocks, shared with scripts/with-postgres) keeps it from every other test and script
// for the object's life: a server stopped and started again finds it still free.
class ReservedPort {
 public:
  static constexpr const char* kPortLocks = "/tmp/verotan-test-ports";
  ReservedPort();  // port() is 0 when none could be had
  ~ReservedPort();
  ReservedPort(const ReservedPort&) = delete;
  ReservedPort& operator=(const ReservedPort&) = delete;
  int port() const { return port_; }
  // Gives this port up for another one: for a server that could not listen on it (a program outside the
  // suite has it).
  void Next();

 private:
  void Release();
  int lock_ = -1;
  int port_ = 0;
};

}  // namespace testing_support
