// The service's actions on the ticked invoices, one invoice at a time, and the service's own pages.
#include <functional>

#include "etax/frm전자세금계산서.h"
#include "etax/popWeb.h"
#include "platform/text/Text.h"
#include "platform/ui/Dialogs.h"
#include "shell/Browser.h"
#include "shell/Database.h"
#include "shell/SharedState.h"

namespace col = etax_col;

// One action of the family: the right it needs, its question, the service call for one invoice (a
// negative answer is a refusal) and what a row shows once the service carried it out.
struct frm전자세금계산서::TickedAction {
  // The rights entry checked under kEtaxRightsKey before anything is asked.
  QString right;
  QString question;
  // Called once per ticked row that has a key; the row is passed so the call can read other cells
  // of it.
  std::function<qint32(const QString& certKey, const QString& key, int row)> call;
  // Runs only after a call returned zero or more, and after the row has been unticked.
  std::function<void(int row, const QString& key)> done;
  QString completion;  // "" for none
  // When set, LateConfirmed runs before the confirmation question and can stop the action.
  bool lateWarning = false;
};

// Checks run in order: right, membership, at least one ticked row, optional late warning, then a
// yes/no question; only then are the rows walked.
void frm전자세금계산서::RunOnTicked(const TickedAction& action) {
  if (!HasRight(kEtaxRightsKey, action.right)) return;
  if (!RequireMembership()) return;
  if (!CountCheckedRows()) {
    ui::MsgBox(QStringLiteral("선택된 내용이 없습니다."), ui::vbQuestion);
    return;
  }
  if (action.lateWarning && !LateConfirmed()) return;
  if (ui::MsgBox(action.question, ui::vbYesNo | ui::vbQuestion) != ui::vbYes) return;
  int skipped = 0;
  const bool ran = RunWithErrorRule([&] {
    const QString certKey = etax::BaroCertKey();
    // The row count is read once, before any call runs.
    const int rows = sp->MaxRows();
    for (int r = 1; r <= rows; ++r) {
      if (!IsChecked(r)) continue;
      const QString key = sp->GetText(col::등록번호, r).trimmed();
      // Never registered: the service holds nothing under an empty key.
      if (key.isEmpty()) {
        ++skipped;
        continue;
      }
      // A refused row stays ticked and unchanged, so it can be retried.
      if (action.call(certKey, key, r) >= 0) {
        Untick(r);
        action.done(r, key);
      }
      // Lets the window repaint and respond between service calls.
      ui::DoEvents();
    }
  });
  // After an error caught by the error rule, no completion message is shown.
  if (!ran) return;
  QString message = action.completion;
  // With 2 rows skipped, the completion text is followed by a blank line and then the count of
  // unregistered rows.
  if (skipped > 0) {
    if (!message.isEmpty()) message += "\r\n\r\n";
    message += QStringLiteral("바로빌에 등록되지 않은 %1건은 제외하였습니다.").arg(skipped);
  }
  if (!message.isEmpty()) ui::MsgBox(message, ui::vbQuestion);
}

void frm전자세금계산서::DeleteSelected() {
  // Needs the 삭제 right; the question tells the user that only cancelled or rejected invoices are
  // deleted.
  RunOnTicked({QStringLiteral("삭제"), QStringLiteral("선택한 내용을 삭제하시겠습니까?\r\n취소나 거부된 문서만 삭제됩니다."),
               [this](const QString& certKey, const QString& key, int) {
                 return ti_->DeleteTaxInvoice(certKey, gBaroCorpNum, key);
               },
               [this](int r, const QString& key) {
                 sp->SetText(col::발생일자, r, QString());
                 sp->SetText(col::발행상태, r, QString());
                 // The invoice is gone at the service: whatever still names its key is unlinked, so that
                 // it can be issued anew.
                 const qint64 id = static_cast<qint64>(text::Val(sp->GetText(col::Num, r).remove(',')));
                 // Gubun 2 selects the group ledger table; any other value selects the main one.
                 // Commas are removed before the cells are read as numbers.
                 const QString ledger = static_cast<int>(text::Val(sp->GetText(col::Gubun, r).remove(','))) == 2
                                            ? QStringLiteral("Formain_group_TBL")
                                            : QStringLiteral("Formain_TBL");
                 // Both updates are committed together.
                 db::Transaction unit(*gCompanyDb);
                 // The invoice row is only unlinked while it still holds this key.
                 gCompanyDb->Execute("update 세금계산서 set 바로빌코드 = NULL, 연동일자 = NULL where ID = ? and 바로빌코드 = ?",
                                     {id, key});
                 gCompanyDb->Execute("update " + ledger + " set baroCode = NULL, baroEday = NULL where baroCode = ?", {key});
                 unit.Commit();
                 // The key is cleared before RowTicked, so the row is recoloured as unregistered.
                 sp->SetText(col::등록번호, r, QString());
                 RowTicked(r);
               },
               QStringLiteral("삭제를 완료하였습니다.")});
}

// One service procedure on each ticked invoice under the 저장 right; on success the state column
// shows BaroStateText of the given code, which is empty for an unknown code.
void frm전자세금계산서::RunProcedure(const QString& question, const QString& procType, const QString& memo,
                                 const QString& stateCode, const QString& completion) {
  // Captures the strings by value, because the callbacks are stored in the TickedAction.
  RunOnTicked({QStringLiteral("저장"), question,
               [=, this](const QString& certKey, const QString& key, int) {
                 return ti_->ProcTaxInvoice(certKey, gBaroCorpNum, key, procType, memo);
               },
               [=, this](int r, const QString&) { sp->SetText(col::발행상태, r, BaroStateText(stateCode)); },
               completion});
}

void frm전자세금계산서::CancelPreIssue() {
  // No memo is passed to the service for this cancel.
  RunProcedure(QStringLiteral("선택한 내용의 발행예정을 취소하시겠습니까?"), "CANCEL", QString(), "5013",
               QStringLiteral("발행예정취소가 완료되었습니다."));
}

void frm전자세금계산서::CancelIssue() {
  // The memo 발행완료취소 goes with each cancel.
  RunProcedure(QStringLiteral("선택한 내용의 즉시발행을 취소하시겠습니까?"), "ISSUE_CANCEL", QStringLiteral("발행완료취소"),
               "5031", QStringLiteral("취소요청 하였습니다."));
}

void frm전자세금계산서::UndoCancelRequest() {
  // The memo 연동취소-취소 goes with each undo.
  RunProcedure(QStringLiteral("선택한 취소요청된 내용을 취소하시겠습니까?"), "UNDO_CANCELREQ",
               QStringLiteral("연동취소-취소"), "3033", QStringLiteral("취소요청을 취소하였습니다."));
}

void frm전자세금계산서::SendSelectedToNTS() {
  // The forced send goes whatever state the invoice is in; it is asked for with Shift held.
  const bool forced = forceNextSend_;
  // The flag is used once: the next press without Shift sends normally, since the MouseDown
  // handler sets it again on every press.
  forceNextSend_ = false;
  QString question = QStringLiteral("선택하신 내용을 국세청으로 즉시 전송하시겠습니까?");
  if (forced) question += QStringLiteral("\r\n현재 상태에 관계없이 무조건 전송됩니다.");
  TickedAction send{QStringLiteral("저장"), question,
                    [this, forced](const QString& certKey, const QString& key, int) {
                      return forced ? ti_->ForceSendToNTS(certKey, gBaroCorpNum, key)
                                    : ti_->SendToNTS(certKey, gBaroCorpNum, key);
                    },
                    [this](int r, const QString&) { sp->SetText(col::발행상태, r, QStringLiteral("국세청 전송완료")); },
                    QStringLiteral("국세청 즉시전송이 완료되었습니다.")};
  // Only this action asks LateConfirmed before its question.
  send.lateWarning = true;
  RunOnTicked(send);
}

void frm전자세금계산서::ResendSelectedMail() {
  RunOnTicked({QStringLiteral("저장"), QStringLiteral("선택한 내용의 이메일을 재전송하시겠습니까?"),
               [this](const QString& certKey, const QString& key, int r) {
                 // The address is the row's 이메일 cell; a refusal is reported here row by row.
                 const qint32 code =
                     ti_->ReSendEmail(certKey, gBaroCorpNum, key, sp->GetText(col::이메일, r).trimmed());
                 if (code < 0) ShowMailRefused(code);
                 return code;
               },
               [](int, const QString&) { ui::MsgBox(QStringLiteral("이메일 전송 성공"), ui::vbQuestion); }, QString()});
}

void frm전자세금계산서::ShowMailRefused(qint32 code) {
  ui::MsgBox(QStringLiteral("전송실패입니다.\r\n에러코드:") + QString::number(code), ui::vbQuestion);
}

bool frm전자세금계산서::ResendOneMail(const QString& address, const QString& key) {
  // Returns false when the error rule catches a failure, as well as when the service refuses.
  return RunWithErrorRule<bool>(
      [&] {
        const qint32 code = ti_->ReSendEmail(etax::BaroCertKey(), gBaroCorpNum, key, address);
        if (code < 0) ShowMailRefused(code);
        return code >= 0;
      },
      false);
}

// ---- the service's pages ----

void frm전자세금계산서::OpenCashCharge() {
  if (!RequireMembership()) return;
  RunWithErrorRule([this] {
    ShowServicePage(QStringLiteral("잔액 충전"),
                    ti_->GetCashChargeURL(etax::BaroCertKey(), gBaroCorpNum, gBaroUserId, gBaroPassword));
  });
}

void frm전자세금계산서::OpenSmsHistory() {
  if (!RequireMembership()) return;
  RunWithErrorRule([this] {
    const QString address = sms_->GetSMSHistoryURL(etax::BaroCertKey(), gBaroCorpNum, gBaroUserId, gBaroPassword);
    // An empty address from the service opens nothing.
    if (address.isEmpty()) return;
    ShowServicePage(QStringLiteral("문자전송내역"), address);
  });
}

QString frm전자세금계산서::SignUpPage() {
  // Trailing slashes are stripped so the join adds exactly one: a setting ending in // loses both.
  QString site = ServerSetting("바로빌사이트").trimmed();
  while (site.endsWith('/')) site.chop(1);
  return site + QStringLiteral("/baro/join/join_step1.asp");
}

void frm전자세금계산서::OpenServiceSite() {
  // A company that is not a member is sent to the sign-up page instead of being stopped.
  if (gBaroCorpNum.isEmpty()) {
    ui::MsgBox(QStringLiteral("바로빌 서비스에 가입되어있지 않습니다.\r\n바로빌 사이트로 이동합니다.\r\n연동회원으로 가입해주세요."),
               ui::vbQuestion);
    OpenUrlInBrowser(SignUpPage());
    return;
  }
  RunWithErrorRule([this] {
    const QString address =
        ti_->GetBaroBillURL(etax::BaroCertKey(), gBaroCorpNum, gBaroUserId, gBaroPassword, QStringLiteral("SALESBOX"));
    // An error code is said as the service words it, never handed to the browser as an address.
    if (address.startsWith('-')) {
      ShowServiceError(address.toInt());
      return;
    }
    // A blank address opens nothing.
    if (address.trimmed().isEmpty()) return;
    OpenUrlInBrowser(address);
    ui::DoEvents();
  });
}
