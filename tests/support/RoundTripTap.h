#pragma once
// A relay on 127.0.0.1 between the program and a PostgreSQL server that counts the round trips: every
// time a client speaks after the server has (or for the first time), one more. A test opens a
// connection through it to see how often a save waits on the network, whatever the driver does
// underneath.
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

 private:
  void Run();
  QString description_;
  QString host_;
  int port_ = 0;
  int listener_ = -1;
  int wake_[2] = {-1, -1};
  std::atomic<int> trips_{0};
  std::thread thread_;
};

}  // namespace testing_support
