#include "controls/rComboBox.h"

#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/ui/Form.h"
#include "shell/Helpers.h"

namespace {

constexpr int kBoxTwips = 345;

// Gives every row of a list the same height.
class RowHeightDelegate : public QStyledItemDelegate {
 public:
  RowHeightDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    s.setHeight(height_);
    return s;
  }

 private:
  int height_;
};

// The arrow's picture: a black downward triangle on grey, rows 7, 5, 3 and 1 pixels wide.
QPixmap ArrowPicture() {
  QPixmap pm(9, 9);
  pm.fill(QColor(0xC0, 0xC0, 0xC0));
  QPainter p(&pm);
  p.setPen(Qt::black);
  for (int row = 0; row < 4; ++row) {
    const int w = 7 - 2 * row;
    p.drawLine(1 + row, 3 + row, 1 + row + w - 1, 3 + row);
  }
  return pm;
}

}  // namespace

// The drop-down list's window: closes on a click outside it like every popup; a click on the combo's
// own arrow only closes it (it is not replayed to the arrow, which would open it again).
class ComboPopup : public QFrame {
 public:
  explicit ComboPopup(rComboBox* owner) : QFrame(owner, Qt::Popup), owner_(owner) {
    setFrameShape(QFrame::Box);
  }

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    const bool onArrow = !rect().contains(e->position().toPoint()) &&
                         owner_->cmdArrow->rect().contains(owner_->cmdArrow->mapFromGlobal(e->globalPosition().toPoint()));
    setAttribute(Qt::WA_NoMouseReplay, onArrow);
    QFrame::mousePressEvent(e);
    if (onArrow) owner_->ArrowClosedList();
  }
  void hideEvent(QHideEvent* e) override {
    QFrame::hideEvent(e);
    if (!owner_->choosing_) owner_->RestoreColours();
  }

 private:
  rComboBox* owner_;
};

rComboBox::rComboBox(QWidget* parent) : rFieldBase(parent) {
  setFixedHeight(ui::Px(kBoxTwips));
  // A press on the arrow must not give the box the focus on its way up (that would open the list).
  setFocusPolicy(Qt::TabFocus);
  MyText1->SetDisableColor(QColor(0xFF, 0xEB, 0xFF));

  cmdArrow = new QToolButton(this);
  cmdArrow->setObjectName(QStringLiteral("cmdArrow"));
  cmdArrow->setAccessibleName(QStringLiteral("cmdArrow"));
  cmdArrow->setFocusPolicy(Qt::NoFocus);
  cmdArrow->setIcon(ArrowPicture());
  cmdArrow->setIconSize(QSize(9, 9));
  cmdArrow->setAutoFillBackground(true);
  QPalette ap = cmdArrow->palette();
  ap.setColor(QPalette::Button, QColor(0xC0, 0xC0, 0xC0));
  cmdArrow->setPalette(ap);
  cmdArrow->setCursor(Qt::PointingHandCursor);
  connect(cmdArrow, &QToolButton::clicked, this, [this] { ArrowClicked(); });

  popup_ = new ComboPopup(this);
  auto* lay = new QVBoxLayout(popup_);
  lay->setContentsMargins(0, 0, 0, 0);
  List1 = new QListWidget(popup_);
  List1->setObjectName(QStringLiteral("List1"));
  List1->setAccessibleName(QStringLiteral("List1"));
  List1->setFont(QFont(QStringLiteral("굴림"), 11.25));
  List1->setSelectionMode(QAbstractItemView::SingleSelection);
  List1->setFrameShape(QFrame::NoFrame);
  lay->addWidget(List1);
  SetListItemHeight(List1, 20);
  List1->installEventFilter(this);
  List1->viewport()->installEventFilter(this);
  connect(List1, &QListWidget::itemSelectionChanged, this, [this] {
    if (!quietList_ && Click) Click();
  });

  MyText1->GotFocus = [this] {
    if (GotFocus) GotFocus();
    OpenList();
  };
  // A click on the box opens the list again (after Escape, say); it raises no event of its own.
  MyText1->Click = [this] { OpenList(); };
  MyText1->LostFocus = [this] {
    // The focus went elsewhere on the screen: the combo closes itself.
    if (IsListShown()) popup_->hide();
    RestoreColours();
    if (LostFocus) LostFocus();
  };
  Layout();
}

rComboBox::~rComboBox() {
  // The popup goes first, while the edit it would recolour on hiding still exists.
  choosing_ = true;
  delete popup_;
}

void rComboBox::SetListItemHeight(QWidget* oCtrl, int lngHeight) {
  QAbstractItemView* view = nullptr;
  if (auto* combo = qobject_cast<QComboBox*>(oCtrl)) view = combo->view();
  else view = qobject_cast<QListView*>(oCtrl);
  if (!view) return;
  view->setItemDelegate(new RowHeightDelegate(lngHeight & 0xFFFF, view));
  if (auto* list = qobject_cast<QListView*>(view)) list->setUniformItemSizes(true);
  view->doItemsLayout();
  view->viewport()->update();
}

bool rComboBox::IsListShown() const { return popup_->isVisible(); }

int rComboBox::FrameHeight() const { return ui::Px(kBoxTwips); }

void rComboBox::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  Layout();
}

void rComboBox::Layout() {
  const int w = width();
  const int inner = ui::Px(kBoxTwips - 120);
  MyText1->setGeometry(ui::Px(15), ui::Px(60), qMax(0, w - ui::Px(30)), inner);
  MyText1->raise();
  const int arrowWidth = ui::Px(255);
  cmdArrow->setGeometry(qMax(0, w - arrowWidth - ui::Px(60)), ui::Px(60), arrowWidth, inner);
  cmdArrow->raise();
  const QColor back = MyText1->BackColor();
  if (!IsListShown()) SetFrameColor(back);
  QPalette lp = List1->palette();
  lp.setColor(QPalette::Base, back);
  List1->setPalette(lp);
}

void rComboBox::OpenList() {
  if (closingFromList_ || !enabled_ || !isVisible() || IsListShown()) return;
  ShowList();
}

void rComboBox::ShowList() {
  MyText1->SetBackColor(MyText1->EditColor());
  SetFrameColor(MyText1->EditColor());
  popup_->setGeometry(QRect(mapToGlobal(QPoint(0, ui::Px(kBoxTwips + 10))), QSize(width(), ui::Px(2055))));
  popup_->show();
  List1->setFocus(Qt::PopupFocusReason);
  // With nothing chosen no row is highlighted, so the first Down goes to the first row.
  if (ListIndex() < 0) List1->selectionModel()->clearCurrentIndex();
}

void rComboBox::RestoreColours() {
  SetFrameColor(savedBackColor_);
  MyText1->SetBackColor(savedBackColor_);
}

void rComboBox::closePanel() {
  if (IsListShown()) popup_->hide();
  RestoreColours();
}

// Copies the chosen item (nothing chosen: an empty text) into the box and moves on to the next field.
void rComboBox::Choose() {
  const QList<QListWidgetItem*> chosen = List1->selectedItems();
  const QString item = chosen.isEmpty() ? QString() : chosen.first()->text();
  closingFromList_ = true;
  choosing_ = true;
  MyText1->SetTextAsTyped(item);
  popup_->hide();
  MyText1->setFocus(Qt::PopupFocusReason);
  int keyCode = 13;
  EnterToTab(keyCode);
  choosing_ = false;
  closingFromList_ = false;
}

void rComboBox::LeaveList(bool forward) {
  closingFromList_ = true;
  popup_->hide();
  MyText1->setFocus(Qt::PopupFocusReason);
  focusNextPrevChild(forward);
  closingFromList_ = false;
}

void rComboBox::ArrowClicked() {
  if (IsListShown()) {
    closePanel();
  } else if (enabled_) {
    ShowList();
  }
  if (GetFocus) GetFocus();
}

void rComboBox::ArrowClosedList() {
  RestoreColours();
  if (GetFocus) GetFocus();
}

bool rComboBox::eventFilter(QObject* watched, QEvent* e) {
  if (watched == List1 && e->type() == QEvent::KeyPress) {
    auto* ke = static_cast<QKeyEvent*>(e);
    switch (ke->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter: Choose(); return true;
      case Qt::Key_Tab: LeaveList(true); return true;
      case Qt::Key_Backtab: LeaveList(false); return true;
      case Qt::Key_Escape: popup_->hide(); return true;
      default: break;
    }
  } else if (watched == List1->viewport() && e->type() == QEvent::MouseButtonRelease) {
    Choose();
    return true;
  }
  return rFieldBase::eventFilter(watched, e);
}

void rComboBox::SetEnabled(bool on) {
  enabled_ = on;
  if (!on) closePanel();
  setEnabled(on);
  Notify("Enabled");
}

void rComboBox::SetAlignment(int v) { alignment_ = v; Notify("Alignment"); }

void rComboBox::AddItem(const QString& item, int index) {
  if (index < 0 || index > List1->count()) index = List1->count();
  List1->insertItem(index, item);
}

void rComboBox::Clear() {
  quietList_ = true;
  List1->clear();
  quietList_ = false;
}

int rComboBox::ListIndex() const {
  const QModelIndexList rows = List1->selectionModel()->selectedIndexes();
  return rows.isEmpty() ? -1 : rows.first().row();
}

void rComboBox::SetListIndex(int index) {
  if (index < -1 || index >= List1->count()) return;
  if (index == -1) {
    List1->clearSelection();
    List1->setCurrentRow(-1);
  } else {
    List1->setCurrentRow(index);
    List1->scrollToItem(List1->item(index));
  }
  Notify("ListIndex");
}

void rComboBox::ReadProperties(const QVariantMap& bag) {
  ReadFieldProperties(bag);
  enabled_ = Value(bag, "Enabled", true).toBool();
  setEnabled(enabled_);
  alignment_ = Value(bag, "Alignment", 0).toInt();
  Layout();
}

QVariantMap rComboBox::WriteProperties() const {
  QVariantMap bag;
  WriteFieldProperties(bag);
  Put(bag, "Enabled", enabled_, true);
  Put(bag, "Alignment", alignment_, 0);
  Put(bag, "ListIndex", ListIndex(), 0);  // saved for the designer; never read back
  return bag;
}
