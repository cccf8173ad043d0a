#pragma once
// "도장이미지 등록": the signed-in member's seal picture (a JPG or GIF of 70 × 70 pixels) uploaded by FTP
// into the member's folder of the service's seal account as "stamp." and its extension, recorded in the
// central 회원정보 row and shown as the preview the service's stamp web server publishes.
#include <QImage>
#include <QString>
#include <QTimer>

#include "platform/ui/Form.h"

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
namespace ui {
class MyText;
}

class frmRegStamp : public ui::Form {
 public:
  frmRegStamp();

  QFrame* backPanel = nullptr;
  QFrame* sBack = nullptr;
  QLabel* sImage = nullptr;
  QPlainTextEdit* Text1 = nullptr;
  QPushButton* btnDelIMG = nullptr;
  ui::MyText* Upload_imgFile = nullptr;
  QPushButton* btnSub[2] = {};
  QPushButton* btnMenu = nullptr;
  QLabel* Image1 = nullptr;  // hidden: the downloaded seal

  // "찾아보기": a file chosen and its size checked.
  void IMG_Upload();
  // "올리기": the checks, then the upload.
  void IMG_Upload_Proc();
  // The member's row: the preview and the delete button.
  void load_IMG();
  void Upload_imgFiletoServer(const QString& sUser, const QString& sfile, const QString& sFullName);
  void btnDelIMG_Click();

  // What the size check takes: both sides 70 pixels.
  static bool SizeFits(const QImage& picture);

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(int& cancel) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void ShowSizeMessage(const QImage& picture);
  void ShowNoImage();
  QImage Image2;  // the picture last chosen
  QTimer Timer1;
  QWidget* fText = nullptr;
};
