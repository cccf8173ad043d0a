/*
 * Searches the transport list by condition. The fixed table of criteria pairs each caption with a
 * 배차일보 column and a kind, and its index is shared by the dialog's inputs, the values handed on,
 * and the saved text. The dialog lays its inputs out from a placement table and reads them back in
 * criterion order. It turns them into an SQL fragment with parameters, writes that through the
 * caller's pointer, and saves the typed criteria as one escaped text so the next opening shows
 * them again. The caller reloads the list only when the handed-back conditions are not empty.
 */
#include "transport/SearchConditions.h"

#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <cmath>

#include "controls/rButton.h"
#include "controls/rTextBox.h"
#include "platform/db/Db.h"
#include "platform/sys/Sys.h"
#include "platform/text/Text.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/MyText.h"
#include "shell/SharedState.h"
#include "transport/Widgets.h"
#include "transport/frm운송현황.h"

namespace transport {

namespace {

using K = CriterionKind;
// The order of this table is the order of values, saved parts and inputs. kPlaces and kTabOrder
// refer to entries by index, so inserting one shifts them all.
const Criterion kCriteria[kCriteriaCount] = {
    {"매출업체", "매출처", K::Text},   {"매입업체", "매입처", K::Text},     {"매입차량", "차량번호", K::Text},
    {"상차지", "상차지", K::Text},     {"하차지", "하차지", K::Text},       {"인수증", "인수증", K::Date},
    {"차량톤수", "차량톤수", K::Text}, {"차종", "차종", K::Text},           {"중량", "중량", K::Text},
    {"길이", "길이", K::Text},         {"품목", "품목", K::Text},           {"차량번호", "비고", K::Text},
    {"차량연락처", "차량연락처", K::Text}, {"매출금액", "매출금액", K::Amount}, {"매입금액", "매입금액", K::Amount},
    {"선,착불액", "착불금", K::Amount}, {"수수료", "수수료", K::Amount},   {"보관료", "보관료", K::Amount},
    {"입력자", "입력자", K::Text},     {"입금일", "입금일", K::Date},       {"출금일", "출금일", K::Date},
    {"입금액", "입금액", K::Amount},   {"출금액", "출금액", K::Amount},     {"비고1", "메모", K::Text},
    {"은행/예금주", "예금주", K::Text}, {"비고2", "은행명", K::Text},      {"계좌번호", "계좌번호", K::Text},
    {"상차일자", "상차일자", K::Date}, {"하차일자", "하차일자", K::Date},
};

// A typed criterion as a LIKE pattern: the typed text is text, "*" and "?" are the wildcards.
QString Pattern(const QString& typed) {
  // The typed text is escaped before the wildcards are swapped in, so the % and _ added here are
  // not escaped away. For example, "서울*" becomes "서울%".
  QString p = db::LikeEscape(typed.trimmed());
  p.replace('*', '%');
  p.replace('?', '_');
  return p;
}

}  // namespace

const Criterion* Criteria() { return kCriteria; }

SearchConditions BuildConditions(const QStringList& values) {
  SearchConditions s;
  // A shorter list simply sets no condition for the criteria it lacks.
  for (int i = 0; i < kCriteriaCount && i < values.size(); ++i) {
    const Criterion& c = kCriteria[i];
    const QString column = QString::fromUtf8(c.column);  // from the fixed table above
    const QString& v = values[i];
    switch (c.kind) {
      case K::Text:
        if (v.isEmpty()) break;
        // Empty text adds no condition. Any other text matches as a LIKE pattern with the
        // backslash as escape character.
        s.sql += QString(" and %1 like ? ESCAPE '\\'").arg(column);
        s.params << Pattern(v);
        break;
      case K::Amount: {
        // Commas are removed and the value is rounded. For example, "12,500" gives 12500. Zero
        // adds no condition, so a zero amount cannot be searched for.
        const qint64 amount = std::llround(text::Val(QString(v).remove(',')));
        if (amount == 0) break;
        s.sql += QString(" and %1 = ?").arg(column);
        s.params << amount;
        break;
      }
      case K::Date:
        if (v.isEmpty()) break;
        // Dates compare as the exact text handed in.
        s.sql += QString(" and %1 = ?").arg(column);
        s.params << v;
        break;
    }
  }
  return s;
}

// Always yields kCriteriaCount fields, each trimmed. The backslash is doubled before ^ is escaped,
// since the other order would double the backslash just put before a ^. For example, "a^b" is
// stored as "a\^b".
QString SaveCriteria(const QStringList& parts) {
  QStringList escaped;
  for (int i = 0; i < kCriteriaCount; ++i) {
    QString p = i < parts.size() ? parts[i].trimmed() : QString();
    p.replace('\\', "\\\\");
    p.replace('^', "\\^");
    escaped << p;
  }
  return escaped.join('^');
}

// Reverses SaveCriteria. A backslash takes the next character as it is, a lone trailing backslash
// stays as text, and each unescaped ^ starts a new field. Empty text, or a field count other than
// kCriteriaCount, yields nothing.
std::optional<QStringList> LoadCriteria(const QString& saved) {
  if (saved.isEmpty()) return std::nullopt;
  // Starting with one empty field gives one field more than the number of separators.
  QStringList parts{QString()};
  for (int i = 0; i < saved.size(); ++i) {
    const QChar ch = saved[i];
    if (ch == '\\' && i + 1 < saved.size()) {
      parts.last() += saved[++i];
    } else if (ch == '^') {
      parts << QString();
    } else {
      parts.last() += ch;
    }
  }
  if (parts.size() != kCriteriaCount) return std::nullopt;
  return parts;
}

}  // namespace transport

namespace {

// Where each input stands: panel (0 top, 1 middle, 2 bottom), row from 0, side (0 left, 1 right).
struct InputPlace {
  // The index into the criteria table, then the placement as described above.
  int criterion, panel, row, side;
};
const InputPlace kPlaces[] = {
    {6, 0, 0, 1},  {0, 0, 1, 0},  {7, 0, 1, 1},  {1, 0, 2, 0},  {8, 0, 2, 1},  {2, 0, 3, 0},  {9, 0, 3, 1},
    {3, 0, 4, 0},  {10, 0, 4, 1}, {4, 0, 5, 0},  {11, 0, 5, 1}, {5, 0, 6, 0},  {12, 0, 6, 1}, {13, 1, 0, 0},
    {14, 1, 0, 1}, {15, 1, 1, 0}, {16, 1, 1, 1}, {18, 1, 2, 0}, {17, 1, 2, 1}, {19, 2, 0, 0}, {20, 2, 0, 1},
    {21, 2, 1, 0}, {22, 2, 1, 1}, {23, 2, 2, 0}, {24, 2, 2, 1}, {25, 2, 3, 0}, {26, 2, 3, 1}, {27, 2, 4, 0},
    {28, 2, 4, 1},
};
// The tab order of the text and amount inputs.
const int kTabOrder[] = {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 17, 21, 22, 23, 24, 25, 26};

// Captions sit at x 120 on the left or 3570 on the right, with rows 450 apart.
QLabel* CaptionLabel(QWidget* panel, const QString& text, int row, int side) {
  auto* l = new QLabel(text, panel);
  l->setAlignment(Qt::AlignCenter);
  l->setGeometry(ui::Px(side == 0 ? 120 : 3570), ui::Px(120 + row * 450), ui::Px(1215), ui::Px(420));
  return l;
}

}  // namespace

using transport::Named;

pop조건검색::pop조건검색() : ui::Form("pop조건검색", QStringLiteral("조건검색")) {
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
  setFixedSize(ui::Px(7320), ui::Px(8700));
  backPanel = Named(new QFrame(this), "backPanel");
  backPanel->setGeometry(0, 0, ui::Px(7320), ui::Px(8700));
  const struct {
    int index, x;
    const char* caption;
  } buttons[] = {{0, 90, "찾기"}, {3, 1080, "닫기"}};
  for (const auto& b : buttons) {
    auto* button = new rButton(backPanel);
    button->InitProperties();
    button->SetCaption(QString::fromUtf8(b.caption));
    Named(button, QString("버튼배열(%1)").arg(b.index));
    button->setGeometry(ui::Px(b.x), ui::Px(90), ui::Px(945), ui::Px(885));
    const int index = b.index;
    connect(button, &rButton::Click, this, [this, index] { 버튼배열_Click(index); });
    버튼배열[b.index] = button;
  }
  설명 = Named(new QLabel(QStringLiteral("? : 한글자, * : 모든글자"), backPanel), "Label1");
  설명->setGeometry(ui::Px(5280), ui::Px(750), ui::Px(1950), ui::Px(240));
  QFrame* panels[3];
  const int tops[] = {1050, 4470, 6090}, heights[] = {3375, 1575, 2475};
  for (int p = 0; p < 3; ++p) {
    panels[p] = Named(new QFrame(backPanel), QString("SSPanel%1").arg(p + 1));
    panels[p]->setFrameShape(QFrame::StyledPanel);
    panels[p]->setGeometry(ui::Px(120), ui::Px(tops[p]), ui::Px(7065), ui::Px(heights[p]));
  }
  // The date of the first row stands there greyed and takes no part in the search.
  CaptionLabel(panels[0], QStringLiteral("날짜"), 0, 0);
  auto* date = Named(new rTextBox(panels[0]), "날짜");
  date->SetTextType(ui::kTextAmount);
  date->setGeometry(ui::Px(1380), ui::Px(120), ui::Px(2115), ui::Px(420));
  date->SetEnabled(false);
  // Every slot is filled with null first so each input can be placed at its criterion index in any
  // order.
  for (int i = 0; i < transport::kCriteriaCount; ++i) inputs << nullptr;
  for (const InputPlace& place : kPlaces) {
    const transport::Criterion& c = transport::Criteria()[place.criterion];
    const QString name = QString::fromUtf8(c.column);
    QWidget* panel = panels[place.panel];
    CaptionLabel(panel, QString::fromUtf8(c.caption), place.row, place.side);
    // For example, row 2 on the right gives x 4830 and y 120 + 2 × 450 = 1020.
    const int x = place.side == 0 ? 1380 : 4830, y = 120 + place.row * 450;
    if (c.kind == transport::CriterionKind::Date) {
      auto* d = new ui::DTPicker(name, true, panel);
      d->setGeometry(ui::Px(x), ui::Px(y + 30), ui::Px(2115), ui::Px(345));
      inputs[place.criterion] = d;
    } else {
      auto* t = Named(new rTextBox(panel), name);
      t->setGeometry(ui::Px(x), ui::Px(y), ui::Px(2115), ui::Px(420));
      if (c.kind == transport::CriterionKind::Amount) t->SetTextType(ui::kTextAmount);
      if (name == "차량톤수" || name == "차종") t->SetIMEMode(10);
      inputs[place.criterion] = t;
    }
  }
  // TextInput gives null for a date criterion, so kTabOrder may list only text and amount
  // criteria.
  for (size_t i = 1; i < std::size(kTabOrder); ++i)
    setTabOrder(TextInput(kTabOrder[i - 1])->MyText1, TextInput(kTabOrder[i])->MyText1);
  ColourBoxes(this);
  date->SetColours(kGreyedBoxColours);
}

// The cast yields null when the input at that index is of the other kind, and also when the index
// is out of range.
rTextBox* pop조건검색::TextInput(int index) const { return dynamic_cast<rTextBox*>(inputs.value(index)); }
ui::DTPicker* pop조건검색::DateInput(int index) const { return dynamic_cast<ui::DTPicker*>(inputs.value(index)); }

void pop조건검색::Form_Load() {
  // The flag stays set until Form_Activate clears it.
  gFormLoading = true;
  for (int i = 0; i < transport::kCriteriaCount; ++i)
    if (ui::DTPicker* d = DateInput(i)) {
      // Each date input is given today and then cleared, so it opens with no date.
      d->SetValue(sys::Today());
      d->SetNoDate();
    }
  // Saved criteria are restored after the dates are cleared, so a saved date replaces the blank.
  load_findString();
  if (auto* s = screen()) move(s->availableGeometry().center() - rect().center());
  TextInput(0)->MyText1->setFocus();
}

void pop조건검색::Form_Activate() { gFormLoading = false; }

void pop조건검색::버튼배열_Click(int index) {
  switch (index) {
    case 0: BuildSearchCondition(); break;
    case 3:
      // Closing sets the cancel flag and hands back no conditions.
      gPopupCancelled = true;
      Unload();
      break;
    default: break;
  }
}

QStringList pop조건검색::Values() const {
  QStringList values;
  for (int i = 0; i < transport::kCriteriaCount; ++i) {
    // A date without a value gives empty text. Amount inputs give their TextVal, and text inputs
    // give their text as typed.
    if (ui::DTPicker* d = DateInput(i)) values << (d->HasDate() ? text::DateText(d->Value()) : QString());
    else if (rTextBox* t = TextInput(i)) values << (transport::Criteria()[i].kind == transport::CriterionKind::Amount ? t->TextVal() : t->Text());
  }
  return values;
}

void pop조건검색::BuildSearchCondition() {
  // The conditions are written only when the caller gave a place for them. The criteria are saved
  // either way.
  if (conditions) *conditions = transport::BuildConditions(Values());
  save_findString();
  Unload();
}

void pop조건검색::save_findString() {
  QStringList parts;
  for (int i = 0; i < transport::kCriteriaCount; ++i) {
    // What is saved is the trimmed text as shown, not the value passed to BuildConditions.
    if (ui::DTPicker* d = DateInput(i)) parts << (d->HasDate() ? text::DateText(d->Value()) : QString());
    else parts << TextInput(i)->Text().trimmed();
  }
  gSavedSearchCriteria = transport::SaveCriteria(parts);
}

void pop조건검색::load_findString() {
  const std::optional<QStringList> parts = transport::LoadCriteria(gSavedSearchCriteria);
  // Saved text that is empty or has the wrong field count restores nothing, and the inputs keep
  // their load values.
  if (!parts) return;
  for (int i = 0; i < transport::kCriteriaCount; ++i) {
    const QString& part = (*parts)[i];
    if (ui::DTPicker* d = DateInput(i)) {
      const QDate day = text::ParseDate(part);
      // A part shorter than five characters, or one that does not parse as a date, leaves the
      // picker without a date.
      if (part.size() < 5 || !day.isValid()) d->SetNoDate();
      else d->SetValue(day);
    } else {
      TextInput(i)->SetText(part);
    }
  }
}

void frm운송현황::OpenConditionSearch() {
  // The conditions are emptied first, so closing the dialog, or searching with nothing filled,
  // leaves them empty and skips the reload.
  searchConditions = {};
  auto* popup = new pop조건검색();
  popup->conditions = &searchConditions;
  popup->Show(true);
  if (searchConditions.IsEmpty()) return;
  조회("", "");
  하단조회();
}
