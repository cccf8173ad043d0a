#include "platform/grid/Spread.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QSaveFile>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QStringEncoder>
#include <QTableView>
#include <QVarLengthArray>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

#include "platform/grid/SpreadState.h"
#include "platform/text/Text.h"
#include "platform/ui/Form.h"

namespace grid {

using detail::Attr;
using detail::CellData;
using detail::FormatLayer;
using detail::RowData;
using detail::SpreadState;

QColor VbColor(quint32 bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }
quint32 ToVbColor(const QColor& c) { return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16); }

namespace {

inline int Px(int twips) { return ui::Px(twips); }
inline int Twips(int px) { return ui::Twips(px); }

bool ParseNumber(const QString& s, double* v) {
  if (!s.contains(QLatin1Char(','))) {  // most cells: read in place
    const QStringView t = QStringView(s).trimmed();
    if (t.isEmpty()) return false;
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (ok) *v = d;
    return ok;
  }
  QString t = s;
  t.remove(QLatin1Char(','));
  t = t.trimmed();
  if (t.isEmpty()) return false;
  bool ok = false;
  double d = t.toDouble(&ok);
  if (ok) *v = d;
  return ok;
}

bool IsChecked(const QString& s) {
  const QString t = s.trimmed();
  return t == QLatin1String("1") || t == QLatin1String("-1") || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

QString Letters(int n) {  // 1 -> A, 27 -> AA
  QString s;
  while (n > 0) {
    --n;
    s.prepend(QChar('A' + n % 26));
    n /= 26;
  }
  return s;
}

int ClassicButton(Qt::MouseButtons b) {
  int v = 0;
  if (b & Qt::LeftButton) v |= 1;
  if (b & Qt::RightButton) v |= 2;
  if (b & Qt::MiddleButton) v |= 4;
  return v;
}

int ClassicShift(Qt::KeyboardModifiers m) {
  int v = 0;
  if (m & Qt::ShiftModifier) v |= ui::vbShiftMask;
  if (m & Qt::ControlModifier) v |= ui::vbCtrlMask;
  if (m & Qt::AltModifier) v |= ui::vbAltMask;
  return v;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
namespace detail {

SpreadState::SpreadState() {
  sheet.back.value = QColor(Qt::white);
  sheet.fore.value = QColor(Qt::black);
  sheet.bold.value = false;
  sheet.lock.value = false;
  sheet.type.value = grid::CellType::Edit;
  sheet.decimals.value = 0;
  sheet.separator.value = false;
  sheet.hAlign.value = HAlign::Left;
  sheet.vAlign.value = VAlign::Center;
  sheet.maxLength.value = 0;
  sheet.multiLine.value = false;
  Resize(0, 0);
}

void SpreadState::Resize(int newRows, int newCols) {
  // Rows come and go at the end; only a change of columns has to reach every row.
  if (newRows < maxRows) rows.resize(size_t(newRows) + 1);
  if (newCols != maxCols) {
    for (auto& r : rows) {
      if (!r.cells.empty()) r.cells.resize(size_t(newCols) + 1);
      if (newCols < maxCols && r.HasRuns()) {
        // Runs past the last column go, the others end at it.
        std::vector<RunFormat> kept;
        r.ForEachRun([&](const RunFormat& run) {
          if (run.col <= newCols) kept.push_back({run.col, std::min(run.col2, newCols), run.layer});
        });
        r.ClearRuns();
        for (RunFormat& run : kept) r.Run(run.col, run.col2).layer = std::move(run.layer);
      }
    }
    cols.resize(size_t(newCols) + 1);
  }
  if (newRows > maxRows || rows.empty()) rows.resize(size_t(newRows) + 1);
  maxRows = newRows;
  maxCols = newCols;
  if (!spans.empty())
    std::erase_if(spans, [&](const CellBlock& b) { return b.row > maxRows || b.col > maxCols; });
}

namespace {
// Every attribute of `from` that was set later than the same one of `into` replaces it.
void TakeNewer(FormatLayer& into, const FormatLayer& from) {
  auto take = [](auto& a, const auto& b) {
    if (b.seq > a.seq) a = b;
  };
  take(into.back, from.back);
  take(into.fore, from.fore);
  take(into.bold, from.bold);
  take(into.lock, from.lock);
  take(into.type, from.type);
  take(into.checkText, from.checkText);
  take(into.buttonText, from.buttonText);
  take(into.decimals, from.decimals);
  take(into.separator, from.separator);
  take(into.hAlign, from.hAlign);
  take(into.vAlign, from.vAlign);
}
}  // namespace

void SpreadState::SpreadRuns() {
  for (int r = 1; r <= maxRows; ++r) {
    RowData& row = rows[size_t(r)];
    if (!row.HasRuns()) continue;
    std::vector<RunFormat> runs;
    row.ForEachRun([&](const RunFormat& run) { runs.push_back(run); });
    row.ClearRuns();
    for (const RunFormat& run : runs)
      for (int c = run.col; c <= std::min(run.col2, maxCols); ++c) TakeNewer(Touch(c, r).Fmt(), run.fmt());
  }
}

namespace {
const QString kNoText;
}

const QString& CellData::tag() const { return extra ? extra->tag : kNoText; }

const QString& SpreadState::Text(int col, int row) const {
  const CellData* c = Find(col, row);
  return c ? c->text : kNoText;
}

CellFormat SpreadState::Format(int col, int row) const {
  CellFormat f;
  if (!InRange(col, row)) {
    f.backColor = sheet.back.value;
    f.foreColor = sheet.fore.value;
    return f;
  }
  f.backColor = Resolve(&FormatLayer::back, col, row);
  f.foreColor = Resolve(&FormatLayer::fore, col, row);
  f.fontBold = Resolve(&FormatLayer::bold, col, row);
  f.lock = Resolve(&FormatLayer::lock, col, row);
  f.cellType = Resolve(&FormatLayer::type, col, row);
  f.checkText = Resolve(&FormatLayer::checkText, col, row);
  f.buttonText = Resolve(&FormatLayer::buttonText, col, row);
  f.decimals = Resolve(&FormatLayer::decimals, col, row);
  f.separator = Resolve(&FormatLayer::separator, col, row);
  f.hAlign = Resolve(&FormatLayer::hAlign, col, row);
  f.vAlign = Resolve(&FormatLayer::vAlign, col, row);
  f.picMask = Resolve(&FormatLayer::picMask, col, row);
  f.maxLength = Resolve(&FormatLayer::maxLength, col, row);
  f.multiLine = Resolve(&FormatLayer::multiLine, col, row);
  return f;
}

namespace {

QString NumberText(double v, int decimals, bool separator) {
  const double r = text::RoundHalfUp(v, decimals);
  return separator ? text::FormatThousands(r, decimals) : QString::number(r, 'f', decimals);
}

// What a number cell holding this text shows; the text as it stands when it is no number. Whole numbers
// of up to 15 digits (amounts, counts) are laid out from their digits: the same as through a double,
// which holds them exactly, without the conversions, and into a buffer on the stack.
struct NumberLayout {
  QVarLengthArray<QChar, 48> digits;  // a whole number laid out from its digits
  QString text;                       // any other number, through a double
};

// A cell's text, as a view that lasts while the cell and the layout it was made in stand unchanged;
// `whole` is the string viewed when there is one (the stored text, a number made through a double).
struct CellText {
  QStringView view;
  const QString* whole = nullptr;
  QString ToString() const { return whole ? *whole : view.toString(); }
};

CellText LayOutNumber(const QString& t, int decimals, bool separator, NumberLayout& out) {
  QStringView v = QStringView(t).trimmed();
  const bool negative = !v.isEmpty() && v.front() == u'-';
  if (negative) v = v.mid(1);
  bool whole = !v.isEmpty() && v.size() <= 15;
  bool zero = true;
  for (QChar c : v) {
    if (c < u'0' || c > u'9') {
      whole = false;
      break;
    }
    if (c != u'0') zero = false;
  }
  if (whole && !(negative && zero)) {
    while (v.size() > 1 && v.front() == u'0') v = v.mid(1);
    auto& d = out.digits;
    d.clear();
    if (separator) {
      text::AppendGroupedThousands(d, v, negative);
    } else {
      if (negative) d.append(QChar(u'-'));
      d.append(v.data(), v.size());
    }
    if (decimals > 0) {
      d.append(QChar(u'.'));
      for (int i = 0; i < decimals; ++i) d.append(QChar(u'0'));
    }
    return {QStringView(d.constData(), d.size())};
  }
  double d = 0;
  if (!ParseNumber(t, &d)) return {t, &t};
  out.text = NumberText(d, decimals, separator);
  return {out.text, &out.text};
}

// The digit places of a picture mask.
int MaskDigits(const QString& mask) { return int(mask.count(QLatin1Char('9'))); }

// A text made of digits and the mask's other characters only: a picture cell's own kind of text.
bool FitsMask(QStringView t, const QString& mask) {
  for (QChar c : t)
    if (!c.isDigit() && (c == u'9' || !mask.contains(c))) return false;
  return true;
}

QString DigitsOf(QStringView t) {
  QString d;
  for (QChar c : t)
    if (c.isDigit()) d += c;
  return d;
}

// A picture cell's digits laid into the mask's digit places, as far as they go (more digits than places
// follow at the end).
QString LayIntoMask(const QString& digits, const QString& mask) {
  QString out;
  qsizetype next = 0;
  for (QChar m : mask) {
    if (next >= digits.size()) break;
    if (m == u'9') out += digits[next++];
    else out += m;
  }
  out += QStringView(digits).mid(next);
  return out;
}

const QString kChecked = QStringLiteral("1");
const QString kUnchecked = QStringLiteral("0");

// A cell's text as shown, or its value when not `shown` (numbers without separators).
CellText CellView(const SpreadState& s, int col, int row, bool shown, NumberLayout& n) {
  const QString& t = s.Text(col, row);
  if (row == 0 || col == 0) return {t, &t};
  switch (s.Resolve(&FormatLayer::type, col, row)) {
    case grid::CellType::Number:
      return LayOutNumber(t, s.Resolve(&FormatLayer::decimals, col, row),
                          shown && s.Resolve(&FormatLayer::separator, col, row), n);
    case grid::CellType::CheckBox: {
      const QString& v = IsChecked(t) ? kChecked : kUnchecked;
      return {v, &v};
    }
    case grid::CellType::Pic: {
      // Shown laid into the mask; the value (what the editor takes) is the digits. A text of another
      // kind (a minus sign in a digit box) stands as it is.
      const QString& mask = s.Resolve(&FormatLayer::picMask, col, row);
      if (mask.isEmpty() || !FitsMask(t, mask)) return {t, &t};
      n.text = shown ? LayIntoMask(DigitsOf(t), mask) : DigitsOf(t);
      return {n.text, &n.text};
    }
    default:
      return {t, &t};
  }
}

QString Shown(const SpreadState& s, int col, int row) {
  NumberLayout n;
  return CellView(s, col, row, true, n).ToString();
}

QString Raw(const SpreadState& s, int col, int row) {
  NumberLayout n;
  return CellView(s, col, row, false, n).ToString();
}

QString HeaderShown(const SpreadState& s, Qt::Orientation o, int n) {
  const QString& t = o == Qt::Horizontal ? s.Text(n, 0) : s.Text(0, n);
  if (!t.isEmpty()) return t;
  switch (o == Qt::Horizontal ? s.options.colAutoText : s.options.rowAutoText) {
    case HeaderAutoText::Letters: return Letters(n);
    case HeaderAutoText::Numbers: return QString::number(n);
    default: return {};
  }
}

bool UserMayChange(const SpreadState& s, int col, int row) {
  const auto m = s.options.operationMode;
  if (m != OperationMode::Normal && m != OperationMode::Row) return false;
  return !s.Resolve(&FormatLayer::lock, col, row);
}

}  // namespace

class SpreadModel : public QAbstractTableModel {
 public:
  explicit SpreadModel(Spread* sp) : QAbstractTableModel(sp), sp_(sp) {}
  const SpreadState& S() const { return *sp_->s_; }

  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : S().maxRows; }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : S().maxCols; }

  QVariant data(const QModelIndex& idx, int role) const override {
    if (!idx.isValid()) return {};
    const int col = idx.column() + 1, row = idx.row() + 1;
    const SpreadState& s = S();
    if (!s.InRange(col, row)) return {};
    switch (role) {
      case Qt::DisplayRole: {
        const auto t = s.Resolve(&FormatLayer::type, col, row);
        if (t == grid::CellType::CheckBox) return s.Resolve(&FormatLayer::checkText, col, row);
        if (t == grid::CellType::Button) return {};
        return Shown(s, col, row);
      }
      case Qt::EditRole: return Raw(s, col, row);
      case Qt::CheckStateRole:
        if (s.Resolve(&FormatLayer::type, col, row) != grid::CellType::CheckBox) return {};
        return IsChecked(s.Text(col, row)) ? Qt::Checked : Qt::Unchecked;
      case Qt::BackgroundRole: return QBrush(s.Resolve(&FormatLayer::back, col, row));
      case Qt::ForegroundRole: return QBrush(s.Resolve(&FormatLayer::fore, col, row));
      case Qt::FontRole:
        if (s.Resolve(&FormatLayer::bold, col, row)) {
          QFont f = sp_->font();
          f.setBold(true);
          return f;
        }
        return {};
      case Qt::TextAlignmentRole: {
        int a = 0;
        switch (s.Resolve(&FormatLayer::hAlign, col, row)) {
          case HAlign::Right: a |= Qt::AlignRight; break;
          case HAlign::Center: a |= Qt::AlignHCenter; break;
          default: a |= Qt::AlignLeft;
        }
        switch (s.Resolve(&FormatLayer::vAlign, col, row)) {
          case VAlign::Top: a |= Qt::AlignTop; break;
          case VAlign::Bottom: a |= Qt::AlignBottom; break;
          default: a |= Qt::AlignVCenter;
        }
        return a;
      }
      default: return {};
    }
  }

  Qt::ItemFlags flags(const QModelIndex& idx) const override {
    if (!idx.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int col = idx.column() + 1, row = idx.row() + 1;
    const auto t = S().Resolve(&FormatLayer::type, col, row);
    if ((t == grid::CellType::Edit || t == grid::CellType::Number || t == grid::CellType::Pic) &&
        UserMayChange(S(), col, row))
      f |= Qt::ItemIsEditable;
    return f;
  }

  bool setData(const QModelIndex& idx, const QVariant& v, int role) override {
    if (!idx.isValid() || role != Qt::EditRole) return false;
    sp_->UserEdited(idx.column() + 1, idx.row() + 1, v.toString());
    return true;
  }

  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (role == Qt::DisplayRole) {
      const int n = section + 1;
      if (o == Qt::Horizontal ? n > S().maxCols : n > S().maxRows) return {};
      return HeaderShown(S(), o, n);
    }
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    return QAbstractTableModel::headerData(section, o, role);
  }

  // The grid drives the notifications itself.
  using QAbstractTableModel::beginInsertColumns;
  using QAbstractTableModel::beginInsertRows;
  using QAbstractTableModel::beginRemoveColumns;
  using QAbstractTableModel::beginRemoveRows;
  using QAbstractTableModel::beginResetModel;
  using QAbstractTableModel::endInsertColumns;
  using QAbstractTableModel::endInsertRows;
  using QAbstractTableModel::endRemoveColumns;
  using QAbstractTableModel::endRemoveRows;
  using QAbstractTableModel::endResetModel;

 private:
  Spread* sp_;
};

// Column header with spans: a span of the header row is drawn as one section across its columns.
class SpreadHeader : public QHeaderView {
 public:
  SpreadHeader(Spread* sp, Qt::Orientation o) : QHeaderView(o), sp_(sp) {}

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logical) const override {
    if (orientation() == Qt::Horizontal) {
      const int col = logical + 1;
      for (const auto& b : sp_->s_->spans) {
        if (b.row != 0 || col < b.col || col > b.col2) continue;
        const int x1 = sectionViewportPosition(b.col - 1);
        const int last = std::min(b.col2, sp_->s_->maxCols) - 1;
        const int x2 = sectionViewportPosition(last) + sectionSize(last);
        QHeaderView::paintSection(painter, QRect(x1, rect.y(), x2 - x1, rect.height()), b.col - 1);
        return;
      }
    }
    QHeaderView::paintSection(painter, rect, logical);
  }

 private:
  Spread* sp_;
};

class SpreadView : public QTableView {
 public:
  explicit SpreadView(Spread* sp) : QTableView(sp), sp_(sp) {}
  bool guard = false;

  // Brings the scroll ranges up to date with sizes changed since the last layout pass.
  void Sync() {
    executeDelayedItemsLayout();
    updateGeometries();
  }
  void EndEdit(QWidget* editor) {
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
  bool Editing() const { return state() == EditingState; }
  void SetCurrentQuietly(const QModelIndex& idx) {
    guard = true;
    if (selectionModel()) selectionModel()->setCurrentIndex(idx, SelectionFlags());
    guard = false;
  }
  QItemSelectionModel::SelectionFlags SelectionFlags() const {
    QItemSelectionModel::SelectionFlags f = QItemSelectionModel::ClearAndSelect;
    if (selectionBehavior() == SelectRows) f |= QItemSelectionModel::Rows;
    return f;
  }

 protected:
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override {
    if (!guard && previous.isValid() && current.isValid() && current != previous && sp_->Fire()) {
      bool cancel = false;
      emit sp_->LeaveCell(previous.column() + 1, previous.row() + 1, current.column() + 1, current.row() + 1, cancel);
      if (cancel) {
        cancelled_ = true;
        SetCurrentQuietly(previous);
        return;
      }
    }
    if (current.isValid()) {
      sp_->col_ = current.column() + 1;
      sp_->row_ = current.row() + 1;
    }
    QTableView::currentChanged(current, previous);
    if (current.isValid() && sp_->s_->options.editPermanent) sp_->KeepEditorOpen();
  }
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override {
    QTableView::closeEditor(editor, hint);
    if (sp_->s_->options.editPermanent) sp_->KeepEditorOpen();
  }
  void focusInEvent(QFocusEvent* e) override {
    QTableView::focusInEvent(e);
    if (sp_->s_->options.editPermanent) sp_->KeepEditorOpen();
  }
  void mousePressEvent(QMouseEvent* e) override {
    cancelled_ = false;
    QTableView::mousePressEvent(e);
    RestoreAfterCancel();
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (cancelled_ && (e->buttons() & Qt::LeftButton)) return;  // no drag-selection away from a refused move
    QTableView::mouseMoveEvent(e);
  }
  void keyPressEvent(QKeyEvent* e) override {
    cancelled_ = false;
    QTableView::keyPressEvent(e);
    RestoreAfterCancel();
  }
  void scrollContentsBy(int dx, int dy) override {
    QTableView::scrollContentsBy(dx, dy);
    sp_->CheckTopLeft();
  }

 private:
  void RestoreAfterCancel() {
    if (!cancelled_ || !selectionModel()) return;
    guard = true;
    selectionModel()->select(currentIndex(), SelectionFlags());
    guard = false;
  }
  Spread* sp_;
  bool cancelled_ = false;
};

class SpreadDelegate : public QStyledItemDelegate {
 public:
  explicit SpreadDelegate(Spread* sp) : QStyledItemDelegate(sp), sp_(sp) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& idx) const override {
    auto* e = new QLineEdit(parent);
    e->setFrame(false);
    const int col = idx.column() + 1, row = idx.row() + 1;
    const SpreadState& s = *sp_->s_;
    if (s.Resolve(&FormatLayer::type, col, row) == grid::CellType::Pic) {
      const int places = MaskDigits(s.Resolve(&FormatLayer::picMask, col, row));
      e->setValidator(new QRegularExpressionValidator(
          QRegularExpression(places > 0 ? QStringLiteral("\\d{0,%1}").arg(places) : QStringLiteral("\\d*")), e));
    } else if (const int most = s.Resolve(&FormatLayer::maxLength, col, row); most > 0) {
      e->setMaxLength(most);
    }
    QObject::connect(e, &QLineEdit::textEdited, sp_, [sp = sp_, col, row] {
      if (sp->Fire()) emit sp->EditChange(col, row);
    });
    e->installEventFilter(sp_);
    sp_->editor_ = e;
    sp_->editCell_ = QPoint(col, row);
    return e;
  }

  void initStyleOption(QStyleOptionViewItem* opt, const QModelIndex& idx) const override {
    QStyledItemDelegate::initStyleOption(opt, idx);
    const int col = idx.column() + 1, row = idx.row() + 1;
    const SpreadState& s = *sp_->s_;
    if (s.InRange(col, row) && s.Resolve(&FormatLayer::multiLine, col, row))
      opt->features |= QStyleOptionViewItem::WrapText;
  }

  void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& idx) const override {
    const int col = idx.column() + 1, row = idx.row() + 1;
    const SpreadState& s = *sp_->s_;
    if (s.InRange(col, row) && s.Resolve(&FormatLayer::type, col, row) == grid::CellType::Button) {
      QStyleOptionButton b;
      b.rect = opt.rect.adjusted(1, 1, -1, -1);
      b.state = QStyle::State_Enabled | QStyle::State_Raised;
      b.text = s.Resolve(&FormatLayer::buttonText, col, row);
      if (b.text.isEmpty()) b.text = s.Text(col, row);
      b.fontMetrics = opt.fontMetrics;
      const QWidget* w = opt.widget;
      QStyle* st = w ? w->style() : QApplication::style();
      p->fillRect(opt.rect, s.Resolve(&FormatLayer::back, col, row));
      st->drawControl(QStyle::CE_PushButton, &b, p, w);
      return;
    }
    if (s.options.activeCellHighlightStyle == 0) {
      // No highlight: the cell keeps its own colours when it is the active one (totals rows).
      QStyleOptionViewItem o(opt);
      o.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
      QStyledItemDelegate::paint(p, o, idx);
      return;
    }
    QStyledItemDelegate::paint(p, opt, idx);
  }

  // The editor's keys go to the grid's KeyDown first, Escape and Tab included, then to the delegate.
  bool eventFilter(QObject* obj, QEvent* ev) override {
    if (ev->type() == QEvent::KeyPress && obj == sp_->editor_.data() && sp_->ReportKey(static_cast<QKeyEvent*>(ev), true))
      return true;
    return QStyledItemDelegate::eventFilter(obj, ev);
  }

  bool editorEvent(QEvent* ev, QAbstractItemModel* m, const QStyleOptionViewItem& opt, const QModelIndex& idx) override {
    const int col = idx.column() + 1, row = idx.row() + 1;
    const SpreadState& s = *sp_->s_;
    if (!s.InRange(col, row)) return false;
    const auto type = s.Resolve(&FormatLayer::type, col, row);
    if (type != grid::CellType::CheckBox && type != grid::CellType::Button) return QStyledItemDelegate::editorEvent(ev, m, opt, idx);
    if (ev->type() == QEvent::MouseButtonRelease) {
      auto* me = static_cast<QMouseEvent*>(ev);
      if (me->button() != Qt::LeftButton || !opt.rect.contains(me->position().toPoint())) return false;
      if (type == grid::CellType::CheckBox) sp_->UserToggled(col, row);
      else sp_->UserPressedButton(col, row);
      return true;
    }
    if (ev->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(ev)->key() == Qt::Key_Space) {
      if (type == grid::CellType::CheckBox) sp_->UserToggled(col, row);
      else sp_->UserPressedButton(col, row);
      return true;
    }
    return false;
  }

 private:
  Spread* sp_;
};

}  // namespace detail

// ---------------------------------------------------------------------------------------------------
SpreadSnapshot::SpreadSnapshot() = default;
SpreadSnapshot::SpreadSnapshot(const SpreadSnapshot& o)
    : state_(o.state_ ? std::make_unique<SpreadState>(*o.state_) : nullptr) {}
SpreadSnapshot& SpreadSnapshot::operator=(const SpreadSnapshot& o) {
  if (this != &o) state_ = o.state_ ? std::make_unique<SpreadState>(*o.state_) : nullptr;
  return *this;
}
SpreadSnapshot::~SpreadSnapshot() = default;

// ---------------------------------------------------------------------------------------------------
Spread::Spread(QWidget* parent) : QWidget(parent), s_(std::make_unique<SpreadState>()) {
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  view_ = new detail::SpreadView(this);
  view_->setHorizontalHeader(new detail::SpreadHeader(this, Qt::Horizontal));
  model_ = new detail::SpreadModel(this);
  view_->setModel(model_);
  view_->setItemDelegate(new detail::SpreadDelegate(this));
  lay->addWidget(view_);
  setFocusProxy(view_);

  view_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  view_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  view_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed);
  view_->setWordWrap(false);
  auto* hh = view_->horizontalHeader();
  auto* vh = view_->verticalHeader();
  for (QHeaderView* h : {hh, vh}) {
    h->setSectionsClickable(false);
    h->setHighlightSections(false);
    h->setMinimumSectionSize(0);
    h->viewport()->installEventFilter(this);
  }
  vh->setSectionResizeMode(QHeaderView::Fixed);
  hh->setDefaultAlignment(Qt::AlignCenter);
  view_->viewport()->installEventFilter(this);
  view_->viewport()->setMouseTracking(true);  // MouseMove without a button held, as the screens expect
  hh->viewport()->setMouseTracking(true);
  vh->viewport()->setMouseTracking(true);
  view_->installEventFilter(this);
  if (auto* corner = view_->findChild<QAbstractButton*>()) corner->installEventFilter(this);
  connect(hh, &QHeaderView::sectionResized, this, &Spread::OnSectionResized);
  connect(hh, &QHeaderView::sectionMoved, this, &Spread::OnSectionMoved);

  ApplyLook();
  ApplyGeometry();
}

Spread::~Spread() {
  // The view and the model read the grid's data while they go: they go first.
  delete view_;
  view_ = nullptr;
  delete model_;
  model_ = nullptr;
}

QTableView* Spread::view() const { return view_; }

// --- size and cells --------------------------------------------------------------------------------
int Spread::MaxRows() const { return s_->maxRows; }
int Spread::MaxCols() const { return s_->maxCols; }

void Spread::SetMaxRows(int n) {
  n = std::max(0, n);
  const int old = s_->maxRows;
  if (n == old) return;
  view_->guard = true;  // the view moving its current cell off removed rows is no user's move
  if (n > old) {
    model_->beginInsertRows({}, old, n - 1);
    s_->Resize(n, s_->maxCols);
    model_->endInsertRows();
  } else {
    model_->beginRemoveRows({}, n, old - 1);
    s_->Resize(n, s_->maxCols);
    model_->endRemoveRows();
    ApplySpans();
  }
  view_->guard = false;
}

void Spread::SetMaxCols(int n) {
  n = std::max(0, n);
  const int old = s_->maxCols;
  if (n == old) return;
  view_->guard = true;
  if (n > old) {
    model_->beginInsertColumns({}, old, n - 1);
    s_->Resize(s_->maxRows, n);
    model_->endInsertColumns();
  } else {
    model_->beginRemoveColumns({}, n, old - 1);
    s_->Resize(s_->maxRows, n);
    model_->endRemoveColumns();
    ApplySpans();
  }
  view_->guard = false;
  ApplyGeometry();
}

void Spread::SetText(int col, int row, const QString& text) {
  if (!s_->InRange(col, row)) return;
  if (text.isEmpty() && !s_->Find(col, row)) return;  // an unwritten cell is empty already
  s_->Touch(col, row).text = text;
  if (row == 0 || col == 0) {
    HeadersChanged();
    return;
  }
  CellsChanged(col, row, col, row);
  CellValueChanged(col, row);
}

QString Spread::GetText(int col, int row) const { return s_->InRange(col, row) ? detail::Shown(*s_, col, row) : QString(); }
QString Spread::Value(int col, int row) const { return s_->InRange(col, row) ? detail::Raw(*s_, col, row) : QString(); }
QString Spread::EditingText(int col, int row) const {
  if (auto* e = qobject_cast<QLineEdit*>(editor_.data()); e && view_->Editing() && editCell_ == QPoint(col, row))
    return e->text();
  return GetText(col, row);
}
QString Spread::CellTag(int col, int row) const {
  const detail::CellData* c = s_->InRange(col, row) ? s_->Find(col, row) : nullptr;
  const QString tag = c ? c->tag() : QString();
  // Screens bind tags into statements: an empty tag must stay '' there, never NULL.
  return tag.isNull() ? QStringLiteral("") : tag;
}
void Spread::SetCellTag(int col, int row, const QString& tag) {
  if (!s_->InRange(col, row) || (tag.isEmpty() && !s_->Find(col, row))) return;
  s_->Touch(col, row).SetTag(tag);
}
CellFormat Spread::Format(int col, int row) const { return s_->Format(col, row); }

void Spread::CellsChanged(int c1, int r1, int c2, int r2) {
  if (!redraw_) {
    dirty_ = true;
    return;
  }
  c1 = std::max(c1, 1), r1 = std::max(r1, 1);
  c2 = std::min(c2, s_->maxCols), r2 = std::min(r2, s_->maxRows);
  if (c1 > c2 || r1 > r2) return;
  const QRect r(QPoint(c1, r1), QPoint(c2, r2));
  if (editor_ && r.contains(editCell_)) {
    // The cell being edited takes its new value into the editor at once, as a single change.
    EmitCells(QRect(editCell_, editCell_));
    if (r.width() == 1 && r.height() == 1) return;
  }
  pendingCells_ = pendingCells_.isValid() ? pendingCells_.united(r) : r;
  QueueFlush();
}

void Spread::HeadersChanged() {
  if (!redraw_) {
    dirty_ = true;
    return;
  }
  pendingHeaders_ = true;
  QueueFlush();
}

void Spread::EmitCells(const QRect& cells) {
  if (!cells.isValid()) return;
  emit model_->dataChanged(model_->index(cells.top() - 1, cells.left() - 1),
                           model_->index(cells.bottom() - 1, cells.right() - 1));
}

void Spread::QueueFlush() {
  if (flushQueued_) return;
  flushQueued_ = true;
  QMetaObject::invokeMethod(this, &Spread::FlushChanges, Qt::QueuedConnection);
}

void Spread::FlushChanges() {
  flushQueued_ = false;
  if (!model_) return;
  // Rows or columns may have gone since the change was noted.
  const QRect cells = pendingCells_ & QRect(1, 1, s_->maxCols, s_->maxRows);
  pendingCells_ = QRect();
  if (cells.isValid() && editor_ && cells.contains(editCell_)) {
    // A range reloads every editor in it: go round the cell being edited, so that what the user
    // typed stays.
    const int ec = editCell_.x(), er = editCell_.y();
    EmitCells(QRect(QPoint(cells.left(), cells.top()), QPoint(cells.right(), er - 1)));
    EmitCells(QRect(QPoint(cells.left(), er + 1), QPoint(cells.right(), cells.bottom())));
    EmitCells(QRect(QPoint(cells.left(), er), QPoint(ec - 1, er)));
    EmitCells(QRect(QPoint(ec + 1, er), QPoint(cells.right(), er)));
  } else {
    EmitCells(cells);
  }
  if (pendingHeaders_) {
    pendingHeaders_ = false;
    if (s_->maxCols > 0) emit model_->headerDataChanged(Qt::Horizontal, 0, s_->maxCols - 1);
    if (s_->maxRows > 0) emit model_->headerDataChanged(Qt::Vertical, 0, s_->maxRows - 1);
  }
}

void Spread::AllDataChanged() {
  CellsChanged(1, 1, s_->maxCols, s_->maxRows);
  HeadersChanged();
}

// --- formatting ------------------------------------------------------------------------------------
template <class T, class M>
void Spread::ApplyFormat(int c1, int r1, int c2, int r2, M member, const T& value) {
  const bool allCols = c1 == -1 || c2 == -1;
  const bool allRows = r1 == -1 || r2 == -1;
  if (c1 > c2) std::swap(c1, c2);
  if (r1 > r2) std::swap(r1, r2);
  c1 = std::max(c1, 0), r1 = std::max(r1, 0);
  c2 = std::min(c2, s_->maxCols), r2 = std::min(r2, s_->maxRows);
  if (!allRows && !allCols && c1 >= 1 && c2 > c1 && r1 >= 1) {
    // A run of cells in each row (a row's colour): one record a row, not one a cell; a colour given to
    // row after row shares its record.
    if constexpr (std::is_same_v<T, QColor>) {
      if (r1 == r2) {
        const int id = member == &FormatLayer::back ? 0 : 1;
        const quint64 seq = s_->RunColourSeq(id, value, c1, c2, s_->CoverSeq(member, r1, c1, c2));
        s_->SetRunAttr(r1, c1, c2, member, Attr<T>{value, seq});
        CellsChanged(c1, r1, c2, r2);
        return;
      }
    }
    const Attr<T> a{value, ++s_->seq};
    for (int r = r1; r <= r2; ++r) s_->SetRunAttr(r, c1, c2, member, a);
    CellsChanged(c1, r1, c2, r2);
    return;
  }
  const Attr<T> a{value, ++s_->seq};
  if (allRows && allCols) {
    s_->sheet.*member = a;
  } else if (allRows) {
    for (int c = c1; c <= c2; ++c) s_->cols[c].fmt.*member = a;
  } else if (allCols) {
    for (int r = r1; r <= r2; ++r) s_->rows[r].Fmt().*member = a;
  } else {
    for (int r = r1; r <= r2; ++r)
      for (int c = c1; c <= c2; ++c) s_->Touch(c, r).Fmt().*member = a;
  }
  if (allRows || allCols) AllDataChanged();
  else CellsChanged(c1, r1, c2, r2);
}

template <class T, class M>
void Spread::ApplyStateful(M member, const T& value) {
  if (blockMode_) ApplyFormat<T>(col_, row_, col2_, row2_, member, value);
  else ApplyFormat<T>(col_, row_, col_, row_, member, value);
}

void Spread::SetBackColor(const QColor& c) { ApplyStateful<QColor>(&FormatLayer::back, c); }
void Spread::SetForeColor(const QColor& c) { ApplyStateful<QColor>(&FormatLayer::fore, c); }
void Spread::SetFontBold(bool b) { ApplyStateful<bool>(&FormatLayer::bold, b); }
void Spread::SetLock(bool b) { ApplyStateful<bool>(&FormatLayer::lock, b); }
void Spread::SetCellType(grid::CellType t) { ApplyStateful<grid::CellType>(&FormatLayer::type, t); }
void Spread::SetTypeCheckText(const QString& s) { ApplyStateful<QString>(&FormatLayer::checkText, s); }
void Spread::SetTypeButtonText(const QString& s) { ApplyStateful<QString>(&FormatLayer::buttonText, s); }
void Spread::SetTypeNumberDecimals(int n) { ApplyStateful<int>(&FormatLayer::decimals, std::clamp(n, 0, 10)); }
void Spread::SetTypeNumberSeparator(bool b) { ApplyStateful<bool>(&FormatLayer::separator, b); }
void Spread::SetTypeHAlign(HAlign a) { ApplyStateful<HAlign>(&FormatLayer::hAlign, a); }
void Spread::SetTypeVAlign(VAlign a) { ApplyStateful<VAlign>(&FormatLayer::vAlign, a); }

#define GRID_BLOCK_SETTER(Name, T, member, expr)                              \
  BlockRef& BlockRef::Name(T v) {                                             \
    s_->ApplyFormat<std::decay_t<T>>(c1_, r1_, c2_, r2_, &FormatLayer::member, expr); \
    return *this;                                                             \
  }
GRID_BLOCK_SETTER(BackColor, const QColor&, back, v)
GRID_BLOCK_SETTER(ForeColor, const QColor&, fore, v)
GRID_BLOCK_SETTER(FontBold, bool, bold, v)
GRID_BLOCK_SETTER(Lock, bool, lock, v)
GRID_BLOCK_SETTER(CellType, grid::CellType, type, v)
GRID_BLOCK_SETTER(TypeCheckText, const QString&, checkText, v)
GRID_BLOCK_SETTER(TypeButtonText, const QString&, buttonText, v)
GRID_BLOCK_SETTER(TypeNumberDecimals, int, decimals, std::clamp(v, 0, 10))
GRID_BLOCK_SETTER(TypeNumberSeparator, bool, separator, v)
GRID_BLOCK_SETTER(TypeHAlign, HAlign, hAlign, v)
GRID_BLOCK_SETTER(TypeVAlign, VAlign, vAlign, v)
GRID_BLOCK_SETTER(TypePicMask, const QString&, picMask, v)
GRID_BLOCK_SETTER(TypeMaxLength, int, maxLength, std::max(v, 0))
GRID_BLOCK_SETTER(TypeEditMultiLine, bool, multiLine, v)
#undef GRID_BLOCK_SETTER

// --- active cell, scrolling, selection ---------------------------------------------------------------
int Spread::ActiveCol() const {
  const QModelIndex i = view_->currentIndex();
  return i.isValid() ? i.column() + 1 : 0;
}
int Spread::ActiveRow() const {
  const QModelIndex i = view_->currentIndex();
  return i.isValid() ? i.row() + 1 : 0;
}
void Spread::SetActiveCell(int col, int row) {
  col_ = col;
  row_ = row;
  if (col >= 1 && row >= 1 && col <= s_->maxCols && row <= s_->maxRows) {
    const QModelIndex i = model_->index(row - 1, col - 1);
    view_->SetCurrentQuietly(i);
    view_->scrollTo(i);
  }
}

int Spread::LeftCol() const {
  const int c = view_->columnAt(0);
  return c < 0 ? (s_->maxCols > 0 ? 1 : 0) : c + 1;
}
int Spread::TopRow() const {
  const int r = view_->rowAt(0);
  return r < 0 ? (s_->maxRows > 0 ? 1 : 0) : r + 1;
}
void Spread::SetLeftCol(int col) {
  if (col < 1 || col > s_->maxCols) return;
  view_->Sync();
  view_->horizontalScrollBar()->setValue(view_->horizontalHeader()->sectionPosition(col - 1));
}
void Spread::SetTopRow(int row) {
  if (row < 1 || row > s_->maxRows) return;
  view_->Sync();
  view_->verticalScrollBar()->setValue(view_->verticalHeader()->sectionPosition(row - 1));
}

void Spread::CheckTopLeft() {
  const int l = LeftCol(), t = TopRow();
  if (l == lastLeft_ && t == lastTop_) return;
  const int ol = lastLeft_, ot = lastTop_;
  lastLeft_ = l;
  lastTop_ = t;
  if (Fire()) emit TopLeftChange(ol, ot, l, t);
}

std::vector<CellBlock> Spread::SelectionBlocks() const {
  std::vector<CellBlock> out;
  if (!view_->selectionModel()) return out;
  for (const QItemSelectionRange& r : view_->selectionModel()->selection())
    out.push_back({r.left() + 1, r.top() + 1, r.right() + 1, r.bottom() + 1});
  // Each block stays as the user made it: rows picked one by one are blocks of their own even where they
  // touch (the labels print one per block).
  std::sort(out.begin(), out.end(), [](const CellBlock& a, const CellBlock& b) {
    return a.row != b.row ? a.row < b.row : a.col < b.col;
  });
  return out;
}

std::vector<int> Spread::SelectedRows() const {
  std::set<int> rows;
  for (const CellBlock& b : SelectionBlocks())
    for (int r = std::max(1, b.row); r <= std::min(b.row2, s_->maxRows); ++r) rows.insert(r);
  return {rows.begin(), rows.end()};
}

void Spread::ClearSelection() { view_->clearSelection(); }

// --- widths and heights ----------------------------------------------------------------------------
int Spread::ColWidth(int col) const {
  if (col == 0) return s_->options.rowHeaderWidth;
  if (col < 0 || col > s_->maxCols) return s_->options.defaultColWidth;
  const int w = s_->cols[col].width;
  return w < 0 ? s_->options.defaultColWidth : w;
}

void Spread::SetColWidth(int col, int twips) {
  twips = std::max(0, twips);
  if (col == 0) s_->options.rowHeaderWidth = twips;
  else if (col == -1) {
    s_->options.defaultColWidth = twips;
    for (int c = 1; c <= s_->maxCols; ++c) s_->cols[c].width = -1;
  } else if (col >= 1 && col <= s_->maxCols) s_->cols[col].width = twips;
  else return;
  ApplyGeometry();
}

void Spread::SetColWidthUnits(int col, double units) { SetColWidth(col, int(std::lround(units * kTwipsPerWidthUnit))); }

int Spread::RowHeight(int row) const {
  if (row == 0) return s_->options.headerRowHeight;
  if (row < 0 || row > s_->maxRows) return s_->options.defaultRowHeight;
  const int h = s_->rows[row].height();
  return h < 0 ? s_->options.defaultRowHeight : h;
}

void Spread::SetRowHeight(int row, int twips) {
  twips = std::max(0, twips);
  if (row == 0) {
    s_->options.headerRowHeight = twips;
    ApplyGeometry();
    return;
  }
  if (row == -1) {
    s_->options.defaultRowHeight = twips;
    if (rowsShaped_)
      for (int r = 1; r <= s_->maxRows; ++r)
        if (s_->rows[r].extra) s_->rows[r].extra->height = -1;
    ApplyRowHeights();
  } else if (row >= 1 && row <= s_->maxRows) {
    s_->rows[row].Extra().height = twips;
    rowsShaped_ = true;
    ApplyRowHeight(row);
  }
}

void Spread::SetRowHeightUnits(int row, double units) { SetRowHeight(row, int(std::lround(units * kTwipsPerHeightUnit))); }

bool Spread::ColHidden(int col) const { return col >= 1 && col <= s_->maxCols && s_->cols[col].hidden; }
void Spread::SetColHidden(int col, bool hidden) {
  if (col < 1 || col > s_->maxCols) return;
  s_->cols[col].hidden = hidden;
  ApplyGeometry();
}
bool Spread::RowHidden(int row) const { return row >= 1 && row <= s_->maxRows && s_->rows[row].hidden(); }
void Spread::SetRowHidden(int row, bool hidden) {
  if (row < 1 || row > s_->maxRows) return;
  if (!hidden && !s_->rows[row].extra) return;
  s_->rows[row].Extra().hidden = hidden;
  if (hidden) rowsShaped_ = true;
  ApplyRowHeight(row);
}

void Spread::ApplyGeometry() {
  programmatic_ = true;
  auto* hh = view_->horizontalHeader();
  auto* vh = view_->verticalHeader();
  for (int c = 1; c <= s_->maxCols; ++c) {
    const int w = ColWidth(c);
    hh->resizeSection(c - 1, Px(w));
    view_->setColumnHidden(c - 1, s_->cols[c].hidden || w == 0);
  }
  vh->setFixedWidth(Px(s_->options.rowHeaderWidth));
  hh->setFixedHeight(Px(s_->options.headerRowHeight));
  programmatic_ = false;
  if (Px(s_->options.defaultRowHeight) != appliedRowPx_) ApplyRowHeights();
}

// The view holds a size for every row; only the rows that differ from the default are visited: those
// the view shows apart (shapedRows_) and those the data says differ, looked for only while some may.
void Spread::ApplyRowHeights() {
  auto* vh = view_->verticalHeader();
  const int def = Px(s_->options.defaultRowHeight);
  if (def != appliedRowPx_) {
    vh->setDefaultSectionSize(def);  // every section the default (the view walks them all)
    appliedRowPx_ = def;
    for (auto it = shapedRows_.begin(); it != shapedRows_.end();)
      it = view_->isRowHidden(*it - 1) ? std::next(it) : shapedRows_.erase(it);
  }
  std::set<int> before;
  before.swap(shapedRows_);
  if (rowsShaped_) {
    bool any = false;
    for (int r = 1; r <= s_->maxRows; ++r) {
      const RowData& row = s_->rows[r];
      if (row.height() < 0 && !row.hidden()) continue;
      any = true;
      ApplyRowHeight(r);
      before.erase(r);
    }
    rowsShaped_ = any;
  }
  for (int r : before)
    if (r <= s_->maxRows) ApplyRowHeight(r);
}

void Spread::ApplyRowHeight(int r) {
  auto* vh = view_->verticalHeader();
  const RowData& row = s_->rows[r];
  const int def = Px(s_->options.defaultRowHeight);
  const int h = row.height() < 0 ? def : Px(row.height());
  const bool hidden = row.hidden();
  if (vh->sectionSize(r - 1) != h && !hidden) vh->resizeSection(r - 1, h);
  if (view_->isRowHidden(r - 1) != hidden) view_->setRowHidden(r - 1, hidden);
  if (h != def || hidden) {
    shapedRows_.insert(r);
  } else {
    shapedRows_.erase(r);
  }
}

// --- spans -----------------------------------------------------------------------------------------
void Spread::AddCellSpan(int col, int row, int numCols, int numRows) {
  if (!s_->InRange(col, row) || numCols < 1 || numRows < 1) return;
  RemoveCellSpan(col, row);
  s_->spans.push_back({col, row, std::min(col + numCols - 1, s_->maxCols), std::min(row + numRows - 1, s_->maxRows)});
  ApplySpans();
}

void Spread::RemoveCellSpan(int col, int row) {
  std::erase_if(s_->spans, [&](const CellBlock& b) { return b.col == col && b.row == row; });
  ApplySpans();
}

std::vector<CellBlock> Spread::Spans() const { return s_->spans; }

void Spread::ApplySpans() {
  view_->clearSpans();
  for (const auto& b : s_->spans) {
    if (b.row >= 1 && b.col >= 1 && (b.col2 > b.col || b.row2 > b.row))
      view_->setSpan(b.row - 1, b.col - 1, b.row2 - b.row + 1, b.col2 - b.col + 1);
  }
  view_->horizontalHeader()->viewport()->update();
}

// --- rows and columns ------------------------------------------------------------------------------
void Spread::InsertRows(int row, int count) {
  if (row < 1 || row > s_->maxRows || count < 1) return;
  count = std::min(count, s_->maxRows - row + 1);
  auto& rows = s_->rows;
  RowData blank;
  rows.erase(rows.end() - count, rows.end());
  rows.insert(rows.begin() + row, size_t(count), blank);
  for (auto& b : s_->spans)
    if (b.row >= row) b.row += count, b.row2 += count;
  std::erase_if(s_->spans, [&](const CellBlock& b) { return b.row > s_->maxRows; });
  for (auto& b : s_->spans) b.row2 = std::min(b.row2, s_->maxRows);
  AllDataChanged();
  ApplyRowHeights();
  ApplySpans();
}

void Spread::DeleteRows(int row, int count) {
  if (row < 1 || row > s_->maxRows || count < 1) return;
  count = std::min(count, s_->maxRows - row + 1);
  auto& rows = s_->rows;
  RowData blank;
  rows.erase(rows.begin() + row, rows.begin() + row + count);
  rows.insert(rows.end(), size_t(count), blank);
  std::erase_if(s_->spans, [&](const CellBlock& b) { return b.row >= row && b.row < row + count; });
  for (auto& b : s_->spans)
    if (b.row >= row + count) b.row -= count, b.row2 -= count;
  AllDataChanged();
  ApplyRowHeights();
  ApplySpans();
}

void Spread::AddRows(int row, int count) {
  if (count < 1 || row < 1) return;
  SetMaxRows(s_->maxRows + count);
  InsertRows(row, count);
}

void Spread::RemoveRows(int row, int count) {
  if (row < 1 || row > s_->maxRows || count < 1) return;
  count = std::min(count, s_->maxRows - row + 1);
  DeleteRows(row, count);
  SetMaxRows(s_->maxRows - count);
}

void Spread::ShiftCols(int col, int count, bool insert) {
  s_->SpreadRuns();
  const size_t n = size_t(s_->maxCols) + 1;
  auto shift = [&](auto& vec) {
    using V = typename std::decay_t<decltype(vec)>::value_type;
    if (insert) {
      vec.erase(vec.end() - count, vec.end());
      vec.insert(vec.begin() + col, size_t(count), V{});
    } else {
      vec.erase(vec.begin() + col, vec.begin() + col + count);
      vec.resize(n);
    }
  };
  for (auto& r : s_->rows)
    if (!r.cells.empty()) {
      std::vector<CellData> cells = r.cells.Take();
      shift(cells);
      r.cells.Give(std::move(cells));
    }
  shift(s_->cols);
  std::erase_if(s_->spans, [&](const CellBlock& b) { return b.col2 >= col; });
  ApplyGeometry();
  AllDataChanged();
  ApplySpans();
}

void Spread::InsertCols(int col, int count) {
  if (col < 1 || col > s_->maxCols || count < 1) return;
  ShiftCols(col, std::min(count, s_->maxCols - col + 1), true);
}

void Spread::DeleteCols(int col, int count) {
  if (col < 1 || col > s_->maxCols || count < 1) return;
  ShiftCols(col, std::min(count, s_->maxCols - col + 1), false);
}

void Spread::MoveCol(int from, int to) {
  if (from < 1 || to < 1 || from > s_->maxCols || to > s_->maxCols || from == to) return;
  s_->SpreadRuns();
  auto move = [&](auto& vec) {
    auto x = std::move(vec[from]);
    vec.erase(vec.begin() + from);
    vec.insert(vec.begin() + to, std::move(x));
  };
  for (auto& r : s_->rows)
    if (!r.cells.empty()) {
      std::vector<CellData> cells = r.cells.Take();
      move(cells);
      r.cells.Give(std::move(cells));
    }
  move(s_->cols);
  ApplyGeometry();
  AllDataChanged();
}

namespace {

// A cell as the sort sees it, read once: empty, its number, or its text trimmed and case-folded.
struct SortValue {
  bool empty = true, number = false;
  double value = 0;
  QString text;
};

SortValue SortValueOf(const QString& cell) {
  SortValue v;
  const QString t = cell.trimmed();
  v.empty = t.isEmpty();
  if (v.empty) return v;
  v.number = ParseNumber(t, &v.value);
  if (!v.number) v.text = t.toCaseFolded();
  return v;
}

int CompareSortValues(const SortValue& a, const SortValue& b) {
  if (a.empty || b.empty) return a.empty == b.empty ? 0 : (a.empty ? -1 : 1);
  if (a.number && b.number) return a.value < b.value ? -1 : (a.value > b.value ? 1 : 0);
  if (a.number != b.number) return a.number ? -1 : 1;
  return QString::compare(a.text, b.text);
}

}  // namespace

int CompareCellTexts(const QString& a, const QString& b) { return CompareSortValues(SortValueOf(a), SortValueOf(b)); }

void Spread::SortRows(const std::vector<SortKey>& keys, int row, int row2) {
  if (row2 < 0 || row2 > s_->maxRows) row2 = s_->maxRows;
  row = std::max(row, 1);
  if (row >= row2 || keys.empty()) return;
  const int n = row2 - row + 1;
  std::vector<std::vector<SortValue>> keyOf(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    for (const SortKey& k : keys)
      keyOf[i].push_back(SortValueOf((k.col >= 0 && k.col <= s_->maxCols) ? s_->Text(k.col, row + i) : QString()));
  const auto& compare = CompareSortValues;
  std::vector<int> order(static_cast<size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    for (size_t k = 0; k < keys.size(); ++k) {
      const int c = compare(keyOf[a][k], keyOf[b][k]);
      if (c != 0) return keys[k].ascending ? c < 0 : c > 0;
    }
    return false;
  });
  std::vector<RowData> sorted;
  sorted.reserve(order.size());
  for (int i : order) sorted.push_back(std::move(s_->rows[row + i]));
  std::move(sorted.begin(), sorted.end(), s_->rows.begin() + row);
  AllDataChanged();
  ApplyRowHeights();
}

// --- look and behaviour ----------------------------------------------------------------------------
OperationMode Spread::OperationMode() const { return s_->options.operationMode; }
void Spread::SetOperationMode(grid::OperationMode m) {
  s_->options.operationMode = m;
  ApplyLook();
}
bool Spread::ColHeadersShow() const { return s_->options.colHeadersShow; }
void Spread::SetColHeadersShow(bool show) {
  s_->options.colHeadersShow = show;
  ApplyLook();
}
bool Spread::RowHeadersShow() const { return s_->options.rowHeadersShow; }
void Spread::SetRowHeadersShow(bool show) {
  s_->options.rowHeadersShow = show;
  ApplyLook();
}
HeaderAutoText Spread::ColHeadersAutoText() const { return s_->options.colAutoText; }
void Spread::SetColHeadersAutoText(HeaderAutoText t) {
  s_->options.colAutoText = t;
  HeadersChanged();
}
HeaderAutoText Spread::RowHeadersAutoText() const { return s_->options.rowAutoText; }
void Spread::SetRowHeadersAutoText(HeaderAutoText t) {
  s_->options.rowAutoText = t;
  HeadersChanged();
}
ScrollBars Spread::ScrollBars() const { return s_->options.scrollBars; }
void Spread::SetScrollBars(grid::ScrollBars s) {
  s_->options.scrollBars = s;
  ApplyLook();
}
bool Spread::UserColResize() const { return s_->options.userColResize; }
void Spread::SetUserColResize(bool on) {
  s_->options.userColResize = on;
  ApplyLook();
}
bool Spread::UserColMove() const { return s_->options.userColMove; }
void Spread::SetUserColMove(bool on) {
  s_->options.userColMove = on;
  ApplyLook();
}
int Spread::ActiveCellHighlightStyle() const { return s_->options.activeCellHighlightStyle; }
void Spread::SetActiveCellHighlightStyle(int v) { s_->options.activeCellHighlightStyle = v; }
int Spread::BackColorStyle() const { return s_->options.backColorStyle; }
void Spread::SetBackColorStyle(int v) { s_->options.backColorStyle = v; }

void Spread::SetReDraw(bool on) {
  if (redraw_ == on) return;
  redraw_ = on;
  view_->setUpdatesEnabled(on);
  if (on && dirty_) {
    dirty_ = false;
    AllDataChanged();
  }
}

void Spread::SetEventEnabled(bool on) { eventsOn_ = on; }

EnterAction Spread::EditEnterAction() const { return s_->options.enterAction; }
void Spread::SetEditEnterAction(grid::EnterAction a) { s_->options.enterAction = a; }
bool Spread::EditModePermanent() const { return s_->options.editPermanent; }
void Spread::SetEditModePermanent(bool on) {
  s_->options.editPermanent = on;
  if (on) KeepEditorOpen();
}

void Spread::KeepEditorOpen() {
  // Once the event that moved the cell or closed the editor is through, the active cell opens again
  // for typing, as long as the grid has the focus and the cell may be typed in.
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (!view_ || !s_->options.editPermanent || view_->Editing() || !isEnabled() || !isVisible()) return;
        QWidget* f = QApplication::focusWidget();
        if (!f || (f != view_ && !view_->isAncestorOf(f))) return;
        const QModelIndex i = view_->currentIndex();
        if (i.isValid() && (model_->flags(i) & Qt::ItemIsEditable)) view_->edit(i);
      },
      Qt::QueuedConnection);
}

bool Spread::EnterNext() {
  const QModelIndex cur = view_->currentIndex();
  if (!cur.isValid()) return false;
  if (view_->Editing() && editor_) view_->EndEdit(editor_);
  auto spanOf = [this](int c, int r) -> const CellBlock* {
    for (const CellBlock& b : s_->spans)
      if (c >= b.col && c <= b.col2 && r >= b.row && r <= b.row2) return &b;
    return nullptr;
  };
  int col = cur.column() + 1, row = cur.row() + 1;
  for (int steps = 0; steps < s_->maxCols * std::max(1, s_->maxRows); ++steps) {
    const CellBlock* here = spanOf(col, row);
    col = (here ? here->col2 : col) + 1;
    if (col > s_->maxCols) {
      col = 1;
      if (++row > s_->maxRows) return false;
    }
    const CellBlock* there = spanOf(col, row);
    if (there && (there->col != col || there->row != row)) continue;  // inside a merged field
    if (ColHidden(col) || RowHidden(row)) continue;
    const QModelIndex next = model_->index(row - 1, col - 1);
    if (!(model_->flags(next) & Qt::ItemIsEditable)) continue;
    view_->setCurrentIndex(next);  // the user's move: LeaveCell may refuse it
    return true;
  }
  return false;
}

bool Spread::EditMode() const { return view_->Editing(); }

void Spread::SetEditMode(bool on) {
  if (on) {
    const QModelIndex i = view_->currentIndex();
    if (i.isValid() && !view_->Editing()) view_->edit(i);
  } else if (view_->Editing() && editor_) {
    view_->EndEdit(editor_);
  }
}

PrintSettings& Spread::Print() { return s_->print; }
const PrintSettings& Spread::Print() const { return s_->print; }

void Spread::ApplyLook() {
  const auto& o = s_->options;
  using V = QAbstractItemView;
  switch (o.operationMode) {
    case grid::OperationMode::Normal:
    case grid::OperationMode::ReadOnly:
      view_->setSelectionMode(V::SingleSelection);
      view_->setSelectionBehavior(V::SelectItems);
      break;
    case grid::OperationMode::Row:
    case grid::OperationMode::SingleSelect:
      view_->setSelectionMode(V::SingleSelection);
      view_->setSelectionBehavior(V::SelectRows);
      break;
    case grid::OperationMode::MultiSelect:
      view_->setSelectionMode(V::MultiSelection);
      view_->setSelectionBehavior(V::SelectRows);
      break;
    case grid::OperationMode::ExtendedSelect:
      view_->setSelectionMode(V::ExtendedSelection);
      view_->setSelectionBehavior(V::SelectRows);
      break;
  }
  auto* hh = view_->horizontalHeader();
  hh->setVisible(o.colHeadersShow);
  view_->verticalHeader()->setVisible(o.rowHeadersShow);
  const bool h = o.scrollBars == grid::ScrollBars::Horizontal || o.scrollBars == grid::ScrollBars::Both;
  const bool v = o.scrollBars == grid::ScrollBars::Vertical || o.scrollBars == grid::ScrollBars::Both;
  view_->setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  view_->setVerticalScrollBarPolicy(v ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  hh->setSectionResizeMode(o.userColResize ? QHeaderView::Interactive : QHeaderView::Fixed);
  hh->setSectionsMovable(o.userColMove);
}

// --- the user's changes ----------------------------------------------------------------------------
void Spread::UserEdited(int col, int row, const QString& text) {
  if (!s_->InRange(col, row) || row == 0 || col == 0) return;
  QString value = text;
  const auto type = s_->Resolve(&FormatLayer::type, col, row);
  if (type == grid::CellType::Number) {
    double v = 0;
    if (!value.trimmed().isEmpty() && !ParseNumber(value, &v)) return;  // not a number: the old value stays
    value.remove(QLatin1Char(','));
    value = value.trimmed();
  } else if (type == grid::CellType::Pic) {
    const int places = detail::MaskDigits(s_->Resolve(&FormatLayer::picMask, col, row));
    value = detail::DigitsOf(value);
    if (places > 0) value = value.left(places);
  } else if (const int most = s_->Resolve(&FormatLayer::maxLength, col, row); most > 0) {
    // The cell's limit holds for an edit that reaches the cell without its editor (assistive technology).
    value.truncate(most);
  }
  QString& cur = s_->Touch(col, row).text;
  if (cur == value) return;
  cur = value;
  CellsChanged(col, row, col, row);
  CellValueChanged(col, row);
  if (Fire()) emit Change(col, row);
}

void Spread::UserToggled(int col, int row) {
  if (!detail::UserMayChange(*s_, col, row)) return;
  QString& cur = s_->Touch(col, row).text;
  const bool now = !IsChecked(cur);
  cur = now ? QStringLiteral("1") : QStringLiteral("0");
  CellsChanged(col, row, col, row);
  if (Fire()) {
    emit ButtonClicked(col, row, now ? 1 : 0);
    emit Change(col, row);
  }
}

void Spread::UserPressedButton(int col, int row) {
  if (Fire()) emit ButtonClicked(col, row, 0);
}

void Spread::OnSectionResized(int logical, int, int newSize) {
  if (programmatic_) return;
  const int col = logical + 1;
  if (col < 1 || col > s_->maxCols) return;
  s_->cols[col].width = Twips(newSize);
  resizedCols_.push_back(col);
}

void Spread::OnSectionMoved(int, int oldVisual, int newVisual) {
  if (programmatic_) return;
  // The header only reorders what it shows; the grid moves the column itself so that column numbers
  // always run left to right as the user sees them.
  programmatic_ = true;
  view_->horizontalHeader()->moveSection(newVisual, oldVisual);
  programmatic_ = false;
  MoveCol(oldVisual + 1, newVisual + 1);
  if (Fire()) emit ColumnMoved(oldVisual + 1, newVisual + 1);
}

// --- snapshots -------------------------------------------------------------------------------------
SpreadSnapshot Spread::Save(bool dataOnly) const {
  SpreadSnapshot snap;
  if (!dataOnly) {
    snap.state_ = std::make_unique<SpreadState>(*s_);
    snap.state_->font = font();
    return snap;
  }
  auto st = std::make_unique<SpreadState>();
  st->Resize(s_->maxRows, s_->maxCols);
  for (int r = 0; r <= s_->maxRows; ++r) {
    if (s_->rows[r].cells.empty()) continue;
    for (int c = 0; c <= s_->maxCols; ++c) {
      const CellData& from = s_->rows[r].cells[c];
      CellData& to = st->Touch(c, r);
      to.text = from.text;
      to.SetTag(from.tag());
    }
  }
  st->dataOnly = true;
  snap.state_ = std::move(st);
  return snap;
}

void Spread::Load(const SpreadSnapshot& snap) {
  if (!snap.state_) return;
  const SpreadState& src = *snap.state_;
  if (src.dataOnly) {
    SetMaxCols(src.maxCols);
    SetMaxRows(src.maxRows);
    for (int r = 0; r <= src.maxRows; ++r) {
      if (src.rows[r].cells.empty() && s_->rows[r].cells.empty()) continue;
      for (int c = 0; c <= src.maxCols; ++c) {
        const CellData* from = src.Find(c, r);
        CellData& to = s_->Touch(c, r);
        to.text = from ? from->text : QString();
        to.SetTag(from ? from->tag() : QString());
      }
    }
    AllDataChanged();
    return;
  }
  view_->guard = true;
  model_->beginResetModel();
  *s_ = src;
  s_->dataOnly = false;
  model_->endResetModel();
  shapedRows_.clear();  // the view made its rows anew
  rowsShaped_ = true;
  view_->guard = false;
  if (src.font) setFont(*src.font);
  ApplyLook();
  ApplyGeometry();
  ApplyRowHeights();
  ApplySpans();
  if (redraw_) HeadersChanged();
  else dirty_ = true;
}

// --- text export -----------------------------------------------------------------------------------
namespace {

const QByteArray kBom("\xEF\xBB\xBF");

// Writes a text file through a small buffer, UTF-8 with a byte-order mark at its start: texts are encoded
// straight into the buffer. A new file appears whole or not at all (QSaveFile); an appended one gets the
// mark only when empty.
class TextFileWriter {
 public:
  TextFileWriter(const QString& file, bool append) : buf_(kBufferSize, Qt::Uninitialized) {
    bool mark = true;
    if (append) {
      auto* f = new QFile(file);
      file_.reset(f);
      if (!f->open(QIODevice::WriteOnly | QIODevice::Append)) return;
      mark = f->size() == 0;
    } else {
      file_ = std::make_unique<QSaveFile>(file);
      if (!file_->open(QIODevice::WriteOnly)) return;
    }
    if (mark) {
      std::memcpy(buf_.data(), kBom.constData(), size_t(kBom.size()));
      used_ = kBom.size();
    }
    ok_ = true;
  }
  void Append(QStringView text) {
    const qsizetype need = utf8_.requiredSpace(text.size());
    if (used_ + need > buf_.size()) {
      Flush();
      if (need > buf_.size()) buf_.resize(need);
    }
    used_ = utf8_.appendToBuffer(buf_.data() + used_, text) - buf_.data();
  }
  // Ends a line: the buffer goes to the file once it holds enough.
  void EndLine(QStringView rowEnd) {
    Append(rowEnd);
    if (used_ >= kFlushAt) Flush();
  }
  // Writes what is left and closes; false when any of it could not be written.
  bool Finish() {
    Flush();
    if (!ok_) return false;
    if (auto* save = qobject_cast<QSaveFile*>(file_.get())) ok_ = save->commit();
    else file_->close();
    return ok_;
  }
  QString Error() const { return file_->errorString(); }

 private:
  void Flush() {
    if (ok_ && used_ > 0 && file_->write(buf_.constData(), used_) != used_) ok_ = false;
    used_ = 0;
  }
  static constexpr qsizetype kFlushAt = 64 * 1024;
  static constexpr qsizetype kBufferSize = 2 * kFlushAt;
  std::unique_ptr<QFileDevice> file_;
  QByteArray buf_;
  qsizetype used_ = 0;
  QStringEncoder utf8_{QStringEncoder::Utf8};
  bool ok_ = false;
};

// Writes a text with every `mark` in it doubled.
void AppendDoubling(TextFileWriter& out, QStringView cell, QStringView mark) {
  qsizetype from = 0;
  for (qsizetype at; (at = cell.indexOf(mark, from)) >= 0; from = at + mark.size()) {
    out.Append(cell.mid(from, at + mark.size() - from));
    out.Append(mark);
  }
  out.Append(cell.mid(from));
}

bool NeedsQuotes(QStringView cell, QStringView colDelim) {
  const char16_t delim = colDelim.size() == 1 ? colDelim.front().unicode() : u'"';
  for (QChar ch : cell) {
    const char16_t u = ch.unicode();
    if (u == u'"' || u == u'\r' || u == u'\n' || u == delim) return true;
  }
  return colDelim.size() > 1 && cell.contains(colDelim);
}

// Writes a cell: enclosed in the cell delimiter when there is one, else quoted only when it holds the
// column delimiter, a quote or a line break.
void AppendCell(TextFileWriter& out, QStringView cell, QStringView cellDelim, QStringView colDelim) {
  if (!cellDelim.isEmpty()) {
    out.Append(cellDelim);
    AppendDoubling(out, cell, cellDelim);
    out.Append(cellDelim);
    return;
  }
  if (!NeedsQuotes(cell, colDelim)) {
    out.Append(cell);
    return;
  }
  out.Append(u"\"");
  AppendDoubling(out, cell, u"\"");
  out.Append(u"\"");
}

void WriteLog(const QString& logFile, const QString& msg) {
  if (logFile.isEmpty()) return;
  QFile f(logFile);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return;
  f.write((QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss ")) + msg + QStringLiteral("\r\n")).toUtf8());
}

}  // namespace

bool Spread::ExportToTextFile(const QString& file, const QString& cellDelim, const QString& colDelim,
                              const QString& rowDelim, int flags, const QString& logFile) const {
  const QString rowEnd = (rowDelim == QLatin1String("\r") || rowDelim == QLatin1String("\n") ||
                          rowDelim == QLatin1String("\r\n"))
                             ? QStringLiteral("\r\n")
                             : rowDelim;
  std::vector<int> cols;
  if (flags & ExportRowHeaders) cols.push_back(0);
  for (int c = 1; c <= s_->maxCols; ++c)
    if (!s_->cols[c].hidden && ColWidth(c) > 0) cols.push_back(c);
  TextFileWriter out(file, flags & ExportAppend);
  detail::NumberLayout number;
  QString header;
  for (int r = (flags & ExportColHeaders) ? 0 : 1; r <= s_->maxRows; ++r) {
    bool first = true;
    for (int c : cols) {
      QStringView t;
      if ((r == 0 && c > 0) || (c == 0 && r > 0)) {
        header = r == 0 ? detail::HeaderShown(*s_, Qt::Horizontal, c) : detail::HeaderShown(*s_, Qt::Vertical, r);
        t = header;
      } else if (r > 0) {
        t = detail::CellView(*s_, c, r, flags & ExportFormatted, number).view;
      }
      if (!first) out.Append(colDelim);
      first = false;
      AppendCell(out, t, cellDelim, colDelim);
    }
    out.EndLine(rowEnd);
  }
  if (!out.Finish()) {
    WriteLog(logFile, file + QStringLiteral(": ") + out.Error());
    return false;
  }
  return true;
}

bool Spread::SaveTabFile(const QString& file) const {
  TextFileWriter out(file, false);
  detail::NumberLayout number;
  for (int r = 1; r <= s_->maxRows; ++r) {
    for (int c = 1; c <= s_->maxCols; ++c) {
      const QStringView t = detail::CellView(*s_, c, r, true, number).view;
      if (c > 1) out.Append(u"\t");
      AppendCell(out, t, t.contains(u'\t') ? QStringView(u"\"") : QStringView(), u"\t");
    }
    out.EndLine(u"\r\n");
  }
  return out.Finish();
}

// --- formulas --------------------------------------------------------------------------------------
namespace {

// Reads a formula of the A1 form; with a state it computes the value, and it lists the cells named.
class FormulaReader {
 public:
  FormulaReader(QStringView text, const SpreadState* state) : t_(text), s_(state) {}
  // False when the text is no formula of this form (the value is then not to be used).
  bool Read(double* value) {
    const double v = Expr();
    Skip();
    if (i_ != t_.size()) ok_ = false;
    if (value) *value = v;
    return ok_;
  }
  std::vector<CellBlock> refs;
  bool divided_by_zero = false;

 private:
  void Skip() {
    while (i_ < t_.size() && t_[i_].isSpace()) ++i_;
  }
  bool Take(QChar c) {
    Skip();
    if (i_ < t_.size() && t_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }
  bool Cell(int* col, int* row) {
    Skip();
    qsizetype j = i_;
    int c = 0;
    while (j < t_.size() && t_[j].isLetter() && t_[j].toUpper() >= u'A' && t_[j].toUpper() <= u'Z')
      c = c * 26 + (t_[j++].toUpper().unicode() - 'A' + 1);
    if (c == 0 || j >= t_.size() || !t_[j].isDigit()) return false;
    int r = 0;
    while (j < t_.size() && t_[j].isDigit()) r = r * 10 + t_[j++].digitValue();
    i_ = j;
    *col = c;
    *row = r;
    return true;
  }
  double CellValue(int col, int row) const {
    if (!s_ || !s_->InRange(col, row) || col < 1 || row < 1) return 0;
    // The value as stored, not as a number cell rounds it for showing.
    double v = 0;
    return ParseNumber(s_->Text(col, row), &v) ? v : 0;
  }
  double Block(int c1, int r1, int c2, int r2) {
    refs.push_back({std::min(c1, c2), std::min(r1, r2), std::max(c1, c2), std::max(r1, r2)});
    double sum = 0;
    for (int r = std::min(r1, r2); r <= std::max(r1, r2); ++r)
      for (int c = std::min(c1, c2); c <= std::max(c1, c2); ++c) sum += CellValue(c, r);
    return sum;
  }
  double Factor() {
    Skip();
    if (Take(u'-')) return -Factor();
    if (Take(u'+')) return Factor();
    if (Take(u'(')) {
      const double v = Expr();
      if (!Take(u')')) ok_ = false;
      return v;
    }
    if (t_.mid(i_).startsWith(u"SUM(", Qt::CaseInsensitive)) {
      i_ += 4;
      double sum = 0;
      do {
        int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
        if (!Cell(&c1, &r1)) {
          ok_ = false;
          return 0;
        }
        c2 = c1, r2 = r1;
        if (Take(u':') && !Cell(&c2, &r2)) {
          ok_ = false;
          return 0;
        }
        sum += Block(c1, r1, c2, r2);
      } while (Take(u','));
      if (!Take(u')')) ok_ = false;
      return sum;
    }
    int col = 0, row = 0;
    if (Cell(&col, &row)) return Block(col, row, col, row);
    qsizetype j = i_;
    while (j < t_.size() && (t_[j].isDigit() || t_[j] == u'.')) ++j;
    bool ok = false;
    const double v = t_.mid(i_, j - i_).toDouble(&ok);
    if (!ok) {
      ok_ = false;
      return 0;
    }
    i_ = j;
    return v;
  }
  double Term() {
    double v = Factor();
    for (;;) {
      if (Take(u'*')) {
        v *= Factor();
      } else if (Take(u'/')) {
        const double d = Factor();
        if (d == 0) divided_by_zero = true;
        v = d == 0 ? 0 : v / d;
      } else {
        return v;
      }
    }
  }
  double Expr() {
    double v = Term();
    for (;;) {
      if (Take(u'+')) v += Term();
      else if (Take(u'-')) v -= Term();
      else return v;
    }
  }

  QStringView t_;
  const SpreadState* s_;
  qsizetype i_ = 0;
  bool ok_ = true;
};

QString FormulaResult(const detail::FormulaCell& f, const SpreadState& s) {
  FormulaReader r(f.text, &s);
  double v = 0;
  if (!r.Read(&v) || r.divided_by_zero || !std::isfinite(v)) return {};
  if (std::fabs(v) < 1e15 && v == std::floor(v)) return QString::number(qint64(v));
  return QString::number(v, 'g', 15);
}

}  // namespace

void Spread::SetFormula(int col, int row, const QString& formula) {
  if (!s_->InRange(col, row) || col < 1 || row < 1) return;
  std::erase_if(s_->formulas, [&](const detail::FormulaCell& f) { return f.col == col && f.row == row; });
  if (formula.trimmed().isEmpty()) return;
  FormulaReader reader(formula, nullptr);
  if (!reader.Read(nullptr)) return;
  s_->formulas.push_back({col, row, formula, reader.refs});
  const QString v = FormulaResult(s_->formulas.back(), *s_);
  if (s_->Text(col, row) == v) return;
  s_->Touch(col, row).text = v;
  CellsChanged(col, row, col, row);
  CellValueChanged(col, row);
}

QString Spread::Formula(int col, int row) const {
  for (const auto& f : s_->formulas)
    if (f.col == col && f.row == row) return f.text;
  return {};
}

void Spread::CellValueChanged(int col, int row) {
  if (s_->formulas.empty()) return;
  std::vector<QPoint> changed{{col, row}};
  // Each formula result may change the cells of further formulas; a circle of formulas stops here.
  size_t budget = s_->formulas.size() * s_->formulas.size() + 8;
  while (!changed.empty() && budget-- > 0) {
    const QPoint p = changed.back();
    changed.pop_back();
    for (const auto& f : s_->formulas) {
      const bool names = std::any_of(f.refs.begin(), f.refs.end(), [&](const CellBlock& b) {
        return p.x() >= b.col && p.x() <= b.col2 && p.y() >= b.row && p.y() <= b.row2;
      });
      if (!names || !s_->InRange(f.col, f.row)) continue;
      const QString v = FormulaResult(f, *s_);
      if (s_->Text(f.col, f.row) == v) continue;
      s_->Touch(f.col, f.row).text = v;
      CellsChanged(f.col, f.row, f.col, f.row);
      changed.push_back({f.col, f.row});
    }
  }
}

// --- hit test and events ---------------------------------------------------------------------------
QPoint Spread::CellAt(const QPoint& p) const {
  const QWidget* vp = view_->viewport();
  const QPoint v = vp->mapFrom(this, p);
  if (vp->rect().contains(v)) {
    const int c = view_->columnAt(v.x()), r = view_->rowAt(v.y());
    return {c < 0 ? -1 : c + 1, r < 0 ? -1 : r + 1};
  }
  const QHeaderView* hh = view_->horizontalHeader();
  const QHeaderView* vh = view_->verticalHeader();
  if (hh->isVisible()) {
    const QPoint h = hh->viewport()->mapFrom(this, p);
    if (hh->viewport()->rect().contains(h)) {
      const int c = hh->logicalIndexAt(h.x());
      return {c < 0 ? -1 : c + 1, 0};
    }
  }
  if (vh->isVisible()) {
    const QPoint h = vh->viewport()->mapFrom(this, p);
    if (vh->viewport()->rect().contains(h)) {
      const int r = vh->logicalIndexAt(h.y());
      return {0, r < 0 ? -1 : r + 1};
    }
  }
  if (hh->isVisible() && vh->isVisible()) {
    const QPoint h = view_->mapFrom(this, p);
    const QRect corner(vh->geometry().left(), hh->geometry().top(), vh->width(), hh->height());
    if (corner.contains(h)) return {0, 0};
  }
  return {-1, -1};
}

QRect Spread::CellRect(int col, int row) const {
  if (!s_->InRange(col, row)) return {};
  const QHeaderView* hh = view_->horizontalHeader();
  const QHeaderView* vh = view_->verticalHeader();
  if (row >= 1 && col >= 1) {
    QRect r = view_->visualRect(model_->index(row - 1, col - 1));
    return QRect(view_->viewport()->mapTo(this, r.topLeft()), r.size());
  }
  if (row == 0 && col >= 1) {
    QRect r(hh->sectionViewportPosition(col - 1), 0, hh->sectionSize(col - 1), hh->height());
    return QRect(hh->viewport()->mapTo(this, r.topLeft()), r.size());
  }
  if (col == 0 && row >= 1) {
    QRect r(0, vh->sectionViewportPosition(row - 1), vh->width(), vh->sectionSize(row - 1));
    return QRect(vh->viewport()->mapTo(this, r.topLeft()), r.size());
  }
  return QRect(view_->mapTo(this, QPoint(vh->geometry().left(), hh->geometry().top())), QSize(vh->width(), hh->height()));
}

bool Spread::ReportKey(QKeyEvent* ke, bool inEditor) {
  int code = ui::KeyCodeOf(ke);
  if (code == 0) return false;
  if (Fire()) {
    emit KeyDown(code, ui::ShiftOf(ke));
    if (code == 0) return true;  // the handler swallowed the key
  }
  if (code != 13) return false;
  if (s_->options.enterAction == EnterAction::Next) {
    QMetaObject::invokeMethod(this, [this] { EnterNext(); }, Qt::QueuedConnection);
    return true;
  }
  if (!inEditor) return false;
  // Enter in the cell editor commits what was typed and closes it, once the key is through.
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (view_ && view_->Editing() && editor_) view_->EndEdit(editor_);
      },
      Qt::QueuedConnection);
  return true;
}

bool Spread::eventFilter(QObject* obj, QEvent* ev) {
  if (!view_) return false;
  switch (ev->type()) {
    case QEvent::KeyPress: {
      // The cell editor's keys are reported by the delegate, before it acts on them (EditorKey).
      if (obj != view_) return false;
      // A key the cell editor did not take travels on to the view: it was reported already.
      if (view_->Editing() && editor_ && editor_->isVisible()) return false;
      if (QWidget* fw = QApplication::focusWidget(); fw && fw != view_ && view_->isAncestorOf(fw)) return false;
      return ReportKey(static_cast<QKeyEvent*>(ev), false);
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
      auto* w = qobject_cast<QWidget*>(obj);
      if (!w) return false;
      auto* me = static_cast<QMouseEvent*>(ev);
      const QPoint p = w->mapTo(this, me->position().toPoint());
      const QPoint cell = CellAt(p);
      const int shift = ClassicShift(me->modifiers());
      const bool onHeader = w == view_->horizontalHeader()->viewport();
      if (ev->type() == QEvent::MouseButtonPress) {
        pressCell_ = cell;
        if (Fire()) emit MouseDown(ClassicButton(me->button()), shift, Twips(p.x()), Twips(p.y()));
      } else if (ev->type() == QEvent::MouseButtonRelease) {
        if (Fire()) emit MouseUp(ClassicButton(me->button()), shift, Twips(p.x()), Twips(p.y()));
        if (onHeader && !resizedCols_.empty()) {
          const auto [lo, hi] = std::minmax_element(resizedCols_.begin(), resizedCols_.end());
          const int c1 = *lo, c2 = *hi;
          resizedCols_.clear();
          if (Fire()) emit ColWidthChange(c1, c2);
        } else if (cell == pressCell_ && cell.x() >= 0 && cell.y() >= 0 && Fire()) {
          emit Click(cell.x(), cell.y());
        }
        pressCell_ = {-1, -1};
      } else if (ev->type() == QEvent::MouseButtonDblClick) {
        if (cell.x() >= 0 && cell.y() >= 0 && Fire()) emit DblClick(cell.x(), cell.y());
      } else {
        if (Fire()) emit MouseMove(ClassicButton(me->buttons()), shift, Twips(p.x()), Twips(p.y()));
      }
      return false;
    }
    default:
      return false;
  }
}

}  // namespace grid
