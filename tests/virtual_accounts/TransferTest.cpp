// Paying out of the virtual account: the telegram's bytes, the sequence number, the relay's reply codes,
// and the whole withdrawal from the ledger screen's "출금" against a relay on 127.0.0.1.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "controls/rButton.h"
#include "controls/rComboBox.h"
#include "controls/rTextBox.h"
#include "platform/grid/Spread.h"
#include "platform/sys/Sys.h"
#include "platform/text/Text.h"
#include "shell/Database.h"
#include "shell/Helpers.h"
#include "shell/SharedState.h"
#include "etax/SendBaroSms.h"
#include "support/FakeSoapService.h"
#include "support/LoadedMachine.h"
#include "support/ModalWindows.h"
#include "support/Ports.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabases.h"
#include "virtual_accounts/Transfer.h"
#include "virtual_accounts/VacsCatalog.h"
#include "virtual_accounts/VirtualAccount.h"
#include "virtual_accounts/frm가상계좌출금.h"
#include "virtual_accounts/popWait.h"
#include "virtual_accounts/pop출금정보입력.h"

using testing_support::EngineName;
using testing_support::kPatienceMs;
using testing_support::TestEngine;
using testing_support::WhenShown;

namespace {

using vacs_test::kAccount;

// Returns `length` bytes of telegram `t` from the zero-based `offset`, so each check below can
// name a field by its position in the 204-byte telegram.
QByteArray At(const QByteArray& t, int offset, int length) { return t.mid(offset, length); }

// ---- the telegram ----

struct TelegramCase {
  const char* name;
  const char* account;
  const char* holder;
  const char* amount;
  const char* bank;
  const char* expectAccount;  // 16 bytes
  const char* expectAmount;   // 13 bytes
};

// Builds one telegram for each case with the same institution code, clock and sequence number,
// then checks every byte range. The ranges 0..203 are covered end to end, so a field that shifts
// or changes length fails at least one check.
TEST(Telegram, EveryFieldAtItsOffset) {
  const TelegramCase cases[] = {
      {"dashed account", "110-234-567890", "홍길동", "25000", "04", "110234567890    ", "0000000025000"},
      {"20-digit account", "12345678901234567890", "KIM", "1", "88", "1234567890123456", "0000000000001"},
      {"holder of 20 bytes", "1", "가나다라마바사아자차", "9999999999999", "10", "1               ", "9999999999999"},
      {"amount of 14 digits", "1", "x", "12345678901234", "10", "1               ", "2345678901234"},
  };
  for (const TelegramCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The sender name is passed as `vacs::kSenderName`, and offset 129 expects it to be the CP949
    // bytes of 베로탄 padded to 20.
    const vacs::PendingTransfer t =
        vacs::BuildTelegram({"12345678", QDateTime(QDate(2026, 3, 5), QTime(21, 4, 9)), "0000042",
                             QString::fromUtf8(c.account), QString::fromUtf8(c.holder), c.bank, c.amount,
                             vacs::kSenderName});
    const QByteArray& b = t.telegram;
    // The length is fixed whatever the inputs. Even a 20-byte holder or a 14-digit amount leaves
    // it at 204.
    ASSERT_EQ(b.size(), 204);
    EXPECT_EQ(At(b, 0, 4), "0200");
    EXPECT_EQ(At(b, 4, 4), "0200");
    EXPECT_EQ(At(b, 8, 8), "12345678");
    EXPECT_EQ(At(b, 16, 5), "60103");
    EXPECT_EQ(At(b, 21, 8), "20260305");
    EXPECT_EQ(At(b, 29, 6), "210409");  // nine in the evening is 21
    EXPECT_EQ(At(b, 35, 2), "23");
    EXPECT_EQ(At(b, 37, 11), QByteArray(11, ' '));  // the reply's code stands blank in 44..47
    EXPECT_EQ(At(b, 48, 3), "023");
    EXPECT_EQ(At(b, 51, 11), QByteArray(11, ' '));
    EXPECT_EQ(At(b, 62, 7), "0000042");
    EXPECT_EQ(At(b, 69, 5), "O    ");
    // The account loses its dashes and is padded with blanks to 16 bytes. A 20-digit account keeps
    // only its first 16 digits, e.g. 12345678901234567890 becomes 1234567890123456.
    EXPECT_EQ(At(b, 74, 16), c.expectAccount);
    // The holder is compared as CP949 bytes, not as UTF-8. For example, 홍길동 is 6 bytes followed by
    // 14 blanks.
    const QByteArray holder = text::ToCp949(QString::fromUtf8(c.holder));
    EXPECT_EQ(At(b, 90, 20), holder + QByteArray(20 - holder.size(), ' '));
    EXPECT_EQ(At(b, 110, 2), c.bank);
    EXPECT_EQ(At(b, 112, 4), "    ");
    // The amount is zero-filled to 13 digits, e.g. 25000 becomes 0000000025000. A 14-digit amount
    // keeps its last 13, so 12345678901234 becomes 2345678901234.
    EXPECT_EQ(At(b, 116, 13), c.expectAmount);
    EXPECT_EQ(At(b, 129, 20), text::ToCp949("베로탄") + QByteArray(14, ' '));  // six bytes and fourteen blanks
    EXPECT_EQ(At(b, 149, 13), QByteArray(13, '0'));
    EXPECT_EQ(At(b, 162, 29), QByteArray(29, ' '));
    // The bank code appears twice: as given at 110, and with a leading zero at 191, e.g. 04
    // becomes 004.
    EXPECT_EQ(At(b, 191, 3), QByteArray("0") + c.bank);
    EXPECT_EQ(At(b, 194, 10), QByteArray(10, ' '));
    EXPECT_EQ(t.amount, c.expectAmount);
    EXPECT_EQ(t.account, c.expectAccount);
    EXPECT_EQ(t.date + t.time, "20260305210409");
  }
  // The holder is cut at 20 bytes without splitting a syllable; the message keeps its length.
  const vacs::PendingTransfer longer = vacs::BuildTelegram(
      {"12345678", QDateTime(QDate(2026, 1, 2), QTime(0, 0, 0)), "1", "1", "가나다라마바사아자차카", "04", "5", "베로탄"});
  EXPECT_EQ(longer.telegram.size(), 204);
  // 가나다라마바사아자차카 is 11 syllables, or 22 CP949 bytes. Only the first ten syllables, exactly 20
  // bytes, are kept, and the bank code at 110 proves nothing spilled over.
  EXPECT_EQ(At(longer.telegram, 90, 20), text::ToCp949("가나다라마바사아자차"));
  EXPECT_EQ(At(longer.telegram, 110, 2), "04");
}

// The mapping is case-sensitive: v311 is not V311 and falls through to the fallback text. Any code
// without its own text, including a short or empty one, gets the fallback message with the code
// appended after 에러코드.
TEST(TransferReply, CodesAndTheirMessages) {
  const std::pair<QString, QString> cases[] = {
      {"0000", ""},
      {"V311", "응답 대기시간이 경과하였습니다."},
      {"V816", "해당계좌 없음"},
      {"V776", "해당계좌 없음"},
      {"V200", "해당거래 오류처리"},
      {"V011", "해당거래 오류처리"},
      {"V549", "해당거래 오류처리"},
      {"F037", "입금계좌번호 오류"},
      {"VTIM", "제한시간이 초과되었습니다."},
      {"v311", "알 수 없는 오류가 발생했습니다.\r\n개발사에 문의해주세요.\r\n\r\n에러코드: v311"},
      {"00", "알 수 없는 오류가 발생했습니다.\r\n개발사에 문의해주세요.\r\n\r\n에러코드: 00"},
      {"", "알 수 없는 오류가 발생했습니다.\r\n개발사에 문의해주세요.\r\n\r\n에러코드: "},
  };
  for (const auto& [code, message] : cases) EXPECT_EQ(vacs::ReplyMessage(code), message) << code.toStdString();
  // Characters 45 to 48 decide, wherever else four zeros stand.
  EXPECT_EQ(vacs::ReplyCode(QString(44, '0') + "V311" + "0000"), "V311");
  // A reply shorter than 48 characters yields what stands from position 44 on: two characters for
  // a 46-character reply, an empty code for a 44-character one.
  EXPECT_EQ(vacs::ReplyCode(QString(46, 'x')), "xx");
  EXPECT_EQ(vacs::ReplyCode(QString(44, 'x')), "");
}

// ---- on the catalogs ----

class Transfers : public vacs_test::VacsCatalog {
 protected:
  // Reads the stored sequence counter as text. The catalog starts with one row holding 0.
  QString Counter() { return gVacsDb->Scalar("select user_num from mtte_qadfnum").text(); }
  // Adds a 50,000-style incoming movement dated 2026-03-01 from another account to `kAccount`,
  // which raises the balance that the popup checks read.
  void Deposit(qint64 amount) {
    gVacsDb->Execute("insert into vacs_transfer (tr_il, tr_si, iacct_from, iacct_to, tr_amt) values (?, ?, ?, ?, ?)",
                     {"20260301", "090000", "OTHER", kAccount, amount});
  }
};

// Each case writes a stored value and expects the next number, zero-padded to seven digits and
// written back. For example, 41 gives 0000042. 9999999 wraps to 0000000. Text that is not a
// number, and NULL, both restart at 0000001. A stored 0000042 gives 0000043.
TEST_P(Transfers, SequenceNumberIsTakenAndStoredBack) {
  EXPECT_EQ(Counter(), "0");  // the catalog starts with its one row
  const std::pair<QVariant, QString> cases[] = {
      {"41", "0000042"}, {"9999999", "0000000"}, {"abc", "0000001"}, {QVariant(), "0000001"}, {"0000042", "0000043"}};
  for (const auto& [stored, taken] : cases) {
    gVacsDb->Execute("update mtte_qadfnum set user_num = ?", {stored});
    EXPECT_EQ(vacs::TakeSequenceNumber(*gVacsDb), taken) << stored.toString().toStdString();
    EXPECT_EQ(Counter(), taken);
  }
  // With the counter row gone, no number is issued and an empty string comes back.
  gVacsDb->Execute("delete from mtte_qadfnum");
  EXPECT_EQ(vacs::TakeSequenceNumber(*gVacsDb), "");
}

// Records a telegram built for 25,000 won as an outgoing movement. `v_start` is an empty string,
// not NULL, and there is no receiving account.
TEST_P(Transfers, AnAcceptedTransferIsRecordedWithTheFee) {
  const vacs::PendingTransfer t = vacs::BuildTelegram({"12345678", QDateTime(QDate(2026, 3, 15), QTime(9, 8, 7)),
                                                       "0000042", "110-234-5678", "홍길동", "04", "25000", "베로탄"});
  vacs::RecordTransfer(*gVacsDb, t, kAccount);
  db::Recordset rs = gVacsDb->Query("select * from vacs_transfer");
  ASSERT_FALSE(rs.IsEOF());
  EXPECT_EQ(rs["tr_il"].text(), "20260315");
  EXPECT_EQ(rs["tr_si"].text(), "090807");
  EXPECT_EQ(rs["v_start"].text(), "");
  EXPECT_FALSE(rs["v_start"].isNull());
  EXPECT_EQ(rs["gubun"].text(), "계좌이체");
  EXPECT_EQ(rs["user_num"].text(), "0000042");
  EXPECT_EQ(rs["iacct_from"].text(), kAccount);
  EXPECT_TRUE(rs["iacct_to"].isNull());
  // The recorded amount includes the fee: 25,000 + 350 = 25,350.
  EXPECT_EQ(rs["tr_amt"].toInt64(), 25350);
  // The remark names the holder and the account with its dashes stripped.
  EXPECT_EQ(rs["cont"].text(), "계좌이체요청 출금[홍길동,1102345678] 접수창에서 출금");
}

// ---- the popup's checks ----

struct PopupCase {
  qint64 balance;
  const char* amount;
  const char* message;  // empty: confirmed
};

// The cases pin the balance rule. A withdrawal needs amount + 350 ≤ balance and a balance of at
// least 1,250. For example, 900 from 1,250 passes. 901 from 1,250 is over by one. A balance of
// 1,249 fails the minimum before the amount is looked at. An amount of 0 asks for an amount.
TEST_P(Transfers, PopupKeepsTheFeeAndTheMinimumBalance) {
  gVirtualAccount = kAccount;
  gOwnBankName = "국민";
  gOwnAccountHolder = "홍길동";
  gOwnAccountNumber = "110-234-5678";
  gOwnMobileNumber = "010-1234-5678";
  const PopupCase cases[] = {
      {1249, "900", "잔액이 부족합니다.\r\n수수료를 포함해서 최소 1,250원 이상 충전되어있어야 출금 가능합니다."},
      {0, "1", "잔액이 부족합니다.\r\n수수료를 포함해서 최소 1,250원 이상 충전되어있어야 출금 가능합니다."},
      {1250, "901", "입력하신 출금액이 가상계좌의 잔액보다 많습니다.\r\n출금 가능한 액수는 가상계좌잔액에서 350원을 제외한 금액입니다."},
      {1250, "0", "출금액을 입력하세요."},
      {1250, "900", ""},
  };
  for (const PopupCase& c : cases) {
    SCOPED_TRACE(c.balance);
    SCOPED_TRACE(c.amount);
    gVacsDb->Execute("delete from vacs_transfer");
    // A zero balance is left as no movement at all, so the empty-sum case is covered too.
    if (c.balance) Deposit(c.balance);
    dialogs.shown.clear();
    gWithdrawAmount.clear();
    gWithdrawBankCode.clear();
    // The bank list shows the full name 국민 → KB국민은행 from the company's own bank name, and the
    // account number as stored.
    auto* pop = ui::Forms::Get<pop출금정보입력>();
    pop->Show();
    EXPECT_EQ(pop->은행명->Text(), "KB국민은행");
    EXPECT_EQ(pop->계좌번호->Text(), "110-234-5678");
    pop->출금액->SetText(c.amount);
    // `버튼배열[5]` is the confirm button. Its inner button is clicked the way a user does.
    QTest::mouseClick(pop->버튼배열[5]->isButton1(), Qt::LeftButton);
    if (*c.message) {
      EXPECT_EQ(dialogs.Texts(), QStringList{QString::fromUtf8(c.message)});
      EXPECT_TRUE(pop->IsLoaded());
      EXPECT_EQ(gWithdrawAmount, "");
      pop->Unload();
    } else {
      EXPECT_EQ(dialogs.Texts(), QStringList{"출금 요청 하시겠습니까?"});
      EXPECT_EQ(ui::Forms::FindLoaded<pop출금정보입력>(), nullptr);
      EXPECT_EQ(gWithdrawAmount, "900");
      EXPECT_EQ(gWithdrawBankCode, "04");
      EXPECT_EQ(gWithdrawAccount, "110-234-5678");
      EXPECT_EQ(gWithdrawHolder, "홍길동");
      EXPECT_EQ(gWithdrawSenderName, "베로탄");
    }
    // Forces the popup's pending deletion so that the next `Get` creates a fresh form, not one
    // left over from the previous case.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // "No" keeps the popup and its entries; a bank typed rather than chosen gives no code.
  Deposit(100000);
  auto* pop = ui::Forms::Get<pop출금정보입력>();
  pop->Show();
  pop->출금액->SetText("5000");
  dialogs.msgAnswers = {ui::vbNo};
  QTest::mouseClick(pop->버튼배열[5]->isButton1(), Qt::LeftButton);
  EXPECT_TRUE(pop->IsLoaded());
  EXPECT_EQ(pop->출금액->TextVal(), "5000");
  // Typing a bank name instead of choosing it from the list still confirms, but leaves
  // `gWithdrawBankCode` empty.
  pop->은행명->SetText("국민");
  QTest::mouseClick(pop->버튼배열[5]->isButton1(), Qt::LeftButton);
  EXPECT_EQ(gWithdrawAmount, "5000");
  EXPECT_EQ(gWithdrawBankCode, "");
  // 농협은행 is in no listed name; an empty bank name picks 농협.
  for (const auto& [own, shown] : {std::pair{"농협은행", ""}, std::pair{"", "농협"}}) {
    // 농협은행 matches no listed name, so the bank box is left empty. An empty own bank name shows 농협.
    gOwnBankName = QString::fromUtf8(own);
    auto* p = ui::Forms::Get<pop출금정보입력>();
    p->Load();
    EXPECT_EQ(p->은행명->Text(), QString::fromUtf8(shown));
    p->Unload();
  }
}

// ---- the withdrawal against a relay on 127.0.0.1 ----

// The relay: takes one telegram a connection and answers as the test says.
class FakeRelay {
 public:
  // Listens on an ephemeral localhost port. `SetUp` writes `serverPort()` into the settings so the
  // screen dials this server.
  FakeRelay() {
    server.listen(QHostAddress::LocalHost);
    QObject::connect(&server, &QTcpServer::newConnection, [this] {
      QTcpSocket* s = server.nextPendingConnection();
      QObject::connect(s, &QTcpSocket::readyRead, [this, s] {
        received += s->readAll();
        // Bytes are accumulated across `readyRead` calls, because a telegram may arrive in pieces.
        // Only the first complete 204 bytes trigger an answer, once per exchange, until the test
        // resets `answered`.
        if (received.size() < 204 || answered) return;
        answered = true;
        // `answered` is set even when there is no answer function. The silent case waits on that
        // flag to know the telegram arrived.
        if (answer) answer(s, received);
      });
    });
  }
  QTcpServer server;
  QByteArray received;
  bool answered = false;
  std::function<void(QTcpSocket*, const QByteArray&)> answer;
};

// The telegram sent back with `code` in the place of the result code.
QByteArray ReplyTo(const QByteArray& telegram, const QByteArray& code) {
  // The reply echoes the telegram with the result code overwritten at zero-based 44..47, where
  // `ReplyCode` reads it.
  QByteArray r = telegram;
  r.replace(44, 4, code);
  return r;
}

struct ExchangeCase {
  const char* name;
  std::function<void(QTcpSocket*, const QByteArray&)> answer;
  const char* message;  // empty: accepted and recorded
};

// Each test starts with 100,000 won in the account, the relay's host, port and institution code in
// the settings, and the ledger screen open.
class Withdrawal : public Transfers {
 protected:
  void SetUp() override {
    Transfers::SetUp();
    if (IsSkipped()) return;
    gVirtualAccount = kAccount;
    gOwnBankName = "국민";
    gOwnAccountHolder = "홍길동";
    gOwnAccountNumber = "110-234-5678";
    Deposit(100000);
    // The withdrawal reads these three settings. Clearing the host makes the ledger refuse before
    // the popup, as `NothingIsTakenUnlessTheUserConfirms` shows.
    WriteIni("서버", "이체중계서버", "127.0.0.1", gSettingsPath);
    WriteIni("서버", "이체중계포트", QString::number(relay.server.serverPort()), gSettingsPath);
    WriteIni("서버", "이체기관코드", "20100150", gSettingsPath);
    vacs::OpenLedger(15000, 9000);
    ledger = ui::Forms::FindLoaded<frm가상계좌출금>();
  }
  // Presses "출금", fills the popup with 25,000 won to 홍길동 and confirms.
  void Withdraw() {
    // The handler is registered before the click, so it is in place when pressing 출금 shows the
    // popup.
    WhenShown<pop출금정보입력>([](pop출금정보입력* pop) {
      pop->출금액->SetText("25000");
      QTest::mouseClick(pop->버튼배열[5]->isButton1(), Qt::LeftButton);
    });
    QTest::mouseClick(ledger->버튼배열[1], Qt::LeftButton);
  }
  // True while the screen's socket is still waiting on the relay. Every test polls this until it
  // clears before checking results.
  bool Waiting() { return ledger->Winsock1->IsWaiting(); }

  FakeRelay relay;
  frm가상계좌출금* ledger = nullptr;
};

// The exchanges run in order on one screen and one catalog. The sequence counter therefore rises
// by one per case, and only accepted cases add a ledger row.
TEST_P(Withdrawal, RepliesOfTheRelay) {
  const QByteArray accepted = "0000";
  const ExchangeCase cases[] = {
      {"accepted", [&](QTcpSocket* s, const QByteArray& t) { s->write(ReplyTo(t, accepted)); }, ""},
      {"accepted in two pieces",
       [&](QTcpSocket* s, const QByteArray& t) {
         const QByteArray reply = ReplyTo(t, accepted);
         s->write(reply.left(30));
         s->flush();
         QTimer::singleShot(150, s, [s, reply] { s->write(reply.mid(30)); });
       },
       ""},
      {"V311", [](QTcpSocket* s, const QByteArray& t) { s->write(ReplyTo(t, "V311")); }, "응답 대기시간이 경과하였습니다."},
      {"V816", [](QTcpSocket* s, const QByteArray& t) { s->write(ReplyTo(t, "V816")); }, "해당계좌 없음"},
      {"under 45 characters, then closed",
       [](QTcpSocket* s, const QByteArray&) {
         s->write("0040SHORT REPLY");
         s->disconnectFromHost();
       },
       "알 수 없는 오류가 발생했습니다.\r\n개발사에 문의해주세요.\r\n\r\n에러코드: "},
      {"no reply", nullptr,
       "이체 중계서버의 응답이 없습니다.\r\n이체가 처리되었는지 잠시 후 가상계좌내역에서 확인하세요."},
  };
  // `expectedNumber` tracks the counter, which starts at 0, so the n-th case must have stored n,
  // padded to seven digits.
  int rows = ledger->sp->MaxRows(), expectedNumber = 0;
  // The longest exchange the relay answered at once and turned down: the same work as the one it keeps
  // silent on, without the wait, as the machine runs it now.
  qint64 turnedDownMs = 0;
  for (const ExchangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    relay.received.clear();
    relay.answered = false;
    relay.answer = c.answer;
    dialogs.shown.clear();
    // The silent relay is given up after two seconds; the others answer well within the usual limit.
    WriteIni("서버", "이체응답제한시간", c.answer ? "" : "2", gSettingsPath);
    // Times the whole exchange, from the click to the socket no longer waiting.
    QElapsedTimer clock;
    clock.start();
    Withdraw();
    ++expectedNumber;
    if (!c.answer) {
      // While the relay keeps silent the wait window stands over the screen.
      ASSERT_TRUE(QTest::qWaitFor([&] { return relay.answered; }, kPatienceMs));
      popWait* wait = ui::Forms::FindLoaded<popWait>();
      ASSERT_NE(wait, nullptr);
      EXPECT_TRUE(wait->isVisible());
      EXPECT_EQ(wait->SSPanel7->text(), "응답을 기다리는 중입니다. 잠시만 기다려주세요.");
    }
    // The socket stops waiting on each outcome: accepted, refused, closed early or timed out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Waiting(); }, kPatienceMs));
    const qint64 took = clock.elapsed();
    // Only exchanges that got an immediate refusal set the allowance. These do the same work as
    // the silent one, without its wait.
    if (c.answer && *c.message) turnedDownMs = std::max(turnedDownMs, took);
    // The silent relay must be given up close to the two-second limit set in the settings.
    // `turnedDownMs` measures how slow this machine runs the rest of the exchange.
    if (!c.answer)
      EXPECT_TRUE(testing_support::EndedInTime(took, 2000, turnedDownMs));
    // The number was taken and stored before the send, whatever the reply.
    EXPECT_EQ(Counter(), QString::number(expectedNumber).rightJustified(7, '0'));
    // The relay saw the full 204 bytes with the configured institution code, the same sequence
    // number now stored, the dash-free account and 25,000 without the fee.
    ASSERT_EQ(relay.received.size(), 204);
    EXPECT_EQ(At(relay.received, 8, 8), "20100150");
    EXPECT_EQ(At(relay.received, 62, 7), Counter().toLatin1());
    EXPECT_EQ(At(relay.received, 74, 16), "1102345678      ");
    EXPECT_EQ(At(relay.received, 116, 13), "0000000025000");
    EXPECT_EQ(ui::Forms::FindLoaded<popWait>(), nullptr);
    // Counts the catalog rows recorded under this exchange's sequence number. That is zero for
    // every refusal and one for an accepted transfer.
    const qint64 written =
        gVacsDb->Scalar("select count(*) from vacs_transfer where user_num = ?", {Counter()}).toInt64();
    if (*c.message) {
      EXPECT_EQ(dialogs.Texts(), (QStringList{"출금 요청 하시겠습니까?", QString::fromUtf8(c.message)}));
      EXPECT_EQ(written, 0);
    } else {
      EXPECT_EQ(dialogs.Texts(), QStringList{"출금 요청 하시겠습니까?"});
      EXPECT_EQ(written, 1);
      ++rows;
      // Listed again: the withdrawal with the fee.
      ASSERT_EQ(ledger->sp->MaxRows(), rows);
      // Column 9 is the withdrawal column. The new row shows 25,350, the amount plus the 350 fee.
      EXPECT_EQ(ledger->sp->GetText(9, rows), "25,350");
    }
  }
}

TEST_P(Withdrawal, ARelayThatCannotBeReachedIsReported) {
  // Points the relay port at a port where nothing listens, so the connection attempt fails.
  const testing_support::PortWithNobody nobody;
  WriteIni("서버", "이체중계포트", QString::number(nobody.port()), gSettingsPath);
  Withdraw();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Waiting(); }, kPatienceMs));
  ASSERT_EQ(dialogs.Texts().size(), 2);
  EXPECT_TRUE(dialogs.Texts()[1].startsWith("이체 중계서버에 연결할 수 없습니다.")) << dialogs.LastText().toStdString();
  EXPECT_EQ(ui::Forms::FindLoaded<popWait>(), nullptr);
  EXPECT_EQ(Counter(), "0000001");  // the number stays used
}

// Three ways out before any number is taken: the popup closed with its close box, no own account
// number, and no relay host. Each leaves the counter at 0.
TEST_P(Withdrawal, NothingIsTakenUnlessTheUserConfirms) {
  // The popup closed with its close box.
  WhenShown<pop출금정보입력>([](pop출금정보입력* pop) { pop->close(); });
  QTest::mouseClick(ledger->버튼배열[1], Qt::LeftButton);
  EXPECT_EQ(gWithdrawAmount, "");
  EXPECT_EQ(Counter(), "0");
  EXPECT_TRUE(dialogs.Texts().isEmpty());
  EXPECT_FALSE(Waiting());
  // No own account: the opening check stops before the popup.
  gOwnAccountNumber.clear();
  // The own-account check runs first, so the popup never opens.
  QTest::mouseClick(ledger->버튼배열[1], Qt::LeftButton);
  EXPECT_EQ(dialogs.LastText(),
            "자사등록 메뉴에서 은행/예금주, 계좌번호를 입력하시면 해당 계좌로 지급처리 됩니다.\r\n"
            "지금은 등록된 정보가 없어서 출금처리를 할 수 없습니다.");
  // No relay set up: said before the popup opens.
  gOwnAccountNumber = "1";
  // An empty relay host is reported before the popup opens, so the handler registered earlier is
  // never used again.
  WriteIni("서버", "이체중계서버", "", gSettingsPath);
  QTest::mouseClick(ledger->버튼배열[1], Qt::LeftButton);
  EXPECT_TRUE(dialogs.LastText().startsWith("이체 중계서버가 설정되어 있지 않아")) << dialogs.LastText().toStdString();
  EXPECT_EQ(Counter(), "0");
}

// Renaming the table makes the insert fail after the relay has already accepted the transfer.
TEST_P(Withdrawal, AnAcceptedTransferThatCannotBeStoredIsKeptAndStoredLater) {
  relay.answer = [](QTcpSocket* s, const QByteArray& t) { s->write(ReplyTo(t, "0000")); };
  // The catalog refuses the row: the relay has accepted, so the user is told and the row kept.
  gVacsDb->Execute("alter table vacs_transfer rename to vacs_transfer_away");
  // Three messages follow. The second reports the failure with the sequence number, the amount
  // without the fee, the dash-free account and the holder.
  Withdraw();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Waiting(); }, kPatienceMs));
  ASSERT_GE(dialogs.Texts().size(), 3);
  EXPECT_TRUE(dialogs.Texts()[1].startsWith("계좌이체가 접수되었으나 이체내역을 저장하지 못했습니다."));
  EXPECT_TRUE(dialogs.Texts()[1].contains("일련번호 0000001, 금액 25,000원, 계좌 1102345678, 예금주 홍길동"));
  EXPECT_EQ(dialogs.Texts()[2], "저장하지 못한 이체내역은 다음 이체요청 때 다시 저장합니다.");
  // One accepted transfer waits to be written.
  EXPECT_EQ(vacs::UnrecordedTransfers(), 1);
  // The next request stores it before anything else.
  gVacsDb->Execute("alter table vacs_transfer_away rename to vacs_transfer");
  // Closing the popup still lets the pending row be written, which shows it happens before the
  // popup is shown.
  WhenShown<pop출금정보입력>([](pop출금정보입력* pop) { pop->close(); });
  QTest::mouseClick(ledger->버튼배열[1], Qt::LeftButton);
  EXPECT_EQ(vacs::UnrecordedTransfers(), 0);
  // The late row carries the original sequence number and the fee-inclusive amount.
  EXPECT_EQ(gVacsDb->Scalar("select tr_amt from vacs_transfer where user_num = '0000001'").toInt64(), 25350);
}

// After an accepted withdrawal an SMS goes through the fake SOAP service, but only when a
// membership corporate number and user id are set. A refusal from the service is shown as its code
// plus the error text, and the ledger is not listed again.
TEST_P(Withdrawal, AnAcceptedWithdrawalIsToldToTheMobileNumber) {
  testing_support::FakeSoapService sms;
  WriteIni("서버", "바로빌주소", sms.Url(), gSettingsPath);
  WriteIni("서버", "이체알림발신번호", "1588-0000", gSettingsPath);
  // The SMS client is reset so it is built again from the fake service's address written above. It
  // is reset again at the end so later tests do not reuse it.
  etax::MainSmsClient().reset();
  gOwnMobileNumber = "010-1234-5678";
  relay.answer = [](QTcpSocket* s, const QByteArray& t) { s->write(ReplyTo(t, "0000")); };
  struct Case {
    const char* name;
    bool member;
    const char* answer;
    const char* message;  // empty: nothing shown, the ledger listed again
  };
  const Case cases[] = {
      {"sent", true, "1", ""},
      {"refused", true, "-10", "-10\r\n\r\n발신번호가 등록되지 않았습니다."},
      {"no membership", false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Empty membership values mean no SMS call is made at all. The withdrawal itself is still
    // recorded.
    gBaroCorpNum = c.member ? "1234567890" : "";
    gBaroUserId = c.member ? "baro_user" : "";
    sms.Answer("SendSMSMessage", c.answer);
    sms.Answer("GetErrString", "발신번호가 등록되지 않았습니다.");
    // Counts earlier calls, so each case checks only the one it caused.
    const int calls = sms.Operations().count("SendSMSMessage");
    const int rows = ledger->sp->MaxRows();
    relay.received.clear();
    relay.answered = false;
    dialogs.shown.clear();
    Withdraw();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Waiting(); }, kPatienceMs));
    EXPECT_EQ(gVacsDb->Scalar("select count(*) from vacs_transfer where user_num = ?", {Counter()}).toInt64(), 1);
    if (c.member) {
      ASSERT_EQ(sms.Operations().count("SendSMSMessage"), calls + 1);
      const testing_support::SoapCall call = sms.Calls()[sms.Operations().lastIndexOf("SendSMSMessage")];
      // Arguments 3..6 are the sender number from the settings, an empty value, the own mobile
      // number without dashes, and the fixed notice.
      EXPECT_EQ(call.values.mid(3, 4), QStringList({"1588-0000", "", "01012345678", "계좌이체요청이 정상적으로 처리되었습니다."}));
    } else {
      EXPECT_EQ(sms.Operations().count("SendSMSMessage"), calls);
    }
    if (*c.message) {
      EXPECT_EQ(dialogs.LastText(), QString::fromUtf8(c.message));
      EXPECT_EQ(ledger->sp->MaxRows(), rows) << "not listed again";
    } else {
      EXPECT_EQ(dialogs.Texts(), QStringList{"출금 요청 하시겠습니까?"});
      // Listed again: the brought-forward row and every movement of the month.
      EXPECT_EQ(ledger->sp->MaxRows(), 1 + gVacsDb->Scalar("select count(*) from vacs_transfer").toInt64());
    }
  }
  // Leaves no client bound to the fake service, which is destroyed when the test ends.
  etax::MainSmsClient().reset();
}

// Every catalog-based test runs once on SQLite and once on PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Engines, Transfers, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, Withdrawal, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), EngineName);

}  // namespace
