/*
 * Builds controls for the order entry screens at twips positions and attaches the field rules they
 * share. The layout helpers each create, name and place one control. The list helpers give an
 * order grid its columns, read back each column's key tag, and stretch one column to fill the
 * grid. The field rules are callbacks set on rTextBox and OptionArray, so they act only after the
 * Wire functions have run on controls that already exist.
 */
#include "freight_entry/EntryScreenParts.h"

#include <QComboBox>
#include <QFrame>
#include <QPushButton>
#include <QRegularExpression>

#include "controls/OptionArray.h"
#include "controls/rLabel.h"
#include "controls/rTextBox.h"
#include "platform/grid/Spread.h"
#include "platform/text/Text.h"
#include "platform/ui/DTPicker.h"
#include "shell/GridLayout.h"

namespace freight {

QString Indexed(const char* name, int i) { return QString("%1(%2)").arg(QString::fromUtf8(name)).arg(i); }

rLabel* LabelAt(QWidget* parent, const QString& name, const QString& text, int l, int t, int w, int h) {
  auto* c = Named(new rLabel(parent), name);
  c->SetCaption(text);
  return Put(c, l, t, w, h);
}

rTextBox* Box(QWidget* parent, const QString& name, int l, int t, int w, int h, int textType) {
  auto* b = Named(new rTextBox(parent), name);
  if (textType) b->SetTextType(textType);
  return Put(b, l, t, w, h);
}

QFrame* Panel(QWidget* parent, const QString& name, int l, int t, int w, int h) {
  auto* p = Named(new QFrame(parent), name);
  p->setFrameShape(QFrame::Panel);
  p->setFrameShadow(QFrame::Raised);
  p->setAutoFillBackground(true);
  return Put(p, l, t, w, h);
}

QComboBox* Combo(QWidget* parent, const QString& name, int l, int t, int w, int h) {
  return Put(Named(new QComboBox(parent), name), l, t, w, h);
}

QPushButton* ImageButton(QWidget* parent, const QString& name, const QString& caption, int l, int t, int w, int h) {
  auto* b = Named(new QPushButton(caption, parent), name);
  b->setFocusPolicy(Qt::TabFocus);
  return Put(b, l, t, w, h);
}

void SpreadOptions(OptionArray* a, int first, int last, int panelWidth) {
  const int n = last - first + 1;
  const int room = ui::Px(panelWidth) - 6;
  auto natural = [&] {
    int sum = 0;
    for (int i = first; i <= last; ++i) sum += (*a)[i]->sizeHint().width();
    return sum;
  };
  // If the captions are too wide, their type is shrunk once to 85%; natural() is measured again
  // afterwards, so the gap uses the new widths.
  if (natural() > room) {
    for (int i = first; i <= last; ++i) {
      QFont f = (*a)[i]->font();
      f.setPointSizeF(f.pointSizeF() * 0.85);
      (*a)[i]->setFont(f);
    }
  }
  // Example: room 300 with widths 80, 90 and 70 (240) gives a gap of 20, so the widths become 100,
  // 110 and 90 from x=3. Integer division leaves at most n-1 pixels unused. When the captions
  // still overflow, the gap is 0.
  const int gap = std::max(0, (room - natural()) / n);
  int x = 3;
  for (int i = first; i <= last; ++i) {
    const int w = std::min((*a)[i]->sizeHint().width(), room) + gap;
    (*a)[i]->setGeometry(x, 2, w, ui::Px(300));
    x += w;
  }
}

void SpeakTimeBoxes(QComboBox* hour, QComboBox* minute, const QString& which) {
  hour->setAccessibleName(which + QStringLiteral(" 시"));
  minute->setAccessibleName(which + QStringLiteral(" 분"));
}

void SelectText(QComboBox* c, const QString& text) {
  const int i = c->findText(text);
  if (i >= 0) c->setCurrentIndex(i);
  else c->setEditText(text);
}

void SetPanelColour(QWidget* w, const QColor& c) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, c);
  p.setColor(QPalette::Button, c);
  w->setPalette(p);
  w->setAutoFillBackground(true);
}

void ShowCount(rTextBox* b, qint64 n, bool zeroEmpty) {
  if (n == 0 && zeroEmpty) b->SetText(QString());
  else b->MyText1->SetText(QString::number(n));
}

void FillHourList(QComboBox* c, bool withBlank) {
  if (withBlank) c->addItem(QStringLiteral(" "));
  // Hours are zero-padded to two digits, so 7 becomes "07".
  for (int h = 0; h < 24; ++h) c->addItem(QString("%1").arg(h, 2, 10, QChar('0')));
  // With the blank entry in first place, index 1 is "00".
  c->setCurrentIndex(withBlank ? 1 : 0);
}

void FillMinuteList(QComboBox* c) {
  c->addItems({"00", "30"});
  c->setCurrentIndex(0);
}

int HalfHourPosition(const QString& time) {
  static const QRegularExpression form("^([01][0-9]|2[0-3]):(00|30)$");
  const auto m = form.match(time);
  if (!m.hasMatch()) return -1;
  // "09:30" gives 1+18+1 = 20, "00:00" gives 1, and "23:30" gives 48.
  return 1 + 2 * m.captured(1).toInt() + (m.captured(2) == "30" ? 1 : 0);
}

int ArrivalOption(const QDate& loading, const QDate& unloading) {
  if (!unloading.isValid()) return -1;
  // Any negative distance also lands on 2.
  const qint64 d = loading.daysTo(unloading);
  return d == 0 ? 0 : d == 1 ? 1 : 2;
}

QString CargoSummary(const CargoSummaryInput& in) {
  QString s;
  if (!(in.loadingHour == "00" && in.loadingMinute == "00"))
    s = in.loadingDate.toString("dd") + "일" + in.loadingHour + ":" + in.loadingMinute + "상";
  // Handling methods are joined with commas after the loading part. Example: a loading time of
  // 00:00, {지게차} and an unloading of 06 at 14:00 give "지게차,06일14:00착"; with no handling and both
  // times at 00:00, the result is empty.
  for (const QString& h : in.handling) s = s.isEmpty() ? h : s + "," + h;
  if (!(in.unloadingHour == "00" && in.unloadingMinute == "00")) {
    if (!s.isEmpty()) s += ",";
    s += in.unloadingDate.toString("dd") + "일" + in.unloadingHour + ":" + in.unloadingMinute + "착";
  }
  return s;
}

void SetRequestDateTime(const QString& stored, ui::DTPicker* date, QComboBox* hour, QComboBox* minute) {
  const QString v = stored.trimmed();
  // A value longer than ten characters is taken to end in "hh:mm": "… 14:30" selects "14" and
  // "30".
  if (v.size() > 10) {
    SelectText(hour, v.right(5).left(2));
    SelectText(minute, v.right(2));
  } else {
    SelectText(hour, "00");
    SelectText(minute, "00");
  }
  // Only the first ten characters are parsed; a value that is not a date leaves the picker as it
  // was.
  const QDate d = text::ParseDate(v.left(10));
  if (d.isValid()) date->SetValue(d);
}

void WireMemoPlaceholder(rTextBox* memo) {
  memo->GotFocus = [memo] {
    memo->SetForeColor(Qt::black);
    // The text is cleared only when it equals the hint, so a real memo survives entering the
    // field.
    if (memo->Text().trimmed() == kMemoHint) memo->SetText(QString());
  };
  memo->LostFocus = [memo] {
    if (memo->Text().trimmed().isEmpty()) {
      memo->SetText(kMemoHint);
      memo->SetForeColor(QColor(192, 192, 192));
    } else {
      memo->SetForeColor(Qt::black);
    }
  };
}

void WireFeeDecidesPayment(rTextBox* fee, OptionArray* payment) {
  fee->Change = [fee, payment] {
    // Any non-zero value, negative included, selects option 1. For no fee, option 1 is cleared
    // before option 0 is set.
    if (text::Val(fee->TextVal()) != 0) {
      payment->SetValue(1, true);
    } else {
      payment->SetValue(1, false);
      payment->SetValue(0, true);
    }
  };
  fee->LostFocus = [fee] {
    // Only a text that is exactly "0" after trimming is emptied.
    if (fee->TextVal().trimmed() == "0") fee->SetText(QString());
  };
}

void WireGroupHighlight(OptionArray* group, const QList<QWidget*>& panels) {
  // panels is captured by value, so the list passed in need not outlive the call.
  auto paint = [group, panels](const QColor& c) {
    for (QWidget* p : panels) SetPanelColour(p, c);
    for (int i = 0; i < group->Count(); ++i) SetPanelColour((*group)[i], c);
  };
  group->GotFocus = [paint](int) { paint(QColor(192, 255, 255)); };
  group->LostFocus = [paint](int) { paint(Qt::white); };
}

void BuildOrderListGrid(grid::Spread& g, const QList<ListColumn>& columns) {
  g.SetMaxCols(columns.size());
  // Zero rows clears any data rows; row 0 holds the titles, and columns are counted from 1.
  g.SetMaxRows(0);
  for (int c = 1; c <= columns.size(); ++c) {
    const ListColumn& d = columns[c - 1];
    g.SetText(c, 0, QString::fromUtf8(d.title));
    // A width of 0 or less keeps the column's default width.
    if (d.width > 0) g.SetColWidthUnits(c, d.width);
    grid::BlockRef col = g.Block(c, -1, c, -1);
    col.TypeVAlign(grid::VAlign::Center);
    if (d.kind == ListColumn::Number) {
      col.CellType(grid::CellType::Number).TypeNumberDecimals(0).TypeNumberSeparator(true);
      col.TypeHAlign(grid::HAlign::Right);
    } else {
      col.TypeHAlign(d.kind == ListColumn::Left ? grid::HAlign::Left : grid::HAlign::Center);
    }
  }
  g.SetUserColMove(true);
  g.SetUserColResize(true);
  g.SetOperationMode(grid::OperationMode::ExtendedSelect);
  TagGridColumns(g);
}

ColumnKeyFormats ListColumnFormats(const QList<ListColumn>& columns) {
  ColumnKeyFormats f;
  for (int k = 1; k <= columns.size(); ++k) {
    const ListColumn::Kind kind = columns[k - 1].kind;
    // Keys are the 1-based column positions as text, with the same alignment choice as
    // BuildOrderListGrid.
    f.insert(QString::number(k), kind == ListColumn::Number
                                     ? ColumnKeyFormat{ColumnKeyFormat::Number, grid::HAlign::Right}
                                     : ColumnKeyFormat{ColumnKeyFormat::Text, kind == ListColumn::Left
                                                                                  ? grid::HAlign::Left
                                                                                  : grid::HAlign::Center});
  }
  return f;
}

std::vector<int> ListColumnKeys(const grid::Spread& g) {
  // Index 0 stays 0. A tag such as "07" gives 0, because QString::number(7) is "7".
  std::vector<int> keys(size_t(std::max(g.MaxCols(), 0)) + 1, 0);
  for (int col = 1; col <= g.MaxCols(); ++col) {
    const QString key = g.CellTag(col, 0);
    const int k = key.toInt();
    keys[size_t(col)] = QString::number(k) == key ? k : 0;
  }
  return keys;
}

void FitColumnToGrid(grid::Spread& g, int spareTwips, int col, int rowHeight) {
  RedrawOff off(g);
  int sum = 0;
  // The sum includes column 0, the row header.
  for (int c = 0; c <= g.MaxCols(); ++c) sum += g.ColWidth(c);
  const int extra = ui::Twips(g.width()) - sum - spareTwips;
  // Example: a grid of 10000 twips with columns summing to 9000 and 300 spare widens col by 700. A
  // negative extra narrows it, but never below 0.
  g.SetColWidth(col, std::max(0, g.ColWidth(col) + extra));
  if (rowHeight > 0) g.SetRowHeightUnits(-1, rowHeight);
}

// Drawing comes back on whenever the guard leaves scope, early returns included.
RedrawOff::RedrawOff(grid::Spread& g) : g_(g) { g_.SetReDraw(false); }
RedrawOff::~RedrawOff() { g_.SetReDraw(true); }

}  // namespace freight
