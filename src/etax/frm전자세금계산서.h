#pragma once
// The electronic tax-invoice screen: the company's tax invoices of a period with their live state at the
// outside tax-invoice service, and the service's actions on the invoices the user ticks (issue, pre-issue,
// cancel, delete, send to the tax office, mail again), besides three of the service's own pages.
#include <QCheckBox>
#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <array>
#include <memory>

#include "controls/rButton.h"
#include "etax/BaroService_SMS.h"
#include "etax/BaroService_TI.h"
#include "etax/InvoiceRecord.h"
#include "platform/db/Db.h"
#include "platform/grid/Spread.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/Form.h"
#include "platform/ui/MyText.h"
#include "shell/Rights.h"

// The columns of the invoice list, by their headers. The last one holds the invoice's management key at
// the service; the hidden ones carry everything a registration needs, so that it is built from the row.
namespace etax_col {
enum : int {
  선택 = 1,
  날짜 = 2,
  거래처명 = 3,
  사업자명 = 4,
  사업자번호 = 5,
  담당자 = 6,
  이메일 = 7,
  품목 = 8,
  공급가 = 9,
  세액 = 10,
  합계 = 11,
  발생일자 = 12,
  발행상태 = 13,
  인쇄여부 = 14,
  주소 = 15,
  업종 = 16,
  업태 = 17,
  대표자명 = 18,
  받는자사업자번호 = 19,  // "_사업자번호"
  전화번호 = 20,
  휴대폰번호 = 21,
  Item1 = 22,  // to Item4 = 25
  spec1 = 26,
  cnt1 = 30,
  price1 = 34,
  money1 = 38,
  vat1 = 42,
  영수청구 = 46,
  비고 = 47,
  공급자사업자번호 = 48,
  공급자명 = 49,
  공급자업태 = 50,
  공급자종목 = 51,
  공급자대표 = 52,
  공급자주소 = 53,
  Gubun = 54,
  거래처코드 = 55,
  계약코드 = 56,
  Num = 57,
  등록번호 = 58,
  Count = 58
};
}  // namespace etax_col

// The screen's rights key: every action on the invoices asks it.
extern const ScreenRightsKey kEtaxRightsKey;

// The list's colours: the state columns, an invoice the service does not know, a ticked row, the rows
// that cannot be issued.
namespace etax_colour {
inline const QColor kPaleBlue{224, 240, 255};
inline const QColor kUnregistered{255, 224, 224};
inline const QColor kTicked{255, 224, 128};
inline const QColor kExcluded{195, 195, 195};
}  // namespace etax_colour

class frm전자세금계산서 : public ui::Form {
 public:
  frm전자세금계산서();
  ~frm전자세금계산서() override;

  void Form_Resize() override;
  // Reads the period's invoices into the list and, for a member of the service, their states.
  void sp_load();

  QFrame* SSPanel7 = nullptr;  // background
  QFrame* SSPanel4 = nullptr;  // the top bar (element 2 of its array)
  QLabel* 조회기간라벨 = nullptr;  // MyLabel1(48)
  QLabel* 거래처라벨 = nullptr;    // MyLabel1(7)
  QLabel* 충전잔액라벨 = nullptr;  // MyLabel1(6)
  QLabel* Label1 = nullptr;        // "~"
  QLabel* Label2 = nullptr;
  std::array<ui::DTPicker*, 2> fndEday{};
  ui::MyText* 검색거래처 = nullptr;
  QListWidget* lstCode = nullptr;
  QCheckBox* chk파일첨부 = nullptr;
  std::array<rButton*, 13> cmdArr{};
  QCheckBox* allCheck = nullptr;
  grid::Spread* sp = nullptr;
  grid::Spread* spb = nullptr;
  ui::MyText* txtMoney2 = nullptr;

  void cmdArr_Click(int index);
  // The company's balance at the service into txtMoney2.
  void ShowServiceBalance();
  // True when at least one row is ticked.
  bool CountCheckedRows();
  // What to tell the user of the first ticked row with an amount beyond the program's bound; empty when
  // every amount of the ticked rows can be sent.
  QString AmountBeyondBound() const;
  // The state text of a service state code ("3011" gives "발행완료"); "" for a code it does not know.
  static QString BaroStateText(const QString& code);
  // True when the service reports the row's invoice as registered (a state above 1000).
  bool IsAlreadyRegistered(int row);

  // Registers every ticked invoice under a new management key and issues it at once (sent on to the tax
  // office), or puts it up as pre-issued for the buyer's approval; the rows show the outcome.
  void IssueSelectedNow();
  void PreIssueSelected();
  // Lets the user choose the attachment and uploads it: the name it was uploaded under, or "" when
  // nothing was chosen or the upload failed.
  QString PickAttachment();
  // Asks the service to mail the invoice once more to one address; false (after saying so) when refused.
  bool ResendOneMail(const QString& address, const QString& key);

  // The service's steps on each ticked invoice, by its management key; a row the service carried the step
  // out for is unticked and shows the outcome, a refused one stays as it was. Rows without a key are left
  // out (and said so).
  void DeleteSelected();
  void CancelPreIssue();
  void CancelIssue();
  void UndoCancelRequest();
  void SendSelectedToNTS();
  void ResendSelectedMail();

  // The service's pages for the company's account: the balance charge and the text-message history in a
  // window of the program, the site's sales box (or, for a company not yet a member, its sign-up page) in
  // the user's browser.
  void OpenCashCharge();
  void OpenSmsHistory();
  void OpenServiceSite();
  // The service site's member sign-up page ([서버] 바로빌사이트).
  static QString SignUpPage();

  // False, after saying so, while the company is not a member of the service.
  static bool RequireMembership();

  // The link start date read at load ('yyyy-mm-dd'), the earliest start of a period.
  const QString& LinkStartDate() const { return linkStartDate_; }

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(int& cancel) override;

 private:
  void BuildControls();
  void BuildGrid();
  void StretchColumns();
  void PlaceSelectAll();
  void AddInvoiceRow(const db::Recordset& rs);
  void RefreshStates();
  void AskStates(const QList<int>& rows, const QStringList& keys, bool letEventsRun);
  void WriteState(int row, const etax::TaxInvoiceState& state);
  void TakeCheckBoxAway(int row);
  void SelectAll();
  void RowTicked(int row);
  void GridMouseDown(int x, int y);
  void GridDblClick(int col, int row);
  void SearchNames(bool wholeList);
  void SearchKeyDown(int& keyCode);
  void RunIssue(etax::IssueKind kind);
  bool IsChecked(int row) const;
  // The service's refusal of a row: its code and the service's text for it.
  void ShowServiceError(qint32 code);
  static void ShowMailRefused(qint32 code);
  // False when a ticked invoice would be late and the user does not go on.
  bool LateConfirmed();
  // The row no longer ticked, in the colours of an unticked row.
  void Untick(int row);
  struct TickedAction;
  void RunOnTicked(const TickedAction& action);
  void RunProcedure(const QString& question, const QString& procType, const QString& memo, const QString& stateCode,
                    const QString& completion);

  std::unique_ptr<etax::BaroService_TI> ti_;
  std::unique_ptr<etax::BaroService_SMS> sms_;
  QString linkStartDate_;
  // While the list loads it lets window events run; the buttons wait until it is done.
  bool loading_ = false;
  // Shift was held when the tax-office button was pressed.
  bool forceNextSend_ = false;
};
