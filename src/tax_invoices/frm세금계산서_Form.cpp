// The parties, the typing aids and the totals of the paper form: the counterparty from the client or
// vehicle registration, the digit boxes kept in step with the item lines, the client list under the
// company-name cells, Enter through the party blocks, the date cells that move on by themselves.
#include <QApplication>

#include "platform/text/Text.h"
#include "platform/ui/Dialogs.h"
#include "shell/Database.h"
#include "shell/SearchList.h"
#include "shell/SharedState.h"
#include "tax_invoices/PaperForm.h"
#include "tax_invoices/frm세금계산서.h"

using namespace tax;
using namespace tax::form;

namespace {

bool IsPlainNumber(const QString& t) {
  if (t.isEmpty()) return false;
  for (QChar c : t)
    if (!c.isDigit()) return false;
  return true;
}

// A registration number stored as digits only, grouped 3-2-5 from the right ("###-##-#####"); with
// forceFirst a number of fewer than ten digits takes leading zeros first ("0##-##-#####"). Anything else
// stays as it is.
QString GroupBusinessNumber(const QString& stored, bool forceFirst) {
  QString d = stored.trimmed();
  if (!IsPlainNumber(d)) return stored;
  if (forceFirst && d.size() < 10) d = QString(10 - d.size(), QLatin1Char('0')) + d;
  if (d.size() <= 5) return d;
  if (d.size() <= 7) return d.left(d.size() - 5) + QLatin1Char('-') + d.right(5);
  return d.left(d.size() - 7) + QLatin1Char('-') + d.mid(d.size() - 7, 2) + QLatin1Char('-') + d.right(5);
}

QString OrName(const QString& businessName, const QString& name) {
  return businessName.trimmed().isEmpty() ? name : businessName;
}

// Where Enter in a party field goes: down the block, then to the first item line.
const std::pair<Cell, Cell>* EnterStep(Cell from) {
  static const std::pair<Cell, Cell> steps[] = {
      {kSupplier.number, kSupplier.name},       {kSupplier.name, kSupplier.representative},
      {kSupplier.representative, kSupplier.address}, {kSupplier.address, kSupplier.type},
      {kSupplier.type, kSupplier.item},         {kSupplier.item, {kLineMonthCol, kFirstLineRow}},
      {kBuyer.number, kBuyer.name},             {kBuyer.name, kBuyer.representative},
      {kBuyer.representative, kBuyer.address},  {kBuyer.address, kBuyer.type},
      {kBuyer.type, kBuyer.item},               {kBuyer.item, {kLineMonthCol, kFirstLineRow}},
  };
  for (const auto& s : steps)
    if (s.first == from) return &s;
  return nullptr;
}

}  // namespace

void frm세금계산서::ConnectFormEvents() {
  connect(tsp, &grid::Spread::Click, this, [this](int col, int row) { tsp_Click(col, row); });
  connect(tsp, &grid::Spread::KeyDown, this, [this](int& keyCode, int shift) { tsp_KeyDown(keyCode, shift); });
  connect(tsp, &grid::Spread::EditChange, this, [this](int col, int row) { FormEditChange(col, row); });
  connect(tsp, &grid::Spread::LeaveCell, this,
          [this](int col, int row, int newCol, int newRow, bool&) { FormLeaveCell(col, row, newCol, newRow); });
  // The form losing the focus (the list takes none) puts the list away.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (!gSearchListShown || !lstCode->isVisible()) return;
    if (now && (now == tsp || tsp->isAncestorOf(now) || now == lstCode)) return;
    HideSearchList(lstCode);
  });
  ConnectSearchListMouse(lstCode, this, [this] {
    int enter = 13;
    tsp_KeyDown(enter, 0);
  });
}

void frm세금계산서::FillCounterparty(const QString& name) {
  tsp->SetReDraw(false);
  Party found;
  RunWithErrorRule([&] {
    if (name.isEmpty()) return;
    db::Recordset rs = gCompanyDb->Query(QStringLiteral("select * from 거래처정보 where 거래처명=?"), {name});
    if (!rs.IsEOF()) {
      found = {rs["사업자번호"].text(),
               OrName(rs["사업자명"].text(), name),
               rs["대표자명"].text(),
               rs["사업장주소1"].text() + QLatin1Char(' ') + rs["사업장주소2"].text(),
               rs["업태"].text(),
               rs["종목"].text(),
               rs["담당자명"].text(),
               rs["이메일주소"].text()};
      return;
    }
    rs = gCompanyDb->Query(QStringLiteral("select * from 차량정보 where 차량번호 = ?"), {name});
    if (rs.IsEOF()) return;
    found = {GroupBusinessNumber(rs["사업자번호"].text(), true),
             OrName(rs["사업자명"].text(), name),
             rs["대표자명"].text(),
             rs["주소번"].text(),
             rs["업태"].text(),
             rs["종목"].text(),
             rs["기사명"].text(),
             rs["이메일주소"].text()};
  });
  mCounterparty = found;
  const bool purchase = 세금계산서구분->text() == QStringLiteral("매입");
  const PartyCells& side = purchase ? kSupplier : kBuyer;
  tsp->SetText(side.number.col, side.number.row,
               purchase ? GroupBusinessNumber(mCounterparty.number, false) : mCounterparty.number);
  tsp->SetText(side.name.col, side.name.row, mCounterparty.name);
  tsp->SetText(side.address.col, side.address.row, mCounterparty.address.trimmed());
  tsp->SetText(side.type.col, side.type.row, mCounterparty.type);
  tsp->SetText(side.representative.col, side.representative.row, mCounterparty.representative);
  tsp->SetText(side.item.col, side.item.row, mCounterparty.item);
  tsp->SetText(kPerson.col, kPerson.row, mCounterparty.person);
  tsp->SetText(kEmail.col, kEmail.row, mCounterparty.email);
  tsp->SetReDraw(true);
}

void frm세금계산서::UpdateInvoiceTotals() {
  double supply = 0, taxes = 0;
  for (int row = kFirstLineRow; row <= kLastLineRow; ++row) {
    supply += text::Val(tsp->GetText(kLineSupplyCol, row).remove(QLatin1Char(',')));
    taxes += text::Val(tsp->GetText(kLineTaxCol, row).remove(QLatin1Char(',')));
  }
  tsp->SetText(kBlankCount.col, kBlankCount.row, QString());
  for (int c = kSupplyFirstCol; c <= 27; ++c) tsp->SetText(c, kDigitRow, QString());
  const DigitBoxes s = SpreadIntoBoxes(supply, kSupplyBoxes);
  const DigitBoxes t = SpreadIntoBoxes(taxes, kTaxBoxes);
  // A sum the boxes cannot hold is not written cut: the boxes stay empty and the save refuses them.
  if (!s.fits || !t.fits) {
    ui::MsgBox(QStringLiteral("공급가액이나 세액의 합계가 칸보다 깁니다."), ui::vbQuestion);
    return;
  }
  for (int i = 0; i < kSupplyBoxes; ++i) tsp->SetText(kSupplyFirstCol + i, kDigitRow, s.boxes[i]);
  for (int i = 0; i < kTaxBoxes; ++i) tsp->SetText(kTaxFirstCol + i, kDigitRow, t.boxes[i]);
  tsp->SetText(kBlankCount.col, kBlankCount.row, QString::number(BlankCount(supply)));
}

void frm세금계산서::FormEditChange(int col, int row) {
  const QString text = tsp->EditingText(col, row).trimmed();
  const Cell at{col, row};
  if (text.size() == 2) {
    Cell next{0, 0};
    if (at == kYear) next = kMonth;
    else if (at == kMonth) next = kDay;
    else if (at == kDay) next = {kLineMonthCol, kFirstLineRow};
    else if (row >= kFirstLineRow && row <= kLastLineRow && col == kLineMonthCol) next = {kLineDayCol, row};
    else if (row >= kFirstLineRow && row <= kLastLineRow && col == kLineDayCol) next = {kLineItemCol, row};
    if (next.col > 0) {
      MoveTo(next.col, next.row);
      return;
    }
  }
  if (at != kSupplier.name && at != kBuyer.name) return;
  // The client names beginning with what is typed, under the cell.
  QString typed = text.isEmpty() ? QStringLiteral("ALLCOMP") : text;
  const QRect cell = tsp->CellRect(col, row);
  const QString sql = text.isEmpty()
                          ? QStringLiteral("select 거래처명 as vName from 거래처정보 where 1=1 order by 거래처명")
                          : QStringLiteral("select 거래처명 as vName from 거래처정보 where 거래처명 like ? escape '\\' "
                                           "order by 거래처명");
  const QVariantList params = text.isEmpty() ? QVariantList{} : QVariantList{db::LikeEscape(text) + "%"};
  ShowSearchList(typed, tsp, lstCode, ui::Twips(cell.left()) + 20, ui::Twips(cell.bottom()) + 10,
                 ui::Twips(cell.width()) + 1960, sql, params);
}

void frm세금계산서::tsp_KeyDown(int& keyCode, int) {
  if (gSearchListShown) {
    if (SearchListWalk(lstCode, keyCode)) return;
    if (keyCode == 27) {
      HideSearchList(lstCode);
    } else if (keyCode == 13) {
      const Cell at = AnchorOf(*tsp, tsp->ActiveCol(), tsp->ActiveRow());
      QString picked;
      if (QListWidgetItem* item = lstCode->currentItem()) picked = item->text();
      else if (lstCode->count() > 0) picked = lstCode->item(0)->text();
      tsp->SetText(at.col, at.row, picked);
      if (!picked.isEmpty()) FillCounterparty(picked);
      HideSearchList(lstCode);
      // On to the field after the one the list served.
      if (const auto* step = EnterStep(at)) MoveTo(step->second.col, step->second.row);
      keyCode = 0;
    }
    return;
  }
  if (keyCode != 13 || mEnterHandedToGrid) return;
  const Cell at = AnchorOf(*tsp, tsp->ActiveCol(), tsp->ActiveRow());
  if (const auto* step = EnterStep(at)) {
    MoveTo(step->second.col, step->second.row);
    return;
  }
  if (at.row >= kSupplier.number.row && at.row <= kSupplier.item.row) return;  // the party rows' captions
  // Outside the party blocks Enter is the grid's own: on to the next cell from now on.
  EnterHandedToGrid(true);
  tsp->setFocus();
}

void frm세금계산서::tsp_Click(int col, int row) {
  EnterHandedToGrid(false);
  const Cell at = AnchorOf(*tsp, col, row);
  if (at == kSupplier.name || at == kBuyer.name) MoveTo(at.col, at.row);
  else if (row == kYear.row && col == kYear.col + 1) MoveTo(kYear.col, kYear.row);
  else if (row == kDay.row && col == kDay.col + 1) MoveTo(kDay.col, kDay.row);
  else if (row >= kFirstLineRow && row <= kLastLineRow && at.col == kLinePriceCol && col > kLinePriceCol)
    MoveTo(kLinePriceCol, row);
}

void frm세금계산서::FormLeaveCell(int col, int row, int newCol, int) {
  // What is being typed belongs to the cell before it is left.
  if (tsp->EditMode()) tsp->SetEditMode(false);
  // A typed 0 alone leaves the cell empty; the boxes the program fills keep their digits.
  if (!tsp->Format(col, row).lock && tsp->GetText(col, row).trimmed() == QStringLiteral("0"))
    tsp->SetText(col, row, QString());
  if (row >= kFirstLineRow && row <= kLastLineRow &&
      ((col == kLinePriceCol && newCol == kLineSupplyCol) || (col == kLineSupplyCol && newCol == kLineTaxCol)))
    UpdateInvoiceTotals();
}
