// Registering the ticked invoices at the service and issuing or pre-issuing them.
#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>

#include "etax/frm전자세금계산서.h"
#include "etax/pop진행중.h"
#include "platform/sys/Sys.h"
#include "platform/text/Text.h"
#include "platform/ui/Dialogs.h"
#include "shell/Database.h"
#include "shell/SharedState.h"
#include "shell/frmMain.h"

namespace col = etax_col;
using etax::IssueKind;

namespace {

// The answers with which the service refuses an invoice that would be issued late while the company's
// settings do not allow it.
bool IsLateIssueRefusal(qint32 code) { return code == -26012 || code == -26013; }

// The main window takes no input while a run goes on and the progress window shows; whichever way the
// run ends, both come back.
class RunWindow {
 public:
  explicit RunWindow(int steps) {
    main_ = frmMain::Instance();
    if (main_) main_->setEnabled(false);
    progress_ = new pop진행중();
    if (main_)
      main_->ShowOwned(progress_, false);
    else
      progress_->Show();
    progress_->Picture1->SetScaleWidth(steps);
    QCoreApplication::processEvents();
  }
  ~RunWindow() {
    if (progress_) progress_->Unload();
    if (main_) main_->setEnabled(true);
    QCoreApplication::processEvents();
  }
  RunWindow(const RunWindow&) = delete;
  RunWindow& operator=(const RunWindow&) = delete;
  void Step() {
    if (progress_) progress_->UpdateStatus(1);
    QCoreApplication::processEvents();
  }

 private:
  QPointer<frmMain> main_;
  QPointer<pop진행중> progress_;
};

}  // namespace

bool frm전자세금계산서::IsChecked(int row) const { return sp->GetText(col::선택, row).trimmed() == "1"; }

bool frm전자세금계산서::LateConfirmed() {
  const QDate today = sys::Today();
  for (int r = 1; r <= sp->MaxRows(); ++r)
    if (IsChecked(r) && etax::IsLateInvoice(QDate::fromString(sp->GetText(col::날짜, r).trimmed(), "yyyy-MM-dd"), today))
      return ui::MsgBox(QStringLiteral("선택하신 내용중 가산세에 해당하는 내용이 있습니다.\r\n계속하시겠습니까?"),
                        ui::vbYesNo | ui::vbQuestion) == ui::vbYes;
  return true;
}

QString frm전자세금계산서::AmountBeyondBound() const {
  // Older rows, or rows another program wrote, may hold more than a whole-won amount can be: such an
  // amount has no true text for the service.
  QList<std::pair<int, QString>> amounts;
  for (int c : {int(col::공급가), int(col::세액), int(col::합계)}) amounts.append({c, sp->GetText(c, 0).trimmed()});
  for (int k = 0; k < 4; ++k) {
    const QString item = QStringLiteral("%1번째 품목의 ").arg(k + 1);
    amounts.append({col::price1 + k, item + QStringLiteral("단가")});
    amounts.append({col::money1 + k, item + QStringLiteral("공급가액")});
    amounts.append({col::vat1 + k, item + QStringLiteral("세액")});
  }
  for (int r = 1; r <= sp->MaxRows(); ++r) {
    if (!IsChecked(r)) continue;
    for (const auto& [c, name] : amounts) {
      const QString cell = sp->GetText(c, r).trimmed();
      if (text::ParseAmount(cell)) continue;
      return QStringLiteral("%1번째 줄(%2 %3)의 %4 %5은(는) 너무 커서 발행할 수 없습니다.\r\n"
                            "금액은 %6원까지 발행할 수 있습니다.")
          .arg(QString::number(r), sp->GetText(col::날짜, r).trimmed(), sp->GetText(col::거래처명, r).trimmed(), name,
               cell, text::FormatThousands(text::kAmountLimit));
    }
  }
  return {};
}

void frm전자세금계산서::Untick(int row) {
  sp->SetText(col::선택, row, QString());
  RowTicked(row);
}

void frm전자세금계산서::ShowServiceError(qint32 code) {
  ui::MsgBox(QString::number(code) + "\r\n\r\n" + ti_->GetErrString(etax::BaroCertKey(), code), ui::vbOKOnly);
}

void frm전자세금계산서::IssueSelectedNow() { RunIssue(IssueKind::Now); }

void frm전자세금계산서::PreIssueSelected() { RunIssue(IssueKind::PreIssue); }

void frm전자세금계산서::RunIssue(IssueKind kind) {
  const bool now = kind == IssueKind::Now;
  if (!HasRight(kEtaxRightsKey, QStringLiteral("저장"))) return;
  if (!RequireMembership()) return;
  if (!CountCheckedRows()) {
    ui::MsgBox(QStringLiteral("선택된 내용이 없습니다."), ui::vbQuestion);
    return;
  }
  if (const QString refused = AmountBeyondBound(); !refused.isEmpty()) {
    ui::MsgBox(refused, ui::vbQuestion);
    return;
  }
  // An invoice the service already holds as registered would be issued twice.
  bool alreadySent = false;
  if (!RunWithErrorRule(
          [&] {
            for (int r = 1; r <= sp->MaxRows() && !alreadySent; ++r)
              if (IsChecked(r) && !sp->GetText(col::등록번호, r).trimmed().isEmpty()) alreadySent = IsAlreadyRegistered(r);
          },
          ErrorTrap::Always))
    return;
  if (alreadySent) {
    ui::MsgBox(QStringLiteral("이미 발송한 내용입니다.\r\n다시 발송하시면 중복발행되므로 발송하실 수 없습니다."), ui::vbQuestion);
    return;
  }
  if (!LateConfirmed()) return;
  const QString question = now ? QStringLiteral("선택한 내용의 전자세금계산서를 발행후 국세청으로 즉시 발송하시겠습니까?")
                               : QStringLiteral("선택한 내용의 전자세금계산서를 발행예정으로 등록하시겠습니까?");
  if (ui::MsgBox(question, ui::vbYesNo | ui::vbQuestion) != ui::vbYes) return;
  int count = 0;
  for (int r = 1; r <= sp->MaxRows(); ++r)
    if (IsChecked(r)) ++count;
  const bool attach = chk파일첨부->isChecked();
  QString uploaded;
  if (attach) {
    if (count != 1) {
      ui::MsgBox(QStringLiteral("파일첨부에 체크할때에는 하나의 내용만 선택가능합니다."), ui::vbQuestion);
      return;
    }
    uploaded = PickAttachment();
    if (uploaded.isEmpty()) {
      ui::MsgBox(QStringLiteral("파일 업로드에 실패했습니다."), ui::vbQuestion);
      return;
    }
  }

  bool failed = false, stopped = false;
  const bool ran = RunWithErrorRule([&] {
    etax::IssuerContact issuer;
    db::Recordset rs = gCompanyDb->Query("select 이메일주소, 전화번호 from 주선사정보 where 기본사용자 = 1");
    if (!rs.IsEOF()) issuer = {rs["이메일주소"].text().trimmed(), rs["전화번호"].text().trimmed()};

    RunWindow window(count);
    const QString certKey = etax::BaroCertKey();
    const int rows = sp->MaxRows();
    for (int r = 1; r <= rows && !stopped; ++r) {
      if (!IsChecked(r)) continue;
      const QString key = etax::MakeManagementKey(kind, *gCompanyDb);
      const auto invoice = etax::BuildInvoiceFromRow(*sp, r, key, issuer);
      const qint64 id = static_cast<qint64>(text::Val(sp->GetText(col::Num, r).remove(',')));
      // The key is kept before the service is asked, and stays whatever the service answers: the row and
      // the service's records are matched by the key of the last attempt.
      auto keep = [&] {
        gCompanyDb->Execute("update 세금계산서 set 바로빌코드 = ?, 연동일자 = ? where ID = ?",
                            {key, sys::Now().toString("yyyy-MM-dd hh:mm:ss"), id});
        sp->SetText(col::등록번호, r, key);
      };
      keep();
      const qint32 code = ti_->RegistTaxInvoice(certKey, gBaroCorpNum, invoice);
      if (code < 0) {
        ShowServiceError(code);
        failed = true;
        window.Step();
        continue;
      }
      // A refused step is reported and the row goes no further; a late issue the company's settings do
      // not allow ends the whole run.
      auto refused = [&](qint32 answer) {
        if (now && IsLateIssueRefusal(answer))
          stopped = true;
        else if (answer < 0)
          ShowServiceError(answer);
        return answer < 0;
      };
      bool ok = !attach || !refused(ti_->AttachFileByFTP(certKey, gBaroCorpNum, key, uploaded, QString()));
      if (stopped) break;
      ok = ok && !refused(now ? ti_->IssueTaxInvoice(certKey, gBaroCorpNum, key, true, 1, true, QString())
                              : ti_->PreIssueTaxInvoice(certKey, gBaroCorpNum, key, true, QString()));
      if (stopped) break;
      if (ok) {
        keep();
        sp->SetText(col::발생일자, r, sys::Now().toString("MM-dd hh:mm"));
        sp->SetText(col::발행상태, r, QStringLiteral("미개봉"));
        Untick(r);
      } else {
        failed = true;
      }
      // The invoice's mail also goes to every further address of the row.
      const QStringList addresses = sp->GetText(col::이메일, r).trimmed().split(';');
      for (int i = 1; i < addresses.size(); ++i) ResendOneMail(addresses[i], key);
      window.Step();
    }
  });
  if (stopped) {
    ui::MsgBox(QStringLiteral("가산세가 부가되는 계산서입니다.\r\n발행이 가능하도록 설정되어있는지 확인해주세요."),
               ui::vbQuestion);
    return;
  }
  if (!ran) return;
  if (failed)
    ui::MsgBox(QStringLiteral("에러가 발생하였습니다.\r\n\r\n일부내용은 발행되지 않았을 수 있습니다."), ui::vbQuestion);
  else if (now)
    ui::MsgBox(QStringLiteral("전자계산서 즉시발행 및 국세청전송이 완료되었습니다."), ui::vbQuestion);
  else
    ui::MsgBox(QStringLiteral("전자계산서 발행예정 등록이 완료되었습니다."), ui::vbQuestion);
}

QString frm전자세금계산서::PickAttachment() {
  const QString path = ui::Dialogs().OpenFileName(QString(), QString(), QStringLiteral("모든파일 (*)"));
  if (path.isEmpty()) return QString();
  const QString name = "_" + QFileInfo(path).fileName();
  return frmMain::Upload_BaroBillFile(name, path) ? name : QString();
}
