/*
 * Builds a label control from a rounded plate with a caption laid over it, and keeps both in step
 * as its properties change. Each property setter writes to the plate or the caption and then emits
 * PropertyChanged with the property's name. Every change that can alter the caption's size goes
 * through FitCaption, and from there through Relayout, which stretches the plate over the whole
 * control and centres the caption vertically. Clicks on the caption come back as Click. Mouse
 * input on the uncovered plate and key input on the control become MouseDown, MouseMove, MouseUp
 * and the Key signals. ReadProperties and WriteProperties load and store the properties through
 * StoredSettings.
 */
#include "controls/rLabel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/ui/Form.h"

namespace controls {

// With a translucent, unfilled background the plate under the caption shows through it.
CaptionLabel::CaptionLabel(QWidget* parent) : QLabel(parent) {
  setObjectName(QStringLiteral("Label1"));
  setAttribute(Qt::WA_TranslucentBackground);
  setAutoFillBackground(false);
}

// Only a left press arms a click. Accepting the event keeps it from reaching the parent rLabel, so
// presses on the caption raise no MouseDown.
void CaptionLabel::mousePressEvent(QMouseEvent* e) {
  pressed_ = e->button() == Qt::LeftButton;
  e->accept();
}

void CaptionLabel::mouseReleaseEvent(QMouseEvent* e) {
  // A click needs an armed left press followed by a left release inside the caption's own
  // rectangle. A press dragged off the caption and released outside emits nothing.
  const bool click = pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
  pressed_ = false;
  e->accept();
  if (click) emit clicked();
}

// The second press of a double click is no new click.
void CaptionLabel::mouseDoubleClickEvent(QMouseEvent* e) {
  // Disarming here means the release that ends a double click emits nothing. A double click on the
  // caption therefore gives one Click, and because the event is accepted it raises no DblClick on
  // the label.
  pressed_ = false;
  e->accept();
}

// Accepting moves keeps them from reaching rLabel, so MouseMove is raised only over the part of
// the plate the caption does not cover.
void CaptionLabel::mouseMoveEvent(QMouseEvent* e) { e->accept(); }

}  // namespace controls

using controls::StoredSettings;

namespace {
// The default plate fill. ReadProperties and WriteProperties use the same colour as the BackColor
// default.
const QColor kPlateColour(0x00, 0xB0, 0xF0);
}

// Mouse tracking on both widgets lets MouseMove fire without a button held. The final FitCaption
// sizes and places the caption before the control is first shown.
rLabel::rLabel(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::ClickFocus);
  setMouseTracking(true);
  // The plate is created before the caption, so the caption, as the later sibling, is stacked
  // above it.
  shape_ = new controls::RoundedShape(this);
  shape_->SetFillColor(kPlateColour);
  shape_->SetFillStyle(1);
  shape_->SetBorderStyle(1);
  label_ = new controls::CaptionLabel(this);
  label_->setText(QStringLiteral("Label1"));
  label_->setMouseTracking(true);
  ApplyAlignment();
  SetForeColor(DefaultForeColor());
  connect(label_, &controls::CaptionLabel::clicked, this, [this] { emit Click(); });
  FitCaption();
}

QColor rLabel::BackColor() const { return shape_->FillColor(); }
void rLabel::SetBackColor(const QColor& c) {
  shape_->SetFillColor(c);
  emit PropertyChanged(QStringLiteral("BackColor"));
}

QColor rLabel::ForeColor() const { return label_->palette().color(QPalette::WindowText); }
void rLabel::SetForeColor(const QColor& c) {
  QPalette p = label_->palette();
  p.setColor(QPalette::WindowText, c);
  // The disabled colour is set as well, so a disabled label keeps its caption colour instead of
  // the palette's greyed text.
  p.setColor(QPalette::Disabled, QPalette::WindowText, c);
  label_->setPalette(p);
  emit PropertyChanged(QStringLiteral("ForeColor"));
}

// Disabling the control also disables the caption as its child.
void rLabel::SetEnabled(bool on) {
  setEnabled(on);
  emit PropertyChanged(QStringLiteral("Enabled"));
}

QFont rLabel::Font() const { return label_->font(); }
void rLabel::SetFont(const QFont& f) {
  // A new font changes the caption's size hint, so the caption is refitted and re-centred.
  label_->setFont(f);
  FitCaption();
  emit PropertyChanged(QStringLiteral("Font"));
}

short rLabel::BackStyle() const { return shape_->FillStyle(); }
void rLabel::SetBackStyle(short s) {
  shape_->SetFillStyle(s);
  emit PropertyChanged(QStringLiteral("BackStyle"));
}

short rLabel::BorderStyle() const { return shape_->BorderStyle(); }
void rLabel::SetBorderStyle(short s) {
  shape_->SetBorderStyle(s);
  emit PropertyChanged(QStringLiteral("BorderStyle"));
}

void rLabel::SetAutoSize(bool on) {
  autoSize_ = on;
  FitCaption();
  emit PropertyChanged(QStringLiteral("AutoSize"));
}

QString rLabel::Caption() const { return label_->text(); }
void rLabel::SetCaption(const QString& caption) {
  label_->setText(caption);
  FitCaption();
  emit PropertyChanged(QStringLiteral("Caption"));
}

// winId is non-const in Qt, hence the const_cast. Calling it gives the control a native window
// handle if it has none yet.
qintptr rLabel::hWnd() const { return static_cast<qintptr>(const_cast<rLabel*>(this)->winId()); }

void rLabel::SetMouseIcon(const QPixmap& icon) {
  mouseIcon_ = icon;
  // Both setters pass the pointer and the icon together, so either change reapplies the pair.
  controls::ApplyMousePointer(this, mousePointer_, mouseIcon_);
  emit PropertyChanged(QStringLiteral("MouseIcon"));
}

void rLabel::SetMousePointer(short pointer) {
  mousePointer_ = pointer;
  controls::ApplyMousePointer(this, mousePointer_, mouseIcon_);
  emit PropertyChanged(QStringLiteral("MousePointer"));
}

void rLabel::SetAlignment(short a) {
  alignment_ = a;
  ApplyAlignment();
  emit PropertyChanged(QStringLiteral("Alignment"));
}

void rLabel::ApplyAlignment() {
  // 1 maps to right and 2 to centre; 0 or any other value falls back to left. The vertical part is
  // always top, because Relayout does the vertical centring.
  Qt::Alignment h = alignment_ == 1 ? Qt::AlignRight : alignment_ == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
  label_->setAlignment(h | Qt::AlignTop);
}

QColor rLabel::DefaultForeColor() const { return QApplication::palette().color(QPalette::ButtonText); }

// An unparented label falls back to the application font, so the default depends on where the
// control currently sits.
QFont rLabel::HostFont() const { return parentWidget() ? parentWidget()->font() : QApplication::font(); }

// With auto-size the caption's height follows its text; its width stays that of the plate, so the
// caption is centred on the plate whatever its length.
void rLabel::FitCaption() {
  // Without auto-size the caption keeps whatever height it had. With it, the height is set to the
  // size hint, and the width only ever grows at this step.
  if (autoSize_) {
    const QSize hint = label_->sizeHint();
    label_->resize(qMax(label_->width(), hint.width()), hint.height());
  }
  Relayout();
}

void rLabel::Relayout() {
  const int wTw = ui::Twips(width());
  const int hTw = ui::Twips(height());
  shape_->setGeometry(0, 0, width(), height());
  const int labelHTw = ui::Twips(label_->height());
  // The top is computed in twips and can be fractional or negative. For example, a 300-twip
  // control with a 195-twip caption gives 150 − 97.5 = 52.5 twips, which is then rounded to
  // pixels.
  labelTop_ = hTw / 2.0 - labelHTw / 2.0;
  label_->setGeometry(0, qRound(labelTop_ / ui::kTwipsPerPixel), ui::Px(wTw), label_->height());
  // Forcing centre after every relayout means a left or right alignment lasts only until the next
  // resize, font or caption change.
  alignment_ = 2;
  ApplyAlignment();
}

void rLabel::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  Relayout();
}

void rLabel::mousePressEvent(QMouseEvent* e) {
  // The signal takes references, but handlers receive these locals, and nothing reads back any
  // changes they make.
  short b = controls::MouseButtonOf(e), s = controls::MouseShiftOf(e);
  float x = controls::TwipsX(e), y = controls::TwipsY(e);
  emit MouseDown(b, s, x, y);
}

void rLabel::mouseMoveEvent(QMouseEvent* e) {
  // Unlike press and release, a move reports every button held rather than the one that triggered
  // the event.
  short b = controls::MouseButtonsHeld(e), s = controls::MouseShiftOf(e);
  float x = controls::TwipsX(e), y = controls::TwipsY(e);
  emit MouseMove(b, s, x, y);
}

void rLabel::mouseReleaseEvent(QMouseEvent* e) {
  short b = controls::MouseButtonOf(e), s = controls::MouseShiftOf(e);
  float x = controls::TwipsX(e), y = controls::TwipsY(e);
  emit MouseUp(b, s, x, y);
}

void rLabel::mouseDoubleClickEvent(QMouseEvent*) { emit DblClick(); }

void rLabel::keyPressEvent(QKeyEvent* e) {
  // Each signal fires only when its helper returns non-zero. A handler that zeroes KeyCode does
  // not suppress KeyPress, because the ascii value is read from the event independently.
  short code = static_cast<short>(ui::KeyCodeOf(e)), shift = static_cast<short>(ui::ShiftOf(e));
  if (code != 0) emit KeyDown(code, shift);
  short ascii = static_cast<short>(ui::KeyAsciiOf(e));
  if (ascii != 0) emit KeyPress(ascii);
}

void rLabel::keyReleaseEvent(QKeyEvent* e) {
  // Auto-repeat releases are dropped, so a held key raises one KeyUp. Its repeated presses still
  // raise KeyDown each time.
  if (e->isAutoRepeat()) return;
  short code = static_cast<short>(ui::KeyCodeOf(e)), shift = static_cast<short>(ui::ShiftOf(e));
  if (code != 0) emit KeyUp(code, shift);
}

// Each value goes through its setter, so the layout and PropertyChanged follow. Alignment is read
// last so that the relayouts run by the earlier setters do not overwrite it.
void rLabel::ReadProperties(const StoredSettings& s) {
  SetBackColor(s.Read(QStringLiteral("BackColor"), kPlateColour).value<QColor>());
  SetForeColor(s.Read(QStringLiteral("ForeColor"), DefaultForeColor()).value<QColor>());
  SetEnabled(s.Read(QStringLiteral("Enabled"), true).toBool());
  SetFont(s.Read(QStringLiteral("Font"), HostFont()).value<QFont>());
  SetBackStyle(static_cast<short>(s.Read(QStringLiteral("BackStyle"), 1).toInt()));
  SetBorderStyle(static_cast<short>(s.Read(QStringLiteral("BorderStyle"), 1).toInt()));
  SetAutoSize(s.Read(QStringLiteral("AutoSize"), true).toBool());
  SetCaption(s.Read(QStringLiteral("Caption"), QStringLiteral("Label1")).toString());
  SetMouseIcon(s.Read(QStringLiteral("MouseIcon"), QPixmap()).value<QPixmap>());
  SetMousePointer(static_cast<short>(s.Read(QStringLiteral("MousePointer"), 0).toInt()));
  SetAlignment(static_cast<short>(s.Read(QStringLiteral("Alignment"), 0).toInt()));
}

// Each value is written with the same default its ReadProperties counterpart reads with.
void rLabel::WriteProperties(StoredSettings& s) const {
  s.Write(QStringLiteral("BackColor"), BackColor(), kPlateColour);
  s.Write(QStringLiteral("ForeColor"), ForeColor(), DefaultForeColor());
  s.Write(QStringLiteral("Enabled"), Enabled(), true);
  s.Write(QStringLiteral("Font"), Font(), HostFont());
  s.Write(QStringLiteral("BackStyle"), static_cast<int>(BackStyle()), 1);
  s.Write(QStringLiteral("BorderStyle"), static_cast<int>(BorderStyle()), 1);
  s.Write(QStringLiteral("AutoSize"), AutoSize(), true);
  s.Write(QStringLiteral("Caption"), Caption(), QStringLiteral("Label1"));
  // A null icon removes the key from the stored values, so an icon saved earlier does not return
  // on the next read.
  if (!mouseIcon_.isNull()) s.Write(QStringLiteral("MouseIcon"), mouseIcon_, QVariant());
  else s.values().remove(QStringLiteral("MouseIcon"));
  s.Write(QStringLiteral("MousePointer"), static_cast<int>(MousePointer()), 0);
  s.Write(QStringLiteral("Alignment"), static_cast<int>(Alignment()), 0);
}
