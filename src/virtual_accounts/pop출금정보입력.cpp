/*
 * Collects the details of a withdrawal from the virtual account in a fixed-size dialog: the bank
 * from a fixed table, the account, the holder, the amount and a mobile number, with the current
 * balance shown read-only. Form_Load fills the fields from the company's stored account data and
 * reads the balance again. The "출금요청" button checks every field in turn, asks for confirmation,
 * writes the results into the gWithdraw* globals and closes the dialog, and those globals are what
 * the transfer code reads afterwards.
 */
#include "virtual_accounts/pop출금정보입력.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include "controls/rButton.h"
#include "controls/rComboBox.h"
#include "controls/rLabel.h"
#include "controls/rTextBox.h"
#include "platform/text/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MyText.h"
#include "platform/ui/Placing.h"
#include "shell/SharedState.h"
#include "virtual_accounts/Transfer.h"
#include "virtual_accounts/VirtualAccount.h"

using ui::Named;
using ui::Place;

namespace {

using ui::Say;

}  // namespace

const QVector<pop출금정보입력::Bank>& pop출금정보입력::Banks() {
  // Each entry pairs the shown bank name with the bank code passed on with the withdrawal; the
  // combo lists them in this order after an empty first entry.
  static const QVector<Bank> banks = {
      {"농협", "10"},       {"신협", "48"},       {"KB국민은행", "04"}, {"우체국", "71"},      {"신한은행", "88"},
      {"우리은행", "20"},   {"외환은행", "05"},   {"하나은행", "81"},   {"수협중앙회", "07"},  {"기업은행", "03"},
      {"SC제일은행", "23"}, {"KDB산업은행", "02"}, {"한국씨티은행", "27"}, {"새마을금고", "45"}, {"경남은행", "39"},
      {"광주은행", "34"},   {"대구은행", "31"},   {"부산은행", "32"},   {"전북은행", "37"},    {"제주은행", "35"}};
  return banks;
}

pop출금정보입력::pop출금정보입력() : ui::Form(QStringLiteral("pop출금정보입력"), QStringLiteral("출금 정보 입력")) {
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  SSPanel7 = Named(new QFrame(this), "SSPanel7");
  Place(SSPanel7, 0, 0, 7365, 4230);
  SSPanel4 = Named(new QFrame(SSPanel7), "SSPanel4");
  SSPanel4->setFrameShape(QFrame::StyledPanel);
  Place(SSPanel4, 120, 120, 7125, 3990);

  auto label = [this](const QString& name, const QString& caption, int left, int top) {
    auto* l = Named(new rLabel(SSPanel4), name);
    l->SetCaption(caption);
    Place(l, left, top, 1215, 420);
  };
  auto box = [this](const QString& name, int left, int top, int type) {
    auto* b = Named(new rTextBox(SSPanel4), name);
    if (type) b->SetTextType(type);
    Place(b, left, top, 2115, 420);
    return b;
  };
  label("rLabel1", QStringLiteral("이체은행"), 120, 120);
  은행명 = Named(new rComboBox(SSPanel4), "은행명");
  Place(은행명, 1395, 120, 2115, 420);
  label("rLabel2", QStringLiteral("계좌번호"), 120, 600);
  계좌번호 = box("계좌번호", 1395, 600, 0);
  label("rLabel3", QStringLiteral("예금주"), 120, 1080);
  예금주 = box("예금주", 1395, 1080, 0);
  label("rLabel4", QStringLiteral("가상계좌잔액"), 3645, 120);
  가상계좌잔액 = box("가상계좌잔액", 4890, 120, ui::kTextAmount);
  가상계좌잔액->SetEnabled(false);
  label("rLabel5", QStringLiteral("이체금액"), 3645, 600);
  출금액 = box("출금액", 4890, 600, ui::kTextAmount);
  label("rLabel6", QStringLiteral("휴대전화"), 3645, 1080);
  휴대전화 = box("휴대전화", 4890, 1080, ui::kTextPhone);
  // Only the account, holder and mobile boxes get auto-move.
  for (rTextBox* b : {계좌번호, 예금주, 휴대전화}) b->SetAutoMove(1);

  const char* notes[] = {"1. 서비스 가능시간은 오전 9시부터 오후 11시까지 입니다.", "2. 휴일에는 출금이 제한될 수 있습니다.",
                         "3. 계좌이체 요청 후 평균 5분정도 소요됩니다.",
                         "4. 계좌이체 수수료는 350원 입니다. (잔액에서 차감됩니다.)"};
  for (int i = 0; i < 4; ++i) {
    auto* l = Named(new QLabel(QString::fromUtf8(notes[i]), SSPanel4), QString("Label1(%1)").arg(i));
    // The four notice lines are stacked 330 twips apart from the top of 1680.
    Place(l, 120, 1680 + i * 330, 6885, 300);
    Label1.append(l);
  }
  // Only slot 5 gets a button; the other slots stay null.
  버튼배열.resize(6);
  auto* b = Named(new rButton(SSPanel4), "버튼배열(5)");
  b->InitProperties();
  b->SetCaption(QStringLiteral("출금요청"));
  Place(b, 5190, 3150, 1815, 600);
  connect(b, &rButton::Click, this, [this] { 버튼배열_Click(5); });
  버튼배열[5] = b;
  // The bank combo is left out of the tab chain, which runs account, holder, amount, mobile.
  setTabOrder(계좌번호->MyText1, 예금주->MyText1);
  setTabOrder(예금주->MyText1, 출금액->MyText1);
  setTabOrder(출금액->MyText1, 휴대전화->MyText1);
  ColourBoxes(this, kGreyedBoxColours);
}

void pop출금정보입력::Form_Load() {
  setFixedSize(SSPanel7->size());
  if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
  은행명->Clear();
  // The empty first entry shifts every bank's list index up by one, so index i+1 stands for
  // Banks()[i].
  은행명->AddItem(QString());
  for (const Bank& bank : Banks()) 은행명->AddItem(QString::fromUtf8(bank.name));
  은행명->SetListIndex(0);
  for (int i = 0; i < Banks().size(); ++i) {
    const QString name = QString::fromUtf8(Banks()[i].name);
    // Selects the first bank, in table order, whose name contains the stored own bank name.
    if (name.contains(gOwnBankName)) {
      은행명->SetListIndex(i + 1);
      은행명->SetText(name);
      break;
    }
  }
  예금주->SetText(gOwnAccountHolder);
  계좌번호->SetText(gOwnAccountNumber);
  // Read afresh, not from an order screen that may have been open since before the last withdrawal.
  가상계좌잔액->SetText(vacs::BalanceText());
  휴대전화->SetText(gOwnMobileNumber);
}

void pop출금정보입력::Form_Activate() {
  // Focus goes to the first of bank, account and holder that is empty, and otherwise to the
  // amount.
  if (은행명->Text().isEmpty()) 은행명->MyText1->setFocus();
  else if (계좌번호->TextVal().isEmpty()) 계좌번호->MyText1->setFocus();
  else if (예금주->TextVal().isEmpty()) 예금주->MyText1->setFocus();
  else 출금액->MyText1->setFocus();
}

QString pop출금정보입력::ChosenBankCode() const {
  const int index = 은행명->ListIndex();
  // Index 0 (the empty entry) and indexes outside the table give no code.
  if (index < 1 || index > Banks().size()) return {};
  const QString name = QString::fromUtf8(Banks()[index - 1].name);
  // The code is given only when the text in the box still equals the selected entry, so a bank
  // name typed by hand that differs from the list gives an empty code. Example: index 3 with text
  // "KB국민은행" gives the code of Banks()[2].
  return 은행명->Text().trimmed() == name ? QString::fromUtf8(Banks()[index - 1].code) : QString();
}

void pop출금정보입력::버튼배열_Click(int index) {
  if (index != 5) return;
  // The limits use the balance shown in the box, which Form_Load read when the dialog opened.
  const qint64 balance = qint64(text::Val(가상계좌잔액->TextVal()));
  if (balance < vacs::kMinimumBalance) {
    Say(QStringLiteral("잔액이 부족합니다.\r\n수수료를 포함해서 최소 1,250원 이상 충전되어있어야 출금 가능합니다."));
    return;
  }
  if (은행명->Text().trimmed().isEmpty()) {
    Say(QStringLiteral("은행명을 입력하세요."));
    은행명->MyText1->setFocus();
    return;
  }
  if (계좌번호->TextVal().isEmpty()) {
    Say(QStringLiteral("계좌번호를 입력하세요."));
    계좌번호->MyText1->setFocus();
    return;
  }
  if (예금주->TextVal().isEmpty()) {
    Say(QStringLiteral("예금주를 입력하세요."));
    예금주->MyText1->setFocus();
    return;
  }
  // The telegram holds 20 bytes of the holder's name; a longer one would reach the bank cut short.
  if (text::ByteWidth(예금주->TextVal()) > 20) {
    Say(QStringLiteral("예금주는 20바이트(한글 10자)까지 입력할 수 있습니다."));
    예금주->MyText1->setFocus();
    return;
  }
  // An empty optional means the text could not be taken as an amount, and the message shown is
  // text::AmountTooLargeMessage.
  const std::optional<qint64> amount = text::ParseAmount(출금액->TextVal());
  if (!amount) {
    Say(text::AmountTooLargeMessage());
    출금액->MyText1->setFocus();
    return;
  }
  // Nothing can be paid out below zero.
  if (*amount <= 0) {
    Say(QStringLiteral("출금액을 입력하세요."));
    출금액->MyText1->setFocus();
    return;
  }
  // The fee is taken from the balance too, so the largest amount allowed is the balance minus
  // kTransferFee; a balance of 10000 allows 10000 − kTransferFee.
  if (*amount + vacs::kTransferFee > balance) {
    Say(QStringLiteral("입력하신 출금액이 가상계좌의 잔액보다 많습니다.\r\n"
                       "출금 가능한 액수는 가상계좌잔액에서 350원을 제외한 금액입니다."));
    return;
  }
  // Answering no leaves the dialog open with everything as it was entered.
  if (ui::MsgBox(QStringLiteral("출금 요청 하시겠습니까?"), ui::vbYesNo | ui::vbQuestion, ui::kTitle) != ui::vbYes) return;
  // The results leave the dialog only through these globals, so the code that opened it reads them
  // after Unload.
  gWithdrawBankCode = ChosenBankCode();
  gWithdrawAccount = 계좌번호->TextVal();
  gWithdrawHolder = 예금주->TextVal();
  gWithdrawMobile = 휴대전화->TextVal();
  gWithdrawAmount = QString::number(*amount);
  gWithdrawSenderName = vacs::kSenderName;
  Unload();
}
