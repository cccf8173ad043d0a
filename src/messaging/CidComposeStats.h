#pragma once
// The caller-id console's message composer (문자발송판넬: text with its 80-byte counter, the template
// box on 문자서식함, send list and reply number) and its message statistics (문자실적판넬: daily,
// monthly or yearly counts of sms수발신내역 with their CSV export). The console hands over the two
// empty panels; this class makes their controls and answers their events. The console sends no
// messages: the send, list and character buttons have no action.
#include <QObject>
#include <QString>
#include <array>
#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;
namespace controls {
class SkinButton;
}
namespace grid {
class Spread;
}
namespace ui {
class DTPicker;
}

namespace messaging {

struct CidConsoleHost {              // what the console hands to its composer and statistics
  QWidget* sendPanel = nullptr;      // 문자발송판넬 (9555 x 6945 twips, empty; filled here)
  QWidget* statsPanel = nullptr;     // 문자실적판넬 (same size, empty; filled here)
  QWidget* hFocus = nullptr;         // the console's hidden focus sink
  std::function<void()> showStatsPanel;  // show 문자실적판넬, hide the other four, no 메뉴선택 option checked
};

class CidComposeStats : public QObject {
 public:
  static constexpr int kMessageBytes = 80;
  static constexpr int kCards = 9;

  CidComposeStats(const CidConsoleHost& host, QObject* parent);
  void Load();            // console load steps 6 and 9: reply number, kind list under the loading flag, template page 1
  void RunStatistics();   // the console's 버튼(12) on its menu strip calls this

  // Composer.
  std::array<controls::SkinButton*, 21> 버튼{};  // this class makes (5)–(10), (17), (18); the console the rest
  QFrame* Picture1 = nullptr;
  QFrame* Picture2 = nullptr;
  QFrame* Picture3 = nullptr;
  QFrame* Picture4 = nullptr;
  QPlainTextEdit* 문자내용 = nullptr;
  QLabel* 라벨 = nullptr;
  grid::Spread* 발송리스트 = nullptr;
  QLineEdit* 개별번호 = nullptr;
  QLineEdit* 회신번호 = nullptr;
  std::array<QFrame*, kCards> 서식함{};
  std::array<QPlainTextEdit*, kCards> 서식문자{};
  std::array<QPushButton*, kCards> 서식삭제{};  // the template's 일련번호 is the button's "tag" property
  std::array<QPushButton*, 2> 서식함화살표{};    // 0 previous page, 1 next page
  QLabel* 페이지 = nullptr;
  short templatePage = 1;

  // Statistics.
  QComboBox* 통계구분 = nullptr;
  std::array<ui::DTPicker*, 6> fndEday{};  // this class makes (4) and (5)
  grid::Spread* 실적리스트 = nullptr;
  bool loading = false;  // the console's loading flag: a kind chosen meanwhile runs nothing

  void 버튼_Click(int index);
  // mode 0 keeps the page, -1 goes to the last one.
  void LoadTemplatePage(int mode);
  void StoreTemplate();
  void DeleteTemplate(int card);
  void ChooseTemplate(int card);
  void KindChosen();
  void ExportStatistics();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void BuildSendPanel(QWidget* panel);
  void BuildStatsPanel(QWidget* panel);
  controls::SkinButton* MakeButton(QWidget* parent, int index, const QString& caption, int left, int top,
                                   int width, int height);
  void MessageChanged();
  // The period format of the chosen kind: for the pickers, the bucket and the export's file name.
  struct Period {
    int chars;              // leading characters of 수신시각 that make the bucket
    const char* shown;      // the pickers' format and the period ends' text
    const char* fileName;   // the period ends in the proposed file name
    const char* header;     // the caption of the bucket column
  };
  Period CurrentPeriod() const;
  void FocusAway();

  CidConsoleHost host_;
  bool settingText_ = false;
};

}  // namespace messaging
