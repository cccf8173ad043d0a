#pragma once
// Paying out of the company's virtual account through the bank-transfer relay: the 204-byte request
// telegram (CP949, fixed-width fields), the sequence number of mtte_qadfnum, the exchange over TCP and
// the relay's reply, which either refuses with a code or is recorded in vacs_transfer.
#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "platform/db/Db.h"

class QTimer;
namespace net {
class TcpLink;
}

namespace vacs {

constexpr qint64 kTransferFee = 350;
// What the account must hold, fee included, before anything can be paid out of it.
constexpr qint64 kMinimumBalance = 1250;
constexpr int kTelegramBytes = 204;
inline const QString kSenderName = QStringLiteral("베로탄");

// The values of a screen's last request, as the reply pairs them with the relay's answer.
struct PendingTransfer {
  QByteArray telegram;  // the whole message as sent
  QString date;         // yyyymmdd
  QString time;         // hhmmss
  QString number;       // seven digits
  QString amount;       // thirteen digits, the fee not included
  QString senderName;   // padded to 20 bytes
  QString account;      // 16 characters, dashes removed
  QString holder;       // padded to 20 bytes
};

struct TelegramInput {
  QString institution;  // eight digits
  QDateTime at;
  QString number;  // seven digits
  QString account;
  QString holder;
  QString bankCode;  // two digits
  QString amount;    // whole won as typed digits
  QString senderName;
};

// The amount field: zero-filled on the left to 13 digits, only the last 13 kept.
QString AmountField(const QString& amount);
// The text followed by blanks up to `bytes` bytes of CP949 (a longer text is left as it is).
QString PadToBytes(const QString& text, int bytes);
PendingTransfer BuildTelegram(const TelegramInput& in);

// Takes the next sequence number from mtte_qadfnum and stores it back, in one unit of work that no
// other workstation can interleave with (the write only lands on the number that was read). Empty when
// the table holds no row.
QString TakeSequenceNumber(db::Connection& c);

// Characters 45 to 48 of the reply (fewer when it is shorter).
QString ReplyCode(const QString& reply);
// What the user is told of a code: nothing for the acceptance "0000", the code's text, or the
// unlisted-code message naming the code.
QString ReplyMessage(const QString& code);

// The accepted transfer as a vacs_transfer row sent from `fromAccount`; the amount recorded is the
// transfer's plus the fee.
void RecordTransfer(db::Connection& c, const PendingTransfer& t, const QString& fromAccount);
// Accepted transfers whose row could not be written yet; each request and reply tries them again.
int UnrecordedTransfers();

// One paying screen's request and its socket: the opening check, the withdrawal popup, the number, the
// telegram, the exchange on the relay of Setting.ini [서버] and the reply. One per screen.
class TransferDesk : public QObject {
 public:
  explicit TransferDesk(QObject* parent = nullptr);
  ~TransferDesk() override;

  // The screen's own check before the popup opens; false stops the request.
  std::function<bool()> openingCheck;
  // After an accepted transfer was recorded: the screen's reload (and the ledger's text message).
  std::function<void()> afterRecorded;

  // The request, as the screen's button starts it.
  void Start();
  // Sends what the shared withdrawal variables hold, as Start does once the popup has closed.
  void SendRequest();
  bool IsWaiting() const { return waiting_; }

  PendingTransfer pending;

 private:
  void Connected();
  void DataArrival(const QByteArray& bytes);
  void Closed();
  void Failed(const QString& message);
  void HandleReply(const QByteArray& reply);
  void EndWait();

  std::unique_ptr<net::TcpLink> link_;
  QTimer* timer_;
  QByteArray received_;
  bool waiting_ = false;
  bool sent_ = false;
};

}  // namespace vacs
