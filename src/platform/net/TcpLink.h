#pragma once
// A TCP connection through Qt's socket, which lives in a library of its own (verotan_tcplink) loaded
// on the first connection: Qt's network layer brings Kerberos and proxy libraries that the start has
// no use for.
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

namespace net {

class TcpLink {
 public:
  virtual ~TcpLink() = default;
  // Starts connecting (a name is looked up without blocking); `onConnected` runs once it is made.
  virtual void ConnectTo(const QString& host, quint16 port) = 0;
  // Drops the connection at once, or stops an attempt.
  virtual void Abort() = 0;
  // Closes after what was written is sent.
  virtual void Close() = 0;
  virtual bool IsConnected() const = 0;
  virtual void Write(const QByteArray& bytes) = 0;

  std::function<void()> onConnected;
  // What arrived, as it arrives.
  std::function<void(const QByteArray&)> onData;
  // The peer closed the connection (after everything it sent was handed to onData); onError has
  // told of it as well.
  std::function<void()> onDisconnected;
  // The connection failed or broke (refused, closed by the peer, …), with the socket's reason.
  std::function<void(const QString&)> onError;
};

// A new, unconnected link; null (and why in *error) when its library cannot be loaded.
std::unique_ptr<TcpLink> NewTcpLink(QString* error = nullptr);

}  // namespace net

// The library's entry point: a new link the caller owns.
extern "C" using VerotanTcpLinkEntry = net::TcpLink* (*)();
inline constexpr const char* kTcpLinkEntry = "verotan_tcp_link";
