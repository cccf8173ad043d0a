// Saving an order of the broker's order entry screen (a new one numbered, a loaded one updated while no
// vehicle has it), and the dispatch cancel of one order.
#include <QComboBox>
#include <QLineEdit>

#include "controls/OptionArray.h"
#include "controls/rTextBox.h"
#include "freight_entry/EntryScreenParts.h"
#include "freight_entry/FreightOrder.h"
#include "freight_entry/OrderActions.h"
#include "freight_entry/frm화물정보입력.h"
#include "platform/grid/Spread.h"
#include "platform/sys/Sys.h"
#include "platform/text/Text.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/Dialogs.h"
#include "shell/Database.h"
#include "shell/SharedState.h"

namespace {

// A box's text is turned into a whole amount by text::FieldAmount. Saving and the zero-fare check
// both read amounts this way.
qint64 Amount(const rTextBox* box) { return text::FieldAmount(box->TextVal()); }


}  // namespace

// ---- saving ----

freight::OrderValues frm화물정보입력::PanelValues(bool forInsert) const {
  auto when = [](const ui::DTPicker* date, const QComboBox* hour, const QComboBox* minute) {
    // The request date and time are joined from the shown date and the current texts of the hour
    // and minute lists.
    return date->ShownDate().toString("yyyy-MM-dd") + " " + hour->currentText() + ":" + minute->currentText();
  };
  // Option 0 saves 0, option 1 saves 1, and anything else saves 2.
  const int load = 적재구분->Value(0) ? 0 : 적재구분->Value(1) ? 1 : 2;
  // A memo still showing the hint text is saved as empty.
  const QString memo = 메모->TextVal() == freight::kMemoHint ? QString() : 메모->TextVal();
  freight::OrderValues v;
  if (forInsert) {
    // The company's default business entity names the order's author.
    QString entity, phone;
    ResumeNext([&] {
      db::Recordset rs = freight::Db(gCompanyDb).Query("select 사용자상호, 전화번호 from 주선사정보 where 기본사용자 = 1");
      // Without a default business entity row, the name and phone stay empty and the order is
      // still written.
      if (rs.IsEOF()) return;
      entity = rs["사용자상호"].text().trimmed();
      phone = rs["전화번호"].text().trimmed();
    });
    // The author fields and 기록시간 are written only on insert, so an update leaves them as stored.
    v = {{"작성회사아이디", gCompanyId}, {"작성회사명", entity},    {"작성아이디", gLoginId},
         {"작성회사연락처", phone},     {"주선사아이디", gCompanyId}, {"주선사명", entity},
         {"기록시간", sys::Now().toString("yyyy-MM-dd HH:mm:ss")}};
  }
  v += freight::OrderValues{{"상차권역", 상차권역->TextVal()},
                            {"상차지", 상차지->TextVal()},
                            {"하차권역", 하차권역->TextVal()},
                            {"하차지", 하차지->TextVal()},
                            {"상차요청일시", when(상차희망일, 상차시각, 상차분)},
                            {"하차요청일시", when(하차희망일, 하차시각, 하차분)},
                            {"차량톤수", 톤수배열->SelectedCaption()},
                            {"차종", 차종배열->SelectedCaption()},
                            {"적재구분", load},
                            {"상하차방법", 상하차배열->SelectedCaption()},
                            {"화물정보1", 화물정보1->TextVal()}};
  // 화물정보2 and 운임구분 start empty and 0 on insert, and an update does not touch them.
  if (forInsert) v += freight::OrderValues{{"화물정보2", QString()}, {"운임구분", 0}};
  v += freight::OrderValues{{"후불", Amount(후불)},
                            {"수수료", Amount(수수료)},
                            {"메모", memo},
                            {"인수", 결제구분->Value(0) ? 1 : 0},
                            {"선착", 결제구분->Value(1) ? 1 : 0},
                            {"거래처명", 거래처명->TextVal()}};
  // The entering user's name goes only into a new order. An update records 수정자명 and 수정일시 instead.
  if (forInsert) v << QPair<QString, QVariant>{"입력자명", 입력자->TextVal()};
  v << QPair<QString, QVariant>{"연락처", 연락처->TextVal()};
  if (!forInsert)
    v += freight::OrderValues{{"수정자명", gUserName}, {"수정일시", sys::Now().toString("yyyy-MM-dd HH:mm:ss")}};
  return v;
}

bool frm화물정보입력::화물정보전송_직접() {
  // PanelValues is handed over as a callback, so SaveNewOrder decides when the fields are read.
  return freight::SaveNewOrder([this] { return PanelValues(true); });
}

bool frm화물정보입력::화물정보갱신_직접() {
  const QString key = 일련번호->text().trimmed();
  bool dispatched = false;
  // `ran` reports only whether the Rule block finished, so a refused update still returns true.
  const bool ran = Rule([&] {
    db::Connection& c = freight::Db(gCentralDb);
    // The vehicle test is part of the update: a vehicle taking the order meanwhile is not overwritten.
    if (freight::UpdateOrder(c, key, PanelValues(false), true) == 0)
      dispatched = !freight::DispatchedVehicle(c, key).isEmpty();
  });
  // The refusal is raised outside Rule, once the connection work is done. A zero-row update with
  // no vehicle on the order shows nothing.
  if (dispatched) Refuse(QStringLiteral("이미 차량이 지정된 내용이므로 수정하실 수 없습니다."), nullptr);
  return ran;
}

// The places were once kept for a quick search; nothing reads them any more.
void frm화물정보입력::스피드검색저장() {}

void frm화물정보입력::SaveOrder() {
  // The checks run in order: virtual account, places, freight amount, then choices. The first that
  // fails stops the save.
  if (gVirtualAccount.isEmpty())
    return Refuse(QStringLiteral("가상계좌가 등록되지 않았습니다.") + "\r\n" +
                      QStringLiteral("가상계좌를 먼저 등록하고 화물오더를 올려주세요."),
                  nullptr);
  if (!PlacesGiven()) return;
  // A freight amount of 0 refuses and puts the focus on 후불.
  if (Amount(후불) == 0) return Refuse(QStringLiteral("운송료를 입력하세요."), 후불);
  if (ChoicesMade()) WriteOrder();
}

// ---- dispatch cancel ----

void frm화물정보입력::CancelDispatch() {
  if (!freight::CancelFreightDispatch(일련번호->text().trimmed())) return;
  // After a cancel the list is read again with keepEntry false, which also resets the entry panel.
  불러오기(false);
}

// ---- the two procedures nothing calls ----

void frm화물정보입력::화물연동삭제() {
  if (!freight::DeleteCargoLink(일련번호->text().trimmed())) return;
  // The list is reloaded without its own reset, and then 신규 clears the panel with focus allowed.
  불러오기(true);
  신규(false, false);
}

void frm화물정보입력::소켓호출() { freight::CallServiceSocket(); }
