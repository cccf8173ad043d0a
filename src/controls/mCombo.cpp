/*
 * Builds a multi-select drop-down from a text field, an arrow button that shows or hides a check
 * list below it, and a caption label. A click on an item flips its tick, and a click on row 0
 * either ticks every other row or, when any is ticked, clears them all. When the list loses focus,
 * the ticked captions are joined with ", " into the text and the list closes. When the text loses
 * focus, its comma-separated pieces are matched to items by prefix and ticked again. Each property
 * setter announces itself through PropertyChanged.
 */
#include "controls/mCombo.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>

#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"

using ui::Px;
using ui::Twips;

namespace {

// These sizes are in twips and are converted with Px: the text row is 285 high, the list 1740
// high, and both are 2055 wide.
constexpr int kTextHeight = 285;
constexpr int kListHeight = 1740;
constexpr int kWidth = 2055;
constexpr int kMaxCaptionText = 15;
// Compared with item captions when the list's ticks are joined into text.
const QString kAllItem = QStringLiteral("*All");

// Paints a 9 x 5 black triangle pointing down on a transparent background, used as the arrow
// button's icon.
QIcon DownArrow() {
  QPixmap pm(9, 5);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  p.drawPolygon(QPolygon({QPoint(0, 0), QPoint(8, 0), QPoint(4, 4)}));
  return QIcon(pm);
}

}  // namespace

mCombo::mCombo(QWidget* parent) : QWidget(parent) {
  setObjectName("mCombo");
  font_ = HostFont();

  txtMulti = new QLineEdit(this);
  txtMulti->setObjectName("txtMulti");
  txtMulti->setAccessibleName("txtMulti");
  txtMulti->setReadOnly(true);  // only the control and the host change the text
  txtMulti->setGeometry(0, 0, Px(kWidth), Px(kTextHeight));

  cmdMulti = new QPushButton(this);
  cmdMulti->setObjectName("cmdMulti");
  cmdMulti->setAccessibleName("cmdMulti");
  cmdMulti->setIcon(DownArrow());
  cmdMulti->setCursor(Qt::PointingHandCursor);
  cmdMulti->setStyleSheet("background-color: #C0C0C0; border: 1px solid #808080;");
  // The button must not take the focus: the list would lose it and close before the click arrives.
  cmdMulti->setFocusPolicy(Qt::NoFocus);
  // The button starts at x 1770, which is 2055 - 285, and is 255 wide, leaving 30 twips on its
  // right and above it, as Relayout keeps.
  cmdMulti->setGeometry(Px(1770), Px(30), Px(255), Px(225));

  lstMulti = new QListWidget(this);
  lstMulti->setObjectName("lstMulti");
  lstMulti->setAccessibleName("lstMulti");
  lstMulti->setGeometry(0, Px(kTextHeight), Px(kWidth), Px(kListHeight));
  // The list stays hidden until the arrow button opens it.
  lstMulti->hide();

  lblCaption = new QLabel(this);
  lblCaption->setObjectName("lblCaption");
  lblCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lblCaption->setAutoFillBackground(true);
  lblCaption->setGeometry(Px(120), Px(3600), Px(1650), Px(285));

  connect(cmdMulti, &QPushButton::clicked, this, [this] { cmdMulti_Click(); });
  connect(lstMulti, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { lstMulti_ItemClick(lstMulti->row(item)); });
  connect(lstMulti, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { emit DblClick(); });
  // The filters route the focus events of the text and the list into the control's logic.
  txtMulti->installEventFilter(this);
  lstMulti->installEventFilter(this);

  // The widget starts at the full 2025-twip height of text plus list, even while the list is
  // hidden.
  resize(Px(kWidth), Px(kTextHeight + kListHeight));
}

mCombo::~mCombo() {
  // The parts' focus changes while they are taken down are no user's doing.
  txtMulti->removeEventFilter(this);
  lstMulti->removeEventFilter(this);
}

void mCombo::Notify(const QString& property) { emit PropertyChanged(property); }

// ---- members ----

void mCombo::AddItem(const QString& item, int index) {
  auto* it = new QListWidgetItem(item);
  // The tick is shown and kept by the control; a click anywhere on the item toggles it.
  it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  it->setCheckState(Qt::Unchecked);
  // An index out of range appends the item. An index equal to the count inserts it last.
  if (index < 0 || index > lstMulti->count())
    lstMulti->addItem(it);
  else
    lstMulti->insertItem(index, it);
}

void mCombo::Clear() { lstMulti->clear(); }

void mCombo::SetFont(const QFont& font) {
  font_ = font;
  Notify("Font");
}

// Caption reports whether the label fills its background, as 1 or 0.
short mCombo::Caption() const { return lblCaption->autoFillBackground() ? 1 : 0; }

void mCombo::SetCaption(short value) {
  lblCaption->setAutoFillBackground(value != 0);
  Notify("Caption");
}

QString mCombo::CaptionText() const { return lblCaption->text(); }

void mCombo::SetCaptionText(const QString& text) {
  // Text longer than 15 characters raises a message and leaves the label unchanged, with no
  // notification.
  if (text.size() > kMaxCaptionText) {
    ui::MsgBox("Caption Text length cannot be greater than 15 characters.", ui::vbOKOnly | ui::vbExclamation,
               "MultiDropDown Error");
    return;
  }
  lblCaption->setText(text);
  Notify("CaptionText");
}

// isHidden, unlike isVisible, gives the list's own state even while the control itself is not
// shown.
bool mCombo::Show() const { return !lstMulti->isHidden(); }

void mCombo::SetShow(bool shown) {
  lstMulti->setVisible(shown);
  Notify("Show");
}

int mCombo::ItemData(int index) const {
  auto* it = lstMulti->item(index);
  // A missing row reads as 0.
  return it ? it->data(Qt::UserRole).toInt() : 0;
}

void mCombo::SetItemData(int index, int data) {
  if (auto* it = lstMulti->item(index)) it->setData(Qt::UserRole, data);
  Notify("ItemData");
}

QString mCombo::List(int index) const {
  auto* it = lstMulti->item(index);
  return it ? it->text() : QString();
}

void mCombo::SetList(int index, const QString& text) {
  if (auto* it = lstMulti->item(index)) it->setText(text);
  Notify("List");
}

short mCombo::ListCount() const { return static_cast<short>(lstMulti->count()); }

// Reads -1 when no row is current.
short mCombo::ListIndex() const { return static_cast<short>(lstMulti->currentRow()); }

void mCombo::SetListIndex(short index) {
  lstMulti->setCurrentRow(index);
  Notify("ListIndex");
}

// Row 0 counts like any other row.
short mCombo::SelCount() const {
  short n = 0;
  for (int i = 0; i < lstMulti->count(); ++i)
    if (lstMulti->item(i)->checkState() == Qt::Checked) ++n;
  return n;
}

bool mCombo::Selected(int index) const {
  auto* it = lstMulti->item(index);
  return it && it->checkState() == Qt::Checked;
}

void mCombo::SetSelected(int index, bool ticked) {
  if (auto* it = lstMulti->item(index)) it->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
  Notify("Selected");
}

QString mCombo::Value() const { return txtMulti->text(); }

void mCombo::SetValue(const QString& text) {
  txtMulti->setText(text);
  Notify("Value");
}

void mCombo::ShowAbout() {
  ui::MsgBox("mCombo\n여러 항목을 골라 쉼표로 이어 보여주는 선택 목록입니다.", ui::vbOKOnly | ui::vbInformation,
             "mCombo 정보");
}

// ---- logic ----

void mCombo::cmdMulti_Click() {
  // The same call opens a closed list and closes an open one. GetFocus is raised in both cases.
  if (Show()) {
    lstMulti->hide();
    txtMulti->setFocus();
  } else {
    lstMulti->show();
    lstMulti->raise();
    // The list takes the focus so that leaving it later runs lstMulti_LostFocus, which closes it.
    lstMulti->setFocus();
  }
  emit GetFocus();
}

void mCombo::lstMulti_ItemClick(int index) {
  // While Busy is set, a click is ignored.
  if (Busy) return;
  lstMulti->setCurrentRow(index);
  if (auto* it = lstMulti->item(index))
    it->setCheckState(it->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  lstMulti_Click();
}

void mCombo::lstMulti_Click() {
  // Only a click on row 0 goes further.
  if (Busy || lstMulti->currentRow() != 0) return;
  const int count = lstMulti->count();
  bool anyTicked = false;
  for (int i = 1; i < count; ++i) {
    if (Selected(i)) {
      anyTicked = true;
      break;
    }
  }
  // If any row after 0 is ticked, every row, row 0 included, is unticked and the text emptied. The
  // list stays open because the function returns before lstMulti_LostFocus.
  if (anyTicked) {
    Busy = true;
    for (int i = 0; i < count; ++i) lstMulti->item(i)->setCheckState(Qt::Unchecked);
    Busy = false;
    SetValue("");
    return;
  }
  // Rows from 1 on are ticked here, and row 0's tick was already flipped by lstMulti_ItemClick.
  // lstMulti_LostFocus then rebuilds the text from the ticks and closes the list.
  Busy = true;
  QString text;
  for (int i = 1; i < count; ++i) {
    lstMulti->item(i)->setCheckState(Qt::Checked);
    text += ", " + List(i);
  }
  Busy = false;
  SetValue(text);
  lstMulti_LostFocus();
}

void mCombo::lstMulti_LostFocus() {
  // Only a shown list is closed: the focus the button logic moves away from a hidden list is not a
  // second loss that would open it again.
  if (Busy || !Show()) return;
  // This count includes row 0.
  const int ticked = SelCount();
  if (ticked > 0) {
    int counter = 0;
    QString text = Value();
    bool built = false;
    for (int i = 1; i < lstMulti->count(); ++i) {
      if (!Selected(i)) continue;
      built = true;
      const QString item = List(i);
      // With rows "*All", "Apple" and "Banana", ticking Apple and Banana gives "Apple", then
      // "Apple, Banana". With all three ticked, row 0 is skipped and the result is the same. With
      // Apple alone, the text is "Apple".
      if (item != kAllItem && ticked > 1) {
        ++counter;
        text = counter == 1 ? item : text + ", " + item;
      } else {
        text = item;
      }
    }
    // When only row 0 is ticked, no row from 1 on qualifies and the text is kept as it was.
    if (built) SetValue(text);
  }
  cmdMulti_Click();
}

void mCombo::txtMulti_GotFocus() {
  // After a mismatch, the selection left on the unmatched piece is kept instead of selecting the
  // whole text.
  if (TextMismatch) return;
  txtMulti->setSelection(0, static_cast<int>(txtMulti->text().size()));
}

void mCombo::txtMulti_LostFocus() {
  const int count = lstMulti->count();
  // Every tick is cleared first, so the ticks end up following only the text.
  if (SelCount() > 0)
    for (int i = 0; i < count; ++i) lstMulti->item(i)->setCheckState(Qt::Unchecked);

  // The text is read as pieces between commas, each with its surrounding blanks dropped, so that a
  // comma with or without a blank after it, or two commas in a row, lose no character of the next
  // piece. Empty pieces between commas are passed over; a text with no piece at all matches nothing.
  const QString text = Value();
  struct Piece {
    int start;
    int length;
  };
  QList<Piece> pieces;
  int s = 0;
  for (;;) {
    int p = static_cast<int>(text.indexOf(',', s));
    int end = p < 0 ? static_cast<int>(text.size()) : p;
    int a = s, b = end;
    while (a < b && text[a].isSpace()) ++a;
    while (b > a && text[b - 1].isSpace()) --b;
    if (b > a) pieces.append({a, b - a});
    if (p < 0) break;
    s = p + 1;
  }
  // A blank text, or one made of only commas and spaces, clears the current row and marks a
  // mismatch, leaving every row unticked.
  if (pieces.isEmpty()) {
    lstMulti->setCurrentRow(-1);
    TextMismatch = true;
    return;
  }
  // For "ap, ,ban" with rows "*All", "Apple" and "Banana", the pieces are (0,2) and (5,3), the
  // blank piece is skipped, "ap" ticks row 1 and "ban" ticks row 2.
  for (const Piece& piece : pieces) {
    const QString part = text.mid(piece.start, piece.length);
    int match = -1;
    for (int i = 0; i < count; ++i) {
      // The first row whose caption begins with the piece, ignoring case, wins, and row 0 is a
      // candidate like the others.
      if (List(i).startsWith(part, Qt::CaseInsensitive)) {
        match = i;
        break;
      }
    }
    lstMulti->setCurrentRow(match);
    if (match < 0) {
      TextMismatch = true;
      // The unmatched piece is selected and matching stops. Ticks set for earlier pieces stay in
      // place.
      txtMulti->setSelection(piece.start, piece.length);
      return;
    }
    lstMulti->item(match)->setCheckState(Qt::Checked);
    TextMismatch = false;
  }
  if (SelCount() == 0) return;
  QString rebuilt;
  for (int i = 0; i < count; ++i) {
    if (!Selected(i)) continue;
    // The text is rebuilt in list order, so "ban, ap" becomes "Apple, Banana" and a repeated piece
    // appears once.
    rebuilt = rebuilt.isEmpty() ? List(i) : rebuilt + ", " + List(i);
  }
  SetValue(rebuilt);
}

// ---- layout and events ----

void mCombo::Relayout() {
  // Text and list take the control's width and keep their heights, and the control's height is
  // forced to their sum.
  const int w = width();
  txtMulti->setGeometry(0, 0, w, txtMulti->height());
  // The button stays 285 twips left of the text's right edge, keeping its 30-twip margin.
  cmdMulti->move(Px(Twips(txtMulti->width()) - 285), Px(30));
  lstMulti->setGeometry(0, txtMulti->height(), w, lstMulti->height());
  const int h = lstMulti->height() + txtMulti->height();
  if (height() != h) {
    // The flag keeps the resizeEvent that this resize triggers from running Relayout again.
    relayingOut_ = true;
    resize(w, h);
    relayingOut_ = false;
  }
}

void mCombo::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (!relayingOut_) Relayout();
}

bool mCombo::eventFilter(QObject* watched, QEvent* e) {
  if (watched == txtMulti) {
    if (e->type() == QEvent::FocusIn) txtMulti_GotFocus();
    if (e->type() == QEvent::FocusOut) txtMulti_LostFocus();
  } else if (watched == lstMulti && e->type() == QEvent::FocusOut) {
    lstMulti_LostFocus();
  }
  // The base filter decides the result, so the parts still receive their focus events.
  return QWidget::eventFilter(watched, e);
}

// ---- settings ----

QFont mCombo::HostFont() const { return parentWidget() ? parentWidget()->font() : QApplication::font(); }

void mCombo::ReadProperties(const controls::StoredSettings& s) {
  SetFont(s.Read("Font", HostFont()).value<QFont>());
  SetCaption(static_cast<short>(s.Read("Caption", 1).toInt()));
  // The label is set directly, so a stored caption text skips the 15-character check and raises no
  // PropertyChanged.
  lblCaption->setText(s.Read("CaptionText", QString()).toString());
  // Items are added at run time, so while a screen loads these find an empty list and stay unread.
  if (ListCount() > 0) {
    // Only row 0's values are stored and restored.
    SetItemData(0, s.Read("ItemData0", 0).toInt());
    SetList(0, s.Read("List0", QString()).toString());
    SetListIndex(static_cast<short>(s.Read("ListIndex", 0).toInt()));
    SetSelected(0, s.Read("Selected0", false).toBool());
    SetValue(s.Read("Value", QString()).toString());
  }
}

void mCombo::WriteProperties(controls::StoredSettings& s) const {
  // Each value is written with the same default that ReadProperties falls back on.
  s.Write("Font", font_, HostFont());
  s.Write("Caption", static_cast<int>(Caption()), 1);
  s.Write("CaptionText", CaptionText(), QString());
  if (ListCount() > 0) {
    s.Write("ItemData0", ItemData(0), 0);
    s.Write("List0", List(0), QString());
    s.Write("ListIndex", static_cast<int>(ListIndex()), 0);
    s.Write("Selected0", Selected(0), false);
    s.Write("Value", Value(), QString());
  }
}
