// The TCP link on Qt's socket, built as a library that the program loads on first use.
#include <QTcpSocket>

#include "platform/net/TcpLink.h"

namespace {

// Forwards each signal of the owned socket to the matching callback, and only when that callback
// is set. Data, error and connection state therefore reach the caller only through these
// callbacks.
class QtTcpLink : public net::TcpLink {
 public:
  QtTcpLink() {
    QObject::connect(&socket_, &QTcpSocket::connected, [this] {
      if (onConnected) onConnected();
    });
    QObject::connect(&socket_, &QTcpSocket::readyRead, [this] {
      // readAll drains what has arrived, and an empty read is not passed on.
      const QByteArray bytes = socket_.readAll();
      if (onData && !bytes.isEmpty()) onData(bytes);
    });
    QObject::connect(&socket_, &QAbstractSocket::errorOccurred, [this](QAbstractSocket::SocketError) {
      if (onError) onError(socket_.errorString());
    });
    QObject::connect(&socket_, &QTcpSocket::disconnected, [this] {
      if (onDisconnected) onDisconnected();
    });
  }
  void ConnectTo(const QString& host, quint16 port) override { socket_.connectToHost(host, port); }
  // Abort drops the connection at once and discards unwritten data; Close first lets pending
  // writes go out.
  void Abort() override { socket_.abort(); }
  void Close() override { socket_.close(); }
  bool IsConnected() const override { return socket_.state() == QAbstractSocket::ConnectedState; }
  void Write(const QByteArray& bytes) override { socket_.write(bytes); }

 private:
  QTcpSocket socket_;
};

}  // namespace

// An unmangled exported entry point so the loader can find it by name. The caller owns the object
// created here.
extern "C" Q_DECL_EXPORT net::TcpLink* verotan_tcp_link() { return new QtTcpLink; }
