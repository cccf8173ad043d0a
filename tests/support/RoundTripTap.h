#pragma once
// A relay on 127.0.0.1 between the program and a PostgreSQL server that counts the round trips: every
// time a client speaks after the server has (or for the first time), one more. A test opens a
// connection through it to see how often a save waits on the network, whatever the driver does
// underneath, or to lose a request or its answer as a failing network does.
#include <QString>
#include <atomic>
#include <thread>

namespace testing_support {

class RoundTripTap {
 public:
  // server: the PostgreSQL address ("postgresql://user@host:port/database").
  explicit RoundTripTap(const QString& server);
  ~RoundTripTap();
  RoundTripTap(const RoundTripTap&) = delete;
  RoundTripTap& operator=(const RoundTripTap&) = delete;

  // The same address through the relay.
  QString Description() const { return description_; }
  int RoundTrips() const { return trips_.load(); }
  void Reset() { trips_ = 0; }
  // The next request a client sends is lost (Request), or reaches the server and its answer is lost
  // (Answer); either way that connection is then cut at both ends.
  enum class Cut { Nothing, Request, Answer };
  void CutNext(Cut what) { cut_ = what; }
  // While set, every new connection is cut as soon as it is made (a server that cannot be reached).
  void Refuse(bool refuse) { refuse_ = refuse; }

 private:
  void Run();
  QString description_;
  QString host_;
  int port_ = 0;
  int listener_ = -1;
  int wake_[2] = {-1, -1};
  std::atomic<int> trips_{0};
  std::atomic<Cut> cut_{Cut::Nothing};
  std::atomic<bool> refuse_{false};
  std::thread thread_;
};

}  // namespace testing_support
