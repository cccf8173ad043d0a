#pragma once
// The electronic tax-invoice screen as command 1302 opens it in the main window, over tax invoices as the
// paper screen saves them, with the service answered by the fake on 127.0.0.1.
#include <QCoreApplication>
#include <QMap>
#include <QVariant>

#include "EtaxFixture.h"
#include "etax/frm전자세금계산서.h"
#include "shell/frmMain.h"
#include "support/GridMouse.h"

namespace etax_test {

namespace col = etax_col;

class EtaxScreenFixture : public EtaxFixture {
 protected:
  // A tax invoice with every column the paper screen's save writes; `fields` replaces any of them.
  int Invoice(const QMap<QString, QVariant>& fields = {}) {
    QMap<QString, QVariant> v = {
        {"eday", "240310"},        {"gubun", "매출"},           {"spart", "청구"},
        {"gongran", 5},            {"stotal", 150000},         {"svat", 15000},
        {"leftNumber", "220-81-62517"}, {"leftCompname", "한빛물류"}, {"leftUsername", "김한빛"},
        {"leftAddr", "서울 중구 세종대로 1"}, {"leftUptae", "운수업"}, {"leftJongmok", "화물주선"},
        {"rightNumber", "123-45-67890"}, {"rightCompname", "대성상사"}, {"rightUsername", "박대성"},
        {"rightAddr", "부산 중구 중앙대로 2"}, {"rightUptae", "도소매"}, {"rightJongmok", "잡화"},
        {"day1", "0310"},          {"item1", "운송료"},         {"cnt1", 1},
        {"price1", 150000},        {"money1", 150000},         {"vat1", 15000},
        {"hmoney1", 165000},       {"계산서담당", "이담당"},      {"담당이메일", "tax@daesung.kr"},
        {"비고", "3월분"},           {"거래처명", "대성상사"},
    };
    for (auto it = fields.begin(); it != fields.end(); ++it) v[it.key()] = it.value();
    QStringList names, marks;
    QVariantList values;
    for (auto it = v.begin(); it != v.end(); ++it) {
      names << it.key();
      marks << "?";
      values << it.value();
    }
    gCompanyDb->Execute("insert into 세금계산서 (" + names.join(", ") + ") values (" + marks.join(", ") + ")", values);
    return int(gCompanyDb->Scalar("select max(ID) from 세금계산서").num());
  }

  void Member() {
    gBaroCorpNum = "2208162517";
    gBaroUserId = "hanbit01";
    gBaroPassword = "pw'1";
  }

  frm전자세금계산서* Open() {
    if (!main) main = testing_support::ShowMainWindow();
    main->CommandBars_Execute(1302);
    QCoreApplication::processEvents();
    return ui::Forms::FindLoaded<frm전자세금계산서>();
  }

  // The service reports each key's state from the map (transmission state, service state); a key it
  // does not know gets 0 and 0. `limit` cuts every answer short.
  void States(const QMap<QString, QPair<int, int>>& byKey, int limit = 100) {
    service.AnswerEach("GetTaxInvoiceStates", [byKey, limit](const testing_support::SoapCall& c, QString*) {
      QByteArray out;
      int n = 0;
      for (const QString& key : KeysOf(c)) {
        if (n++ >= limit) break;
        const QPair<int, int> s = byKey.value(key);
        out += "<TaxInvoiceState><NTSSendState>" + QByteArray::number(s.first) + "</NTSSendState><MgtKey>" +
               key.toUtf8() + "</MgtKey><BaroBillState>" + QByteArray::number(s.second) +
               "</BaroBillState></TaxInvoiceState>";
      }
      return out;
    });
  }
  static QStringList KeysOf(const testing_support::SoapCall& c) {
    QStringList keys;
    const QDomElement list = c.Argument("MgtKeyList");
    for (QDomElement s = list.firstChildElement(); !s.isNull(); s = s.nextSiblingElement()) keys << s.text();
    return keys;
  }
  // The key lists of the state requests, in order.
  QList<QStringList> StateRequests() const {
    QList<QStringList> out;
    for (const testing_support::SoapCall& c : service.Calls())
      if (c.operation == "GetTaxInvoiceStates") out << KeysOf(c);
    return out;
  }
  // The arguments of the calls of one operation, in order (those after the first `from` calls).
  QList<QStringList> CallsOf(const QString& op, int from = 0) const {
    QList<QStringList> out;
    for (const testing_support::SoapCall& c : service.Calls().mid(from))
      if (c.operation == op) out << c.values;
    return out;
  }
  // The texts of the message boxes shown, in order.
  QStringList Messages() const {
    QStringList out;
    for (const auto& s : dialogs->shown)
      if (s.kind == "msgbox") out << s.text;
    return out;
  }

  static void Tick(frm전자세금계산서* w, int row) { ASSERT_TRUE(testing_support::ClickCell(*w->sp, col::선택, row)); }
  static void ClickButton(frm전자세금계산서* w, int index) { Click(w->cmdArr[index]); }
  static bool HasCheckBox(frm전자세금계산서* w, int row) {
    return w->sp->Format(col::선택, row).cellType == grid::CellType::CheckBox;
  }
  // The row showing the invoice of that ID.
  static int RowOf(frm전자세금계산서* w, int id) {
    for (int r = 1; r <= w->sp->MaxRows(); ++r)
      if (w->sp->GetText(col::Num, r) == QString::number(id)) return r;
    return 0;
  }
};

}  // namespace etax_test
