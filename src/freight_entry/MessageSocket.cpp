/*
 * Keeps one TCP link to the message server; the link is created on the first Connect, and its
 * handlers are set at that time. A single-shot timer aborts a connection that is not made in time.
 * Received bytes are decoded from code page 949 and handed to DataArrival, which answers "ONL"
 * with the ids from the staff-id provider and closes on "MSG".
 */
#include "freight_entry/MessageSocket.h"

#include <QTimer>

#include "freight_entry/FreightOrder.h"
#include "platform/net/TcpLink.h"
#include "platform/text/Text.h"
#include "shell/SharedState.h"

namespace freight {

QStringList StaffIdsOfCompany(const QString& companyId) {
  QStringList ids;
  // The view lies outside this program: a catalog without it simply has no staff to report.
  try {
    // Any std::exception raised while reading the view empties the list, so a partial read is
    // never reported.
    for (db::Recordset rs = Db(gCentralDb).Query("select 아이디 from vw_직원정보_쿠벤도 where compid = ?", {companyId});
         !rs.IsEOF(); rs.MoveNext())
      ids << rs["아이디"].text();
  } catch (const std::exception&) {
    ids.clear();
  }
  return ids;
}

MessageSocket::MessageSocket(QObject* parent, StaffIds staffIds)
    : QObject(parent), connectTimer_(new QTimer(this)), staffIds_(std::move(staffIds)) {
  // With no provider given, the ids are read from the signed-in company at the moment each "ONL"
  // arrives.
  if (!staffIds_) staffIds_ = [] { return StaffIdsOfCompany(gCompanyId); };
  connectTimer_->setSingleShot(true);
  connect(connectTimer_, &QTimer::timeout, this, [this] {
    // The timer only aborts the link if it has still not connected when the timeout fires.
    if (link_ && !link_->IsConnected()) link_->Abort();
  });
}

MessageSocket::~MessageSocket() = default;

void MessageSocket::Connect(const QString& host, quint16 port, int timeoutMs) {
  if (!link_) {
    QString why;
    link_ = net::NewTcpLink(&why);
    // If the link cannot be created, the reason is logged and no connection is attempted.
    if (!link_) {
      qWarning("message socket: %s", qPrintable(why));
      return;
    }
    link_->onConnected = [this] {
      connectTimer_->stop();
      Send(QStringLiteral("001"));
    };
    link_->onData = [this](const QByteArray& bytes) { DataArrival(text::FromCp949(bytes)); };
  }
  // Any earlier attempt or connection is dropped before the new one, and the timeout restarts with
  // it.
  link_->Abort();
  link_->ConnectTo(host, port);
  connectTimer_->start(timeoutMs);
}

void MessageSocket::Close() {
  connectTimer_->stop();
  if (link_) link_->Close();
}

bool MessageSocket::IsConnected() const { return link_ && link_->IsConnected(); }

void MessageSocket::Send(const QString& text) {
  // Text sent while the link is not connected is dropped.
  if (IsConnected()) link_->Write(text::ToCp949(text));
}

void MessageSocket::DataArrival(const QString& received) {
  const QString head = received.left(3);
  if (head == QLatin1String("ONL")) {
    const QStringList ids = staffIds_();
    if (ids.isEmpty()) return;
    QString answer = QStringLiteral("002");
    // For example, the ids ab and cd give "002AB^CD^".
    for (const QString& id : ids) answer += id.toUpper() + "^";
    Send(answer);
  } else if (head == QLatin1String("MSG")) {
    Close();
  }
}

}  // namespace freight
