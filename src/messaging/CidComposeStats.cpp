/*
 * Builds the controls of whichever of the console's two panels the host hands over and answers
 * their events; Load resets them and must follow construction. The composer caps the message at
 * kMessageBytes by MessageBytes' count and pages the 문자서식함 rows onto kCards read-only cards, with
 * templatePage naming the page and each delete button carrying its row's key. The statistics count
 * sms수발신내역 rows per leading part of 수신시각, with the length and the pickers' format both taken from
 * CurrentPeriod. Every SkinButton made here reaches 버튼_Click by its index.
 */
#include "messaging/CidComposeStats.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

#include "controls/SkinButton.h"
#include "platform/db/Db.h"
#include "platform/grid/Spread.h"
#include "platform/sys/Sys.h"
#include "platform/text/Text.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Placing.h"
#include "shell/Database.h"
#include "shell/Formatting.h"
#include "shell/GridHelpers.h"
#include "shell/SharedState.h"

namespace messaging {

using ui::Named;
using ui::Place;

namespace {

// The byte length as MidBytes cuts: a character outside ASCII (a pair of surrogates being one
// character) takes two bytes of the Korean code page, any other one.
int MessageBytes(const QString& s) {
  int bytes = 0;
  for (int i = 0; i < s.size(); ++i) {
    // The low surrogate then stands for the pair and, being above 0x80, counts 2, so a pair weighs
    // the same as a Korean syllable, and "가a" counts 3.
    if (s.at(i).isHighSurrogate() && i + 1 < s.size()) ++i;
    bytes += s.at(i).unicode() < 0x80 ? 1 : 2;
  }
  return bytes;
}

void SetUpGrid(grid::Spread* g, const QStringList& headers, const QList<double>& widths) {
  // Row 0 holds the captions and columns count from 1; widths needs an entry for every header, and
  // no data rows remain.
  g->SetMaxCols(static_cast<int>(headers.size()));
  g->SetMaxRows(0);
  for (int c = 1; c <= headers.size(); ++c) {
    g->SetText(c, 0, headers[c - 1]);
    g->SetColWidthUnits(c, widths[c - 1]);
  }
}

QLabel* AddLabel(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width) {
  auto* l = Named(new QLabel(caption, parent), name);
  Place(l, left, top, width, 240);
  return l;
}

}  // namespace

CidComposeStats::CidComposeStats(const CidConsoleHost& host, QObject* parent) : QObject(parent), host_(host) {
  if (host_.sendPanel) BuildSendPanel(host_.sendPanel);
  if (host_.statsPanel) BuildStatsPanel(host_.statsPanel);
}

controls::SkinButton* CidComposeStats::MakeButton(QWidget* parent, int index, const QString& caption, int left,
                                                  int top, int width, int height) {
  auto* b = Named(new controls::SkinButton(parent), QString("버튼(%1)").arg(index));
  b->setText(caption);
  Place(b, left, top, width, height);
  connect(b, &controls::SkinButton::Click, this, [this, index] { 버튼_Click(index); });
  // Kept by index, so the index must stay below 버튼's 21 entries; the click lambda carries the same
  // index to 버튼_Click.
  버튼[index] = b;
  return b;
}

void CidComposeStats::BuildSendPanel(QWidget* panel) {
  const int tops[] = {120, 900, 2610, 2970};
  const int heights[] = {780, 1710, 360, 300};
  std::array<QFrame**, 4> pictures = {&Picture1, &Picture2, &Picture3, &Picture4};
  for (int i = 0; i < 4; ++i) {
    *pictures[i] = Named(new QFrame(panel), QString("Picture%1").arg(i + 1));
    // The four frames share one left edge: Picture3 holds the two character buttons and Picture4
    // the byte counter.
    Place(*pictures[i], 120, tops[i], 2715, heights[i]);
  }
  MakeButton(Picture3, 7, "특수문자", 0, 0, 1335, 360);
  MakeButton(Picture3, 8, "이모티콘", 1380, 0, 1335, 360);
  라벨 = Named(new QLabel("0 / 80 Byte", Picture4), "라벨");
  라벨->setAlignment(Qt::AlignCenter);
  Place(라벨, 0, 0, 2715, 300);

  문자내용 = Named(new QPlainTextEdit(panel), "문자내용");
  // The message box lies over Picture2's area (1095 to 2460, inside Picture2's 900 to 2610), and
  // raise keeps it above the frame.
  Place(문자내용, 720, 1095, 1455, 1365);
  문자내용->raise();
  connect(문자내용, &QPlainTextEdit::textChanged, this, [this] { MessageChanged(); });

  MakeButton(panel, 5, "대량등록", 120, 3330, 1275, 435);
  MakeButton(panel, 6, "서식함저장", 1560, 3330, 1275, 435);
  발송리스트 = Named(new grid::Spread(panel), "발송리스트");
  Place(발송리스트, 120, 3840, 2715, 1725);
  SetUpGrid(발송리스트, {" ", "전화번호"}, {2.87, 17.5});
  개별번호 = Named(new QLineEdit(panel), "개별번호");
  Place(개별번호, 120, 5640, 1725, 300);
  // Enter here and 번호추가 hand an empty number to 개별번호추가, which adds nothing.
  MakeButton(panel, 9, "번호추가", 1890, 5640, 945, 300);
  회신번호 = Named(new QLineEdit(panel), "회신번호");
  Place(회신번호, 120, 6000, 1725, 300);
  MakeButton(panel, 10, "전송하기", 120, 6360, 2715, 465);

  const int xs[] = {2880, 5100, 7320};
  const int ys[] = {120, 2220, 4320};
  for (int i = 0; i < kCards; ++i) {
    서식함[i] = Named(new QFrame(panel), QString("서식함(%1)").arg(i));
    서식함[i]->setFrameShape(QFrame::StyledPanel);
    // Cards fill three columns of three: card 5 takes column 5 % 3 = 2 and row 5 / 3 = 1, so it is
    // placed at 7320, 2220.
    Place(서식함[i], xs[i % 3], ys[i / 3], 2115, 2000);
    서식문자[i] = Named(new QPlainTextEdit(서식함[i]), QString("서식문자(%1)").arg(i));
    서식문자[i]->setReadOnly(true);
    Place(서식문자[i], 330, 420, 1455, 1365);
    서식문자[i]->installEventFilter(this);
    // Focus arrives on the edit itself, but mouse releases arrive on its viewport, so both are
    // watched.
    서식문자[i]->viewport()->installEventFilter(this);
    서식삭제[i] = Named(new QPushButton("x", 서식함[i]), QString("서식삭제(%1)").arg(i));
    Place(서식삭제[i], 1770, 1710, 225, 225);
    connect(서식삭제[i], &QPushButton::clicked, this, [this, i] { DeleteTemplate(i); });
  }
  for (int i = 0; i < 2; ++i) {
    서식함화살표[i] = Named(new QPushButton(i == 0 ? "◀" : "▶", panel), QString("서식함화살표(%1)").arg(i));
    Place(서식함화살표[i], i == 0 ? 5100 : 6630, 6360, 585, 465);
  }
  connect(서식함화살표[0], &QPushButton::clicked, this, [this] {
    // Page 1 is the floor. The next arrow has no ceiling, and LoadTemplatePage pulls a page past
    // the last one back to the last.
    if (templatePage < 2) return;
    --templatePage;
    LoadTemplatePage(0);
  });
  connect(서식함화살표[1], &QPushButton::clicked, this, [this] {
    ++templatePage;
    LoadTemplatePage(0);
  });
  페이지 = Named(new QLabel("1 / 1", panel), "페이지");
  페이지->setAlignment(Qt::AlignCenter);
  Place(페이지, 5700, 6540, 915, 240);
}

void CidComposeStats::BuildStatsPanel(QWidget* panel) {
  통계구분 = Named(new QComboBox(panel), "통계구분");
  Place(통계구분, 180, 180, 1215, 330);
  // A choice by the user, also of the kind already shown, runs the statistics.
  connect(통계구분, &QComboBox::activated, this, [this](int) { KindChosen(); });
  AddLabel(panel, "Label조회기간", "조회기간", 1650, 225, 900);
  for (int i = 4; i <= 5; ++i) {
    fndEday[i] = new ui::DTPicker(QString("fndEday(%1)").arg(i), false, panel);
    Place(fndEday[i], i == 4 ? 2670 : 4350, 180, 1455, 330);
    fndEday[i]->edit()->setDisplayFormat("yyyy-MM-dd");
  }
  AddLabel(panel, "Label물결", "~", 4170, 225, 150);
  MakeButton(panel, 18, "    새로고침", 5880, 120, 1335, 435);
  MakeButton(panel, 17, "  엑셀로", 8130, 120, 1275, 435);
  실적리스트 = Named(new grid::Spread(panel), "실적리스트");
  Place(실적리스트, 150, 660, 9255, 6135);
  SetUpGrid(실적리스트, {"발송일자", "총발송", "성공", "실패", "대기", "성공률", "비고"},
            {10.58, 8.5, 8.5, 8.5, 8.5, 7.87, 17.5});
}

void CidComposeStats::Load() {
  if (회신번호) 회신번호->setText(gOwnPhoneNumber);
  if (발송리스트) 발송리스트->SetMaxRows(0);
  if (통계구분) {
    // Both ends start on today. The list is refilled under loading, so KindChosen, if reached
    // meanwhile, neither reformats nor queries.
    for (int i = 4; i <= 5; ++i) fndEday[i]->SetValue(sys::Today());
    실적리스트->SetMaxRows(0);
    loading = true;
    통계구분->clear();
    통계구분->addItems({"일별", "월별", "연도별"});
    통계구분->setCurrentIndex(0);
    loading = false;
  }
  if (문자내용) {
    templatePage = 1;
    LoadTemplatePage(0);
  }
}

void CidComposeStats::버튼_Click(int index) {
  switch (index) {
    case 6: StoreTemplate(); break;
    case 17: ExportStatistics(); break;
    case 18: RunStatistics(); break;
    default: break;  // 대량등록, 특수문자, 이모티콘, 번호추가 and 전송하기: the console sends nothing
  }
}

void CidComposeStats::FocusAway() {
  if (host_.hFocus) host_.hFocus->setFocus();
}

bool CidComposeStats::eventFilter(QObject* watched, QEvent* e) {
  for (int i = 0; i < kCards; ++i) {
    if (watched == 서식문자[i] && e->type() == QEvent::FocusIn) {
      FocusAway();  // the templates are chosen, never edited
    } else if (watched == 서식문자[i]->viewport() && e->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
      ChooseTemplate(i);
    }
  }
  // Nothing is consumed: the focus and the release still reach the card.
  return QObject::eventFilter(watched, e);
}

void CidComposeStats::MessageChanged() {
  // Set while the text is replaced below, because setPlainText raises textChanged again.
  if (settingText_) return;
  QString text = 문자내용->toPlainText();
  int bytes = MessageBytes(text);
  if (bytes > kMessageBytes) {
    short start = 1;
    short length = kMessageBytes;
    // Keeps the first 80 bytes from byte 1: 41 Korean syllables, or 82 bytes, become 40, and the
    // counter reads 80 / 80. The count is taken again after the cut, so it shows what stayed.
    text = MidBytes(text, start, length);
    settingText_ = true;
    문자내용->setPlainText(text);
    settingText_ = false;
    문자내용->moveCursor(QTextCursor::End);
    bytes = MessageBytes(text);
  }
  라벨->setText(QString("%1 / %2").arg(bytes).arg(kMessageBytes));
  라벨->repaint();
}

void CidComposeStats::ChooseTemplate(int card) { 문자내용->setPlainText(서식문자[card]->toPlainText()); }

void CidComposeStats::LoadTemplatePage(int mode) {
  for (auto* t : 서식문자) t->clear();
  RunWithErrorRule(
      [&] {
        db::Recordset rs = gCompanyDb->Query("select 일련번호, 문자내용 from 문자서식함 order by 일련번호");
        const int count = rs.RecordCount();
        // Pages round up: 10 templates make (10 + 8) / 9 = 2 pages, and page 2 shows row 9 on card
        // 0 with the other eight cards blank.
        const short pages = static_cast<short>((count + kCards - 1) / kCards);
        // A page past the last, or mode -1, lands on the last page; with no templates that page is
        // 0.
        if (templatePage > pages || mode == -1) templatePage = pages;
        if (templatePage == 0) return;  // no templates: the cards and the page label stay as they are
        페이지->setText(QString("%1 / %2").arg(templatePage).arg(pages));
        const int first = (templatePage - 1) * kCards;
        for (int i = 0; i < kCards; ++i) {
          const bool filled = first + i < count;
          서식문자[i]->setPlainText(filled ? rs.At(first + i, "문자내용").text() : QString());
          // The key rides on the card's delete button for DeleteTemplate, and blank cards get an
          // empty one.
          서식삭제[i]->setProperty("tag", filled ? rs.At(first + i, "일련번호").text() : QString());
        }
        // A card shows only when its text is not blank after trimming.
        for (int i = 0; i < kCards; ++i) 서식함[i]->setVisible(!서식문자[i]->toPlainText().trimmed().isEmpty());
      },
      ErrorTrap::Always);
}

void CidComposeStats::StoreTemplate() {
  const QString message = 문자내용->toPlainText().trimmed();
  if (message.isEmpty()) {
    ui::MsgBox("서식함에 저장할 문자내용이 입력되지 않았습니다.");
    문자내용->setFocus();
    return;
  }
  if (ui::MsgBox("입력하신 문자내용을 서식함에 저장하시겠습니까?", ui::vbYesNo) != ui::vbYes) return;
  // Errors pass without a word, but the typed text goes only once it is stored.
  bool stored = false;
  try {
    // Only db::Error is swallowed here, and the page reloads either way.
    gCompanyDb->Execute("insert into 문자서식함 (문자내용) values (?)", {message});
    stored = true;
  } catch (const db::Error&) {
  }
  if (stored) 문자내용->clear();
  // Mode -1 turns to the last page after the attempt, whether or not it stored.
  LoadTemplatePage(-1);
}

void CidComposeStats::DeleteTemplate(int card) {
  FocusAway();
  if (ui::MsgBox("삭제하시겠습니까?", ui::vbYesNo) != ui::vbYes) return;
  // The key comes back from the tag that LoadTemplatePage set on this card's button.
  const qint64 key = static_cast<qint64>(text::Val(서식삭제[card]->property("tag").toString()));
  RunWithErrorRule([&] { gCompanyDb->Execute("delete from 문자서식함 where 일련번호 = ?", {key}); },
                   ErrorTrap::Always);
  // Mode 0 keeps the page unless it emptied: deleting the only template on page 2 of 10 leaves 9
  // templates and one page, so page 1 shows.
  LoadTemplatePage(0);
}

CidComposeStats::Period CidComposeStats::CurrentPeriod() const {
  const QString kind = 통계구분->currentText();
  if (kind == "월별") return {7, "yyyy-MM", "yyyyMM", "(발생월)"};
  if (kind == "연도별") return {4, "yyyy", "yyyy", "(발생연도)"};
  // Any other text, including an empty list before Load, counts as daily.
  return {10, "yyyy-MM-dd", "yyyyMMdd", "발송일자"};
}

void CidComposeStats::KindChosen() {
  if (loading) return;
  const Period p = CurrentPeriod();
  // The pickers and the first column's caption follow the kind before the query runs.
  for (int i = 4; i <= 5; ++i) fndEday[i]->edit()->setDisplayFormat(p.shown);
  실적리스트->SetText(1, 0, p.header);
  RunStatistics();
}

void CidComposeStats::RunStatistics() {
  if (host_.showStatsPanel) host_.showStatsPanel();
  실적리스트->SetMaxRows(0);
  const Period p = CurrentPeriod();
  // The ends take the same format as the bucket, for example monthly 'yyyy-MM' against the first 7
  // characters of 수신시각, so comparing them as text orders them by date.
  const QString from = fndEday[4]->Value().toString(p.shown);
  const QString to = fndEday[5]->Value().toString(p.shown);
  // The bucket is the leading part of 수신시각 ('yyyy-mm-dd hh:mm'); its length comes from the fixed kinds.
  const QString bucket = QString("substr(수신시각, 1, %1)").arg(p.chars);
  // 성공 counts the 발신 and 수신 results, 실패 the 실패 ones and 대기 the 부재중 ones; each row is one bucket,
  // in bucket order.
  const QString sql =
      QString(
          "select %1 as 해당월, count(*) as 총발송,"
          " sum(case when 결과 = '발신' or 결과 = '수신' then 1 else 0 end) as 성공,"
          " sum(case when 결과 = '실패' then 1 else 0 end) as 실패,"
          " sum(case when 결과 = '부재중' then 1 else 0 end) as 대기"
          " from sms수발신내역 where %1 >= ? and %1 <= ? group by %1 order by 해당월")
          .arg(bucket);
  RunWithErrorRule(
      [&] {
        const db::Recordset rs = gCompanyDb->Query(sql, {from, to});
        실적리스트->SetReDraw(false);
        // Rows are sized from the record count before they are filled, with row r going to grid
        // row r + 1 under the caption row.
        실적리스트->SetMaxRows(rs.RecordCount());
        for (int r = 0; r < rs.RecordCount(); ++r) {
          실적리스트->SetText(1, r + 1, rs.At(r, "해당월").text());
          int c = 2;
          for (const char* field : {"총발송", "성공", "실패", "대기"})
            실적리스트->SetText(c++, r + 1, QString::number(rs.At(r, field).toInt64()));
        }
        실적리스트->SetReDraw(true);
      },
      ErrorTrap::Always);
  // Redraw is turned on again outside the rule, so a query that fails midway still leaves the grid
  // drawing.
  실적리스트->SetReDraw(true);
}

void CidComposeStats::ExportStatistics() {
  const Period p = CurrentPeriod();
  const QDate from = fndEday[4]->Value();
  const QDate to = fndEday[5]->Value();
  // The proposed name holds both ends in the kind's file format, for example
  // SMS실적리스트_yyyyMM~yyyyMM for monthly; the other two arguments take the ends in the shown format.
  ExportGridToCsv(*실적리스트, from.toString(p.shown), to.toString(p.shown),
                  "SMS실적리스트_" + from.toString(p.fileName) + "~" + to.toString(p.fileName));
}

}  // namespace messaging
