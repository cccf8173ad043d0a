#pragma once
// popCID큰창, the caller-id console: one frameless window owned by the main window with the call list of
// a day (cid번호리스트), the address book (cid사용자리스트) with its friend card, the call history and
// the text-message history (sms수발신내역); the composer and the statistics live in two panels that
// CidComposeStats fills.
#include <QString>
#include <array>
#include <functional>
#include <memory>

#include "platform/ui/Form.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class OptionArray;
namespace controls {
class SkinButton;
}
namespace grid {
class Spread;
}
namespace ui {
class DTPicker;
class MyText;
}  // namespace ui

namespace messaging {

// A list grid whose memo (and name) columns the user edits in place: a press over an editable column
// lets the cell be typed in, elsewhere it selects whole rows; an edited row is marked until the grid is
// reloaded, and the save writes the marked rows.
class MarkedRowsGrid {
 public:
  // `editCols` are the columns a press makes editable, `markCols` those whose edit marks the row.
  MarkedRowsGrid(grid::Spread* g, QList<int> editCols, QList<int> markCols);
  bool Marked(int row) const;
  // Asks `question`; writes every marked row with `update` (its bound values from `values`) in one unit
  // under the error rule, then says `done`, or `none` when the marked rows matched no record. False when
  // the user declined or the write failed.
  bool SaveMarked(const QString& question, const QString& update, const std::function<QVariantList(int)>& values,
                  const QString& done, const QString& none);
  grid::Spread* grid() const { return g_; }

 private:
  grid::Spread* g_;
  QList<int> editCols_, markCols_;
};

}  // namespace messaging

class popCID큰창 : public ui::Form {
 public:
  popCID큰창();
  ~popCID큰창() override;

  // The main panel and the strips.
  QFrame* SSPanel = nullptr;
  QFrame* SSPanel3 = nullptr;
  QLabel* Label1 = nullptr;
  QPushButton* Command1 = nullptr;
  QPushButton* Command3 = nullptr;
  QFrame* SSPanel4 = nullptr;
  OptionArray* 메뉴선택 = nullptr;
  // The console's button array; the composer's and statistics' (5-10, 17, 18) are CidComposeStats' own.
  std::array<controls::SkinButton*, 21> 버튼{};
  // The period pickers: 0-1 the call history, 2-3 the text-message history (4-5: CidComposeStats).
  std::array<ui::DTPicker*, 4> fndEday{};

  QFrame* 주소록판넬 = nullptr;
  QFrame* 통화내역판넬 = nullptr;
  QFrame* 문자내역판넬 = nullptr;
  QFrame* 문자발송판넬 = nullptr;
  QFrame* 문자실적판넬 = nullptr;
  grid::Spread* 주소록 = nullptr;
  grid::Spread* 통화내역 = nullptr;
  grid::Spread* 문자내역 = nullptr;

  // The friend card.
  QFrame* 친구추가판넬 = nullptr;
  ui::MyText* 회사명 = nullptr;
  ui::MyText* 대표자명 = nullptr;
  ui::MyText* 연락번호 = nullptr;
  ui::MyText* 차량번호 = nullptr;
  ui::MyText* 차종 = nullptr;
  ui::MyText* 차량톤수 = nullptr;
  ui::MyText* 활동상태 = nullptr;
  ui::MyText* 차고지 = nullptr;
  ui::MyText* 주소 = nullptr;
  ui::MyText* 우편번호 = nullptr;
  ui::MyText* 이메일 = nullptr;
  ui::MyText* 추천 = nullptr;
  ui::MyText* 만난상황 = nullptr;
  ui::MyText* 통화메모 = nullptr;

  // The call list and what stands beside it.
  QFrame* SSPanel14 = nullptr;
  QLabel* rLabel2 = nullptr;
  ui::DTPicker* 날짜 = nullptr;
  ui::MyText* cid번호입력 = nullptr;
  QPushButton* btnRefresh = nullptr;
  grid::Spread* sp = nullptr;
  QLabel* Image1 = nullptr;
  QCheckBox* ChkData = nullptr;
  QLineEdit* hFocus = nullptr;

  // The friend card's number (the address-book key of the contact shown); empty: a new contact or closed.
  QString 현재번호;
  // Set while the load fills the statistics kind list.
  bool 로딩중 = false;
  // The call list's last double-clicked number.
  QString 더블클릭번호;

  // Reloads the call list for the day in 날짜, filtered by `search` when it is not empty.
  void SP_ADD(const QString& unused, const QString& search);
  // Takes a number for the send list; the console sends nothing, so it has no effect.
  void 개별번호추가(const QString&) {}

  void 버튼_Click(int index);
  void 메뉴선택_Click(int index);
  void LoadAddressBook();
  void SaveAddressBook();
  void SaveCallMemos();
  void LoadMessageHistory();
  void SaveMessageMemos();
  void OpenFriendCard(grid::Spread* from, int row);
  void SaveFriendCard();
  // 문자실적판넬 in front, the other four hidden, no menu option left chosen.
  void ShowStatsPanel();

  // What the composer and statistics get of the console (CidComposeStats), and the two calls on it.
  std::function<void()> loadComposer;
  std::function<void()> runStatistics;

 protected:
  void Form_Load() override;
  void Form_Resize() override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void BuildTitleAndMenu();
  void BuildListPanels();
  void BuildFriendCard();
  void BuildCallList();
  void ShowOnly(QFrame* panel);
  void ClearCard();
  void HideCard();
  void FitToPanel();
  void LayoutAfterGrip();
  void ChkData_Click();
  void CidInput_Enter();
  // Right-click hand-over of a row's number to the main window's caller-id menu.
  void OfferNumber(grid::Spread* g, int row);
  void StartDragIfCaption(QObject* watched, QEvent* e);

  std::unique_ptr<messaging::MarkedRowsGrid> bookGrid_, callsGrid_, messagesGrid_;
  QList<QFrame*> contentPanels_;
  std::array<ui::MyText*, 14> cardInputs_{};
  bool gripDragging_ = false;
  bool settingDate_ = false;
  QObject* composeStats_ = nullptr;
};
