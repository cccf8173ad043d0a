#include "shipper_orders/frm화주오더등록.h"

#include <QGuiApplication>
#include <QScreen>

#include "shell/SharedState.h"

namespace {
ui::MyText* HiddenField(QWidget* parent, const QString& name, int textType, int maxLength) {
  auto* f = new ui::MyText(parent);
  f->setObjectName(name);
  f->setAccessibleName(name);
  f->SetTextType(textType);
  if (maxLength > 0) f->SetMaxlength(maxLength);
  f->hide();
  return f;
}
}  // namespace

frm화주오더등록::frm화주오더등록() : ui::Form("frm화주오더등록", QStringLiteral("화주오더등록")) {
  setWindowFlags(Qt::Window);
  KeyPreview = true;
  전화번호필터 = HiddenField(this, "전화번호필터", ui::kTextPhone, 0);
  우편번호필터 = HiddenField(this, "우편번호필터", ui::kTextPostcode, 8);
  사업자번호필터 = HiddenField(this, "사업자번호필터", ui::kTextBusinessNumber, 13);
}

void frm화주오더등록::Form_Load() {
  // Beside the taskbar: the screen's available area.
  QScreen* s = QGuiApplication::primaryScreen();
  QRect area = s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
  setGeometry(area.adjusted(0, 0, -area.width() / 4, -area.height() / 4));
  gGridRowHeight = 17;
  gFormLoading = true;
}

void frm화주오더등록::Form_Activate() { gFormLoading = false; }

void frm화주오더등록::Form_Resize() {}
