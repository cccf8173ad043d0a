#pragma once
// The order entry screen's socket to a message server. Its text protocol: on connecting the client
// greets with "001"; a text from the server that begins with "ONL" asks for the ids of the company's
// staff, answered with "002" and every id in capitals, each followed by "^" (nothing when there is
// none); a text that begins with "MSG" makes the client close the socket; any other text is ignored.
// The screen does not connect it.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QTimer;

namespace net {
class TcpLink;
}

namespace freight {

// The staff ids of the company from the service's staff view, in its order; empty when there are none
// or the view cannot be read.
QStringList StaffIdsOfCompany(const QString& companyId);

class MessageSocket : public QObject {
 public:
  using StaffIds = std::function<QStringList()>;
  // `staffIds` gives the ids the "ONL" answer sends: by default those of the signed-in company.
  explicit MessageSocket(QObject* parent = nullptr, StaffIds staffIds = {});
  ~MessageSocket() override;

  // Starts connecting; a connection not made within `timeoutMs` is given up and the socket closed.
  void Connect(const QString& host, quint16 port, int timeoutMs = 5000);
  void Close();
  bool IsConnected() const;

  // The handling of one received text, as the socket's data arrival runs it.
  void DataArrival(const QString& received);

 private:
  void Send(const QString& text);
  // Made on the first connection, so that the screen's start never loads the network library.
  std::unique_ptr<net::TcpLink> link_;
  QTimer* connectTimer_;
  StaffIds staffIds_;
};

}  // namespace freight
