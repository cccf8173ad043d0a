#include "shell/frmMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QThread>
#include <QUrl>
#include <QWindow>
#include <cstdlib>
#include <limits>

#include "platform/grid/Spread.h"
#include "platform/net/Ftp.h"
#include "platform/sys/Sys.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "shell/Browser.h"
#include "shell/CommandCatalogue.h"
#include "shell/Database.h"
#include "shell/Helpers.h"
#include "shell/MainWindowLayout.h"
#include "shell/Rights.h"
#include "shell/Screens.h"
#include "shell/SharedState.h"
#include "shell/Startup.h"
#include "shell/TransportView.h"
#include "shell/Updater.h"
#include "shell/WebViews.h"
#include "shell/frmProg.h"

using shell::CreateScreen;
using shell::ScreenInstance;

namespace {

frmMain* gMainWindow = nullptr;

const QString kUpdateFolder = QStringLiteral("/autoup/%EB%B2%A0%EB%A1%9C%ED%83%84%EB%B0%B0%EC%B0%A8/");
const QString kUpdaterTarget = QStringLiteral("도르벤.exe");
const QString kCidOff = QStringLiteral("CID 꺼짐");
const QString kCidStarting = QStringLiteral("CID 작동 준비중");

// Re-enables the main window when the popup that disabled it is hidden, closed or destroyed.
class EnableOnClose : public QObject {
 public:
  EnableOnClose(QWidget* popup, QWidget* main) : QObject(popup), main_(main) { popup->installEventFilter(this); }
  ~EnableOnClose() override {
    if (main_) main_->setEnabled(true);
  }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if ((e->type() == QEvent::Hide || e->type() == QEvent::Close) && main_) main_->setEnabled(true);
    return false;
  }

 private:
  QPointer<QWidget> main_;
};

int gEndStatus = 0;

// The menu bar's look: entries after a separator stand at its right end, and Alt alone moves into the bar.
class MenuBarStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_DrawMenuBarSeparator || hint == SH_MenuBar_AltKeyNavigation) return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

void DefaultEndProgram(int status) {
  if (QThread::currentThread()->loopLevel() > 0) {
    for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
    QCoreApplication::exit(status);
  } else {
    std::exit(status);
  }
}

}  // namespace

QString ProgramVersion() { return QString::fromLatin1(kProgramVersion); }

void EndProgram(int status) {
  gEndStatus = status;
  if (gMainWindow && gMainWindow->endProgram) gMainWindow->endProgram();
  else DefaultEndProgram(status);
}

int ProgramEndStatus() { return gEndStatus; }

QImage BuiltInBackground(int number) {
  const bool wide = number == 102;
  QImage img(wide ? QSize(1680, 935) : QSize(1280, 915), wide ? QImage::Format_ARGB32 : QImage::Format_RGB888);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, img.height());
  sky.setColorAt(0, wide ? QColor(24, 58, 104) : QColor(30, 70, 96));
  sky.setColorAt(0.62, wide ? QColor(70, 128, 176) : QColor(92, 140, 150));
  sky.setColorAt(1, QColor(210, 222, 230));
  p.fillRect(img.rect(), sky);
  // A road running to the horizon, with its centre line, and a few hills.
  const double horizon = img.height() * 0.62;
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 28));
  for (int i = 0; i < 4; ++i) {
    const double cx = img.width() * (0.15 + 0.25 * i), r = img.width() * (wide ? 0.16 : 0.2);
    p.drawEllipse(QPointF(cx, horizon + r * 0.55), r, r * 0.6);
  }
  QPainterPath road;
  road.moveTo(img.width() * 0.47, horizon);
  road.lineTo(img.width() * 0.53, horizon);
  road.lineTo(img.width() * 0.80, img.height());
  road.lineTo(img.width() * 0.20, img.height());
  road.closeSubpath();
  p.setBrush(QColor(40, 44, 52, 200));
  p.drawPath(road);
  p.setBrush(QColor(250, 210, 80, 220));
  for (double t = 0.05; t < 1.0; t += 0.14) {
    const double y0 = horizon + (img.height() - horizon) * t * t;
    const double y1 = horizon + (img.height() - horizon) * (t + 0.06) * (t + 0.06);
    const double w0 = 1 + 10 * t, w1 = 1 + 10 * (t + 0.06);
    const double cx = img.width() * 0.5;
    QPolygonF dash({{cx - w0, y0}, {cx + w0, y0}, {cx + w1, y1}, {cx - w1, y1}});
    p.drawPolygon(dash);
  }
  return img;
}

frmMain::frmMain() {
  gMainWindow = this;
  setObjectName("frmMain");
  setAccessibleName("frmMain");
  mdiArea_ = new QMdiArea(this);
  mdiArea_->setObjectName("CommandBars");
  mdiArea_->setBackground(palette().color(QPalette::Dark));
  setCentralWidget(mdiArea_);
  mdiArea_->viewport()->installEventFilter(this);
  // The window system activates only the main window; a screen in the client area learns of its own
  // activation from its frame here.
  QObject::connect(mdiArea_, &QMdiArea::subWindowActivated, this, [](QMdiSubWindow* sub) {
    if (auto* screen = sub ? dynamic_cast<ui::Form*>(sub->widget()) : nullptr) screen->Activated();
  });
  resize(ui::Px(15240), ui::Px(8370));
  auto* barStyle = new MenuBarStyle;
  barStyle->setParent(menuBar());
  menuBar()->setStyle(barStyle);

  // Hidden objects: they never show, other screens use them.
  hidden_ = new QWidget(this);
  hidden_->setObjectName("Picture1");
  hidden_->hide();
  spp = new grid::Spread(hidden_);
  spp->setObjectName("spp");
  pb = new QLabel(hidden_);
  pb->setObjectName("pb");
  auto edit = [this](const QString& name) {
    auto* e = new QLineEdit(hidden_);
    e->setObjectName(name);
    return e;
  };
  txtUserID = edit("txtUserID");
  txtCallback = edit("txtCallback");
  txtCallback->setText("12345");
  txtDestAddr = edit("txtDestAddr");
  txtText = new QPlainTextEdit(hidden_);
  txtText->setObjectName("txtText");
  txtResult = new QPlainTextEdit(hidden_);
  txtResult->setObjectName("txtResult");
  txtResult->setFont(QFont("Courier New", 9));
  auto typed = [this](const QString& name, int textType, int maxLength) {
    auto* t = new ui::MyText(hidden_);
    t->setObjectName(name);
    t->SetTextType(textType);
    if (maxLength > 0) t->SetMaxlength(maxLength);
    return t;
  };
  우편번호필터 = typed("우편번호필터", ui::kTextPostcode, 8);
  전화번호필터 = typed("전화번호필터", ui::kTextPhone, 0);
  사업자번호필터 = typed("사업자번호필터", ui::kTextBusinessNumber, 13);
  mnuCID확장 = new QMenu("mnuCID확장", this);
  mnuCID확장->setObjectName("mnuCID확장");
  for (const char* item : {"전화걸기", "문자보내기", "친구등록"}) {
    QAction* a = mnuCID확장->addAction(QString::fromUtf8(item));
    a->setObjectName("mnu" + QString::fromUtf8(item));
  }
  const auto items = mnuCID확장->actions();
  connect(items[0], &QAction::triggered, this, [this] { mnu전화걸기_Click(); });
  connect(items[1], &QAction::triggered, this, [this] { mnu문자보내기_Click(); });
  connect(items[2], &QAction::triggered, this, [this] { mnu친구등록_Click(); });
}

frmMain::~frmMain() {
  if (gMainWindow == this) gMainWindow = nullptr;
}

frmMain* frmMain::Instance() { return gMainWindow; }

frmMain* frmMain::Get() {
  if (!gMainWindow) {
    auto* w = new frmMain();
    w->Load();
  }
  return gMainWindow;
}

frmMain* OpenMainWindow() {
  frmMain* m = frmMain::Get();
  m->showMaximized();
  m->메뉴설정신형();
  return m;
}

void frmMain::Load() {
  if (loaded_) return;
  loaded_ = true;
  gFormLoading = true;
  PlaceBesideTaskbar();
  LoadBackground();
  PaintMdiBackground();
  setWindowTitle(MainWindowTitle(gUserName));
  pb->resize(ui::Px(11820), ui::Px(15780));
  gGridRowHeight = GridRowHeightFromSetting(gSettingsPath.isEmpty() ? QString()
                                                                     : ReadIni("옵션", "표높이설정", gSettingsPath));
  lastCallEventTime_ = QDateTime();
  lastMessageEventTime_ = QDateTime();
  // The user's display name and phone; without a row (or without a company database) the sign-in's
  // values stay.
  if (gCompanyDb && !gLoginId.isEmpty()) {
    RunWithErrorRule([] {
      db::Recordset rs = gCompanyDb->Query("select 사용자명, 연락처 from 로그인 where 아이디 = ?", {gLoginId});
      if (!rs.IsEOF()) {
        gUserName = rs["사용자명"].text();
        gUserPhone = rs["연락처"].text();
      }
    });
  }
  bool first = true;
  StartCallerId(first);
}

void frmMain::PlaceBesideTaskbar() {
  QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  if (!s) return;
  const QRect whole = s->geometry();
  const TwipsRect r = ::PlaceBesideTaskbar(TaskbarRect(whole, s->availableGeometry()),
                                           ui::Twips(whole.width()), ui::Twips(whole.height()));
  const QRect frame(whole.x() + ui::Px(r.left), whole.y() + ui::Px(r.top), ui::Px(r.width), ui::Px(r.height));
  const QSize extra = frameGeometry().size() - size();
  move(frame.topLeft());
  resize(frame.size() - extra);
}

void frmMain::LoadBackground() {
  QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  const QSize px = s ? s->geometry().size() : QSize(1280, 1024);
  picSource_ = BuiltInBackground(BackgroundPictureFor(px.width(), px.height()));
  QSettings settings;
  settings.beginGroup("Settings");
  currentImageFile = settings.value("FormPic").toString();
  mdibg_mode = ParseBackgroundMode(settings.value("MDIBGMode", "True").toString());
}

void frmMain::PaintMdiBackground() {
  const QSize client = mdiArea_->viewport()->size();
  if (client.isEmpty() || picSource_.isNull()) return;
  QPixmap dest(client);
  dest.fill(palette().color(QPalette::Dark));
  QPainter p(&dest);
  if (mdibg_mode) {
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(QPoint(0, 0), client), picSource_);
  } else {
    const QSize block(1024, 768);
    p.drawImage(CentredOffset(client, picSource_.size()), picSource_, QRect(QPoint(0, 0), block));
  }
  p.end();
  mdiArea_->setBackground(QBrush(dest));
}

void frmMain::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  RelayoutScreens();
}

bool frmMain::eventFilter(QObject* watched, QEvent* e) {
  if (watched == mdiArea_->viewport() && e->type() == QEvent::Resize) {
    PaintMdiBackground();
    return false;
  }
  if (e->type() == QEvent::MouseButtonPress) {
    for (auto it = panes_.cbegin(); it != panes_.cend(); ++it)
      if (it.value() == watched) {
        StatusBar_PaneClick(it.key());
        return false;
      }
  }
  return QMainWindow::eventFilter(watched, e);
}

void frmMain::closeEvent(QCloseEvent* e) {
  e->accept();
  EndProgram();
}

void frmMain::RelayoutScreens() {
  setUpdatesEnabled(false);
  PaintMdiBackground();
  const int w = ui::Twips(frameGeometry().width()), h = ui::Twips(frameGeometry().height());
  if ((w != lastWidth_ || h != lastHeight_) && !gFormLoading) {
    // The main window is not among the screens; every loaded screen is fitted, and one that fails
    // does not stop the others.
    const QList<ui::Form*> screens = ui::Forms::Loaded();
    for (const QPointer<ui::Form> f : screens) {
      if (!f || !f->IsLoaded()) continue;
      try {
        f->Form_Resize();
      } catch (...) {
      }
    }
  }
  setUpdatesEnabled(true);
  lastWidth_ = w;
  lastHeight_ = h;
}

int frmMain::ScaleWidth() const { return ui::Twips(mdiArea_->viewport()->width()); }
int frmMain::ScaleHeight() const { return ui::Twips(mdiArea_->viewport()->height()); }

QMdiSubWindow* frmMain::SubWindowOf(const QWidget* screen) const {
  for (QMdiSubWindow* sub : mdiArea_->subWindowList())
    if (sub->widget() == screen) return sub;
  return nullptr;
}

void frmMain::PlaceScreen(ui::Form* s, bool showFirst) {
  if (!s) return;
  QMdiSubWindow* sub = SubWindowOf(s);
  if (!sub) {
    sub = mdiArea_->addSubWindow(s, Qt::FramelessWindowHint);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // A screen that unloads itself takes its frame with it.
    QObject::connect(s, &QObject::destroyed, sub, [sub] { sub->deleteLater(); });
  }
  s->Load();
  auto moveToClientArea = [&] { sub->setGeometry(QRect(QPoint(0, 0), mdiArea_->viewport()->size())); };
  if (showFirst) {
    sub->show();
    s->show();
    moveToClientArea();
  } else {
    moveToClientArea();
    sub->show();
    s->show();
  }
  mdiArea_->setActiveSubWindow(sub);
  sub->raise();
  // Its activation ended its load: it lays itself out for the area it now has, also on its first opening
  // (its own resizes came while it was still loading).
  s->Form_Resize();
}

void frmMain::ShowOwned(ui::Form* popup, bool disableMain) {
  if (!popup) return;
  // A window standing in for one not built yet has nothing to protect the main window from.
  if (dynamic_cast<shell::PlaceholderScreen*>(popup)) disableMain = false;
  if (disableMain) setEnabled(false);
  // A window of its own that stays above the main window; it is not a Qt child, so disabling the main
  // window leaves it usable.
  popup->setParent(nullptr, popup->windowFlags() | Qt::Window);
  if (disableMain) new EnableOnClose(popup, this);
  popup->Load();
  popup->show();
  if (QWindow* mine = windowHandle(); mine && popup->windowHandle()) popup->windowHandle()->setTransientParent(mine);
  popup->raise();
  popup->activateWindow();
}

// ---- status bar and menu bar ----

QLabel* frmMain::AddPane(int id) {
  auto* l = new QLabel(StatusBar);
  l->setObjectName(QString("pane%1").arg(id));
  l->installEventFilter(this);
  panes_.insert(id, l);
  return l;
}

void frmMain::ClearPanes() {
  for (QLabel* l : panes_) {
    if (StatusBar) StatusBar->removeWidget(l);
    delete l;
  }
  panes_.clear();
}

void frmMain::메뉴설정신형() {
  // The rights rows are read first under the error rule, so that an unreadable rights table is
  // reported and keeps the previous bar; which commands show is the rights check's answer for each,
  // under the same rule: a read that fails on the way leaves the menus built so far, with one message.
  const bool read = RunWithErrorRule([] {
    gCompanyDb->Query(
        "select 메뉴권한설정.메뉴아이디 as 메뉴아이디 from 메뉴권한설정 inner join 메뉴구성신형 "
        "on 메뉴권한설정.메뉴아이디 = 메뉴구성신형.메뉴아이디 where 메뉴권한설정.아이디 = ? "
        "order by 메뉴권한설정.메뉴아이디",
        {gLoginId});
  });
  if (!read) return;

  QMenuBar* bar = menuBar();
  // The menus of the previous build go with their entries.
  for (QAction* a : bar->actions())
    if (QMenu* m = a->menu()) m->deleteLater();
  bar->clear();
  int removed = 0;
  const bool built = RunWithErrorRule([&] {
    for (const MainMenuEntry& m : CommandCatalogue()) {
      auto* menu = new QMenu(m.caption, bar);
      menu->setObjectName(QString("menu%1").arg(m.id));
      int shown = 0;
      try {
        for (const CommandEntry& c : m.commands) {
          if (!RightGranted(c.rightsKey, "조회")) continue;
          QAction* a = menu->addAction(c.caption);
          a->setData(c.id);
          const int id = c.id;
          QObject::connect(a, &QAction::triggered, this, [this, id] { CommandBars_Execute(id); });
          ++shown;
        }
      } catch (...) {
        delete menu;
        throw;
      }
      if (shown == 0) {
        delete menu;
        ++removed;
        continue;
      }
      QAction* ma = bar->addMenu(menu);
      ma->setData(m.id);
    }
  });
  if (!built) return;

  // The exit command stands at the right end of the bar, after a separator: an entry of the bar itself,
  // so that the keyboard's menu navigation and assistive technology reach it like the menus.
  bar->addSeparator();
  exitCommand_ = bar->addAction(kExitCaption);
  exitCommand_->setObjectName("cmd프로그램종료");
  exitCommand_->setData(kExitCommandId);
  QObject::connect(exitCommand_, &QAction::triggered, this, [this] { CommandBars_Execute(kExitCommandId); });

  mdiArea_->setViewMode(QMdiArea::TabbedView);
  mdiArea_->setDocumentMode(true);
  mdiArea_->setTabsClosable(true);
  mdiArea_->setTabsMovable(true);

  // A rebuild replaces the panes instead of adding a second pair.
  StatusBar = statusBar();
  StatusBar->setVisible(true);
  ClearPanes();
  QLabel* version = AddPane(0);
  version->setText(VersionPaneText(ProgramVersion()));
  StatusBar->addWidget(version, 1);
  QLabel* cid = AddPane(101);
  cid->setAlignment(Qt::AlignCenter);
  cid->setText(kCidOff);
  cid->setStyleSheet("color: #0000ff;");
  StatusBar->addPermanentWidget(cid);

  if (removed == CommandCatalogue().size()) {
    ui::MsgBox(QStringLiteral("설정된 메뉴가 없습니다.\r\n관리자에게 문의하세요.\r\n\r\n프로그램을 종료합니다."),
               ui::vbOKOnly | ui::vbQuestion, ui::kTitle);
    // Not a normal end: whoever started the program learns that it could not be used.
    EndProgram(1);
  }
}

void frmMain::StatusBar_PaneClick(int paneId) {
  if (paneId != 101) return;
  QLabel* pane = Pane(101);
  if (!pane) return;
  if (pane->text() == kCidOff) {
    pane->setText(kCidStarting);
    bool first = false;
    StartCallerId(first);
  } else {
    pane->setText(kCidOff);
    StopCallerId();
  }
}

frmProg* frmMain::ProgressWindow() { return TransferProgressWindow(); }

void frmMain::mFTP_FileTransferProgress(qint64 lCurrentBytes, qint64 lTotalBytes) {
  ShowTransferProgress(lCurrentBytes, lTotalBytes);
}

std::shared_ptr<net::cFTP> frmMain::OpenUploadClient(const QString& server, const QString& port, const QString& user,
                                                     const QString& password, const QString& folder) {
  mFTP = std::make_shared<net::cFTP>();
  mFTP->FileTransferProgress = [](qint64 current, qint64 total) {
    if (frmMain* m = Instance())
      m->mFTP_FileTransferProgress(current, total);
    else
      ShowTransferProgress(current, total);
  };
  mFTP->TransferState = [] { return gUploadState; };
  if (mFTP->OpenConnection(server, port, user, password)) {
    mFTP->SetModePassive();
    mFTP->SetTransferBinary();
    mFTP->SetFTPDirectory(folder);
  }
  return mFTP;
}

void frmMain::ReleaseUploadClient() {
  UnloadTransferProgressWindow();
  if (mFTP) mFTP->CloseConnection();
  mFTP.reset();
}

bool frmMain::Upload_BaroBillFile(const QString& sfile, const QString& sFullName) {
  auto ftp = OpenUploadClient(ServerSetting("바로빌FTP서버"), ServerSetting("바로빌FTP포트"), gBaroUserId, gBaroPassword,
                              "/");
  gUploadStartTime = double(TickCount());
  gUploadState = 0;
  TransferProgressWindow()->SetCaption(QStringLiteral("파일전송"));
  QString local = sFullName, remote = "/" + sfile;
  if (!ftp->FTPUploadFile(local, remote) && gUploadState == 0) gUploadState = 1;
  ReleaseUploadClient();
  return gUploadState == 0;
}

// ---- commands ----

namespace {

struct TransportCommand {
  int id;
  const QString& caption;
  bool once;  // opens only while no window of its view is open
};

const TransportCommand kTransportCommands[] = {
    {1101, shell::kTransportAllCaption, true},
    {1102, shell::kTransportClientCaption, true},
    {1103, shell::kTransportForwarderCaption, false},
    {1104, shell::kTransportVehicleCaption, false},
    {1105, shell::kTransportOtherCaption, false},
};

// The screen each placing command puts over the client area.
const QMap<int, QString>& PlacedScreens() {
  static const QMap<int, QString> m = {
      {1001, "frm배차일보"},     {1002, "frm거래처등록"},   {1003, "frm차량등록"},
      {1004, "frm화물오더"},
      {1202, "frm거래관리대장"}, {1301, "frm세금계산서"},   {1302, "frm전자세금계산서"},
      {1401, "frm거래대금처리"}, {1402, "frm거래대금조회"}, {1403, "frm수불현황"},
      {1404, "frm일일재무현황"}, {1702, "frm사용자등록"},   {1801, "frm화물정보입력"},
      {1802, "frm회원차량등록"}, {1805, "frm화주오더조회"}, {1807, "frm적립금관리"},
      {1808, "frm포인트조회"},
  };
  return m;
}

}  // namespace

void frmMain::OpenTransportView(int id) {
  for (const TransportCommand& v : kTransportCommands) {
    if (v.id != id) continue;
    if (QPointer<QWidget>& holder = shell::TransportHolder(v.caption); v.once && holder) {
      auto* open = dynamic_cast<ui::Form*>(holder.data());
      if (!open || open->IsLoaded()) return;
    }
    shell::OpenTransportStatus(v.caption);
    return;
  }
}

void frmMain::CommandBars_Execute(int id) {
  if (id == 0) return;
  // While a window has disabled the main window (or a modal window is up) the main window takes no
  // input; a command that reaches it another way (assistive technology pressing a menu entry) is refused
  // as a click would be.
  if (!isEnabled()) return;
  if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != this) return;
  try {
    // A command reaches here only from a menu its rights showed, but the rights may have changed since
    // the menus were built: a command without 조회 opens nothing, as the menus show nothing.
    const QString rightsKey = CommandRightsKey(id);
    if (!rightsKey.isEmpty() && !HasRight(rightsKey, QStringLiteral("조회"))) return;
    if (PlacedScreens().contains(id)) {
      PlaceScreen(ScreenInstance(PlacedScreens().value(id)));
      return;
    }
    switch (id) {
      case 1101: case 1102: case 1103: case 1104: case 1105:
        OpenTransportView(id);
        break;
      case 1201:
        PlaceScreen(ScreenInstance("frm거래명세서"), true);
        break;
      case 1501:
      case 5:
        ShowOwned(ScreenInstance("frm회선관리"), true);
        break;
      case 1502:
        ShowOwned(ScreenInstance("popCID큰창"), false);
        break;
      case 1701: {
        ui::Form* s = ScreenInstance("frm주선사등록");
        QMdiSubWindow* sub = SubWindowOf(s);
        if (!sub) {
          PlaceScreen(s);
          break;
        }
        sub->setGeometry(QRect(QPoint(0, 0), mdiArea_->viewport()->size()));
        ui::DoEvents();
        PlaceScreen(s);
        break;
      }
      case 1703:
        ShowOwned(ScreenInstance("pop전자세금계산서관리"), true);
        break;
      case 1704: {
        ui::Form* web = ui::Forms::Find("frmWebBrowser");
        PlaceScreen(web ? web : new frmWebBrowser());
        break;
      }
      case 1705:
        RunOnDemandUpdate();
        break;
      case 1706: {
        ui::DoEvents();
        OpenUrlInBrowser(ServiceHomePage());
        ui::DoEvents();
        break;
      }
      case 1806: {
        // The shipper order screen is a window of its own: it is laid over the client area.
        ui::Form* s = ScreenInstance("frm화주오더등록");
        s->Load();
        const QPoint origin = mdiArea_->viewport()->mapToGlobal(QPoint(0, 0));
        s->Move(ui::Twips(origin.x()), ui::Twips(origin.y()), ScaleWidth(), ScaleHeight());
        s->show();
        s->raise();
        s->activateWindow();
        break;
      }
      case kExitCommandId:
        if (ui::MsgBox(QStringLiteral("프로그램을 종료하시겠습니까?"), ui::vbYesNo | ui::vbQuestion, ui::kTitle) ==
            ui::vbYes) {
          ui::DoEvents();
          ui::DoEvents();
          EndProgram();
        }
        break;
      default:
        break;
    }
  } catch (const db::Error& e) {
    ui::MsgBox(ErrorRuleMessage(e.number(), e.description()), ui::vbQuestion, ui::kTitle);
  } catch (const std::exception& e) {
    ui::MsgBox(QString::fromUtf8(e.what()), ui::vbQuestion, ui::kTitle);
  }
}

void frmMain::RunOnDemandUpdate() {
  if (ui::MsgBox(QStringLiteral("도르벤을 최신 버전으로 업데이트 하시겠습니까?"), ui::vbYesNo | ui::vbQuestion,
                 ui::kTitle) != ui::vbYes)
    return;
  if (gUpdaterFileName.trimmed().isEmpty()) {
    ui::MsgBox(QStringLiteral("업데이트 정보를 받지 못했습니다.\r\n잠시 후 다시 시도하세요."), ui::vbExclamation,
               ui::kTitle);
    return;
  }
  UpdaterLaunch launch;
  launch.folderUrl = UpdateServer() + kUpdateFolder;
  launch.fileName = gUpdaterFileName;
  launch.arguments = QStringList{launch.folderUrl + gUpdaterArgument, kUpdaterTarget};
  launch.targetFolder = sys::ProgramFolder();
  launch.pauseMs = updatePauseMs;
  launch.start = startProcess;
  QString message;
  if (RunVerifiedUpdater(launch, &message) != UpdaterOutcome::Started) {
    ui::MsgBox(message, ui::vbExclamation, ui::kTitle);
    return;
  }
  EndProgram();
}
