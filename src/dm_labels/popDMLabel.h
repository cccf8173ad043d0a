#pragma once
// The label designer: one label at its real size with the five field panels on it, which the user moves
// and resizes with the mouse, a font and an alignment for the selected field, the print check boxes and
// the honorific. While the label print dialog is open, these controls are the label layout in force.
#include <QMap>
#include <array>
#include <functional>

#include "dm_labels/LabelPanel.h"
#include "platform/ui/Form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
namespace controls { class SkinButton; }

class popDMLabel : public ui::Form {
 public:
  popDMLabel();

  dm::LabelPanel* SSPanel2 = nullptr;  // the sample label
  std::array<dm::LabelPanel*, dm::kFieldCount> panels{};
  std::array<std::array<dm::LabelPanel*, 8>, dm::kFieldCount> handles{};
  std::array<QCheckBox*, dm::kFieldCount> checks{};
  QLineEdit* 존칭 = nullptr;
  QMap<int, controls::SkinButton*> cmdArr;  // 0 닫기, 2 글꼴변경, 3-5 alignment, 6 설정저장
  QLabel* Label3 = nullptr;
  QLabel* 이름존칭 = nullptr;

  // The print dialog's full save (handles placed, every key written); set by the dialog that owns this.
  std::function<void()> SaveAll;

  void cmdArr_Click(int index);
  void ChangeFieldFont();
  void SetFieldAlignment(const QString& alignment);
  void Check_Click(int field);

  // The field whose handles show, or -1.
  int SelectedField() const;
  // Places the eight handles of every panel around it, shown or not.
  void PlaceHandles();
  void HideAllHandles();
  // The sample label takes the size of one label and the window lays itself out around it (twips).
  void SizeSampleLabel(double width, double height);

  // The layout as the panels hold it, and the print flags as the boxes hold them.
  dm::Layout CurrentLayout() const;
  std::array<bool, dm::kFieldCount> PrintFlags() const;

  // The mouse on a field panel, a handle and the sample label.
  void Panel_MouseDown(int field, int button, int shift, double x, double y);
  void Panel_MouseMove(int field, int button, int shift, double x, double y);
  void Panel_MouseUp(int field, int button, int shift, double x, double y);
  void Handle_MouseDown(int field, int index, int button, int shift, double x, double y);
  void Handle_MouseMove(int field, int index, int button, int shift, double x, double y);
  void Handle_MouseUp(int field, int index, int button, int shift, double x, double y);
  void SSPanel2_Click();

 protected:
  void Form_Load() override;

 private:
  void WriteKeys(const QList<sys::IniValue>& values);
  QString path_;
  bool panelMoving_ = false;
  int panelGrabX_ = 0, panelGrabY_ = 0;
  bool handleMoving_ = false;
  int handleGrabX_ = 0, handleGrabY_ = 0;
};
