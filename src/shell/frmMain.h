#pragma once
// The main window: an MDI frame whose client area holds the broker's screens as tabs, with the menu bar
// built from the user's menu rights, the status bar, and the hidden objects other screens use.
#include <QDateTime>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QMap>
#include <QPlainTextEdit>
#include <QPointer>
#include <functional>
#include <memory>

#include "platform/ui/Form.h"
#include "platform/ui/MyText.h"
#include "shell/CallerIdLink.h"
#include "shell/Workspace.h"

namespace grid {
class Spread;
}

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QAction;
class frmProg;
namespace net {
class cFTP;
}

// The version the status bar shows (major.minor.revision).
QString ProgramVersion();

// Draws one of the two built-in background pictures (102 for wide screens, 103 for the others).
QImage BuiltInBackground(int number);

class frmMain : public QMainWindow, public shell::Workspace {
 public:
  frmMain();
  ~frmMain() override;

  // The window of the run, or nullptr before it was created.
  static frmMain* Instance();
  // The window of the run, created and loaded when there is none.
  static frmMain* Get();

  // The load sequence: placement, background, title, grid row height, the user's name and phone.
  void Load();
  // Builds or rebuilds the menu bar, the tabbed workspace and the status bar from the user's rights.
  void 메뉴설정신형();
  // Acts on a chosen command id.
  void CommandBars_Execute(int id);
  // Repaints the background and, when the size changed and no screen is loading, fits every open screen.
  void RelayoutScreens();
  void StatusBar_PaneClick(int paneId);
  // One progress event of the running upload.
  void mFTP_FileTransferProgress(qint64 lCurrentBytes, qint64 lTotalBytes);

  // The FTP client of the running upload (one at a time, on this thread).
  static inline std::shared_ptr<net::cFTP> mFTP;
  // Puts a new client into mFTP, its progress shown in frmProg and its stop read from gUploadState, and
  // logs in; only when that worked it is made passive and binary and moved to `folder`.
  static std::shared_ptr<net::cFTP> OpenUploadClient(const QString& server, const QString& port, const QString& user,
                                                     const QString& password, const QString& folder);
  // After an upload: unloads frmProg, closes the connection and releases the client.
  static void ReleaseUploadClient();
  // Puts one file onto the e-tax-invoice service's FTP server under the company's account there, in its
  // root folder as `sfile`; true exactly when it was uploaded (a cancel counts as not). No message.
  static bool Upload_BaroBillFile(const QString& sfile, const QString& sFullName);

  // Puts a screen over the whole client area, shows it and brings it to the front.
  void PlaceScreen(ui::Form* screen, bool showFirst = false) override;
  // Shows a window owned by this one, non-modal, where it is; with `disableMain` the main window takes
  // no input until that window closes.
  void ShowOwned(ui::Form* popup, bool disableMain);
  // The client area's inner size in twips.
  int ScaleWidth() const override;
  int ScaleHeight() const override;
  QWidget* Window() override { return this; }
  QMdiArea* ClientArea() const { return mdiArea_; }
  QMdiSubWindow* SubWindowOf(const QWidget* screen) const;

  // Status-bar panes by id (0 the version, 101 the caller id); nullptr when the bars are not built.
  QLabel* Pane(int id) const { return panes_.value(id); }
  QList<int> PaneIds() const { return panes_.keys(); }
  // The exit command " 프로그램종료 " at the right end of the menu bar; nullptr before the bars are built.
  QAction* ExitCommand() const { return exitCommand_; }
  frmProg* ProgressWindow();

  // Public members other screens use.
  QString currentImageFile;
  bool mdibg_mode = true;
  class QStatusBar* StatusBar = nullptr;
  grid::Spread* spp = nullptr;
  QLabel* pb = nullptr;
  QLineEdit* txtUserID = nullptr;
  QLineEdit* txtCallback = nullptr;
  QLineEdit* txtDestAddr = nullptr;
  QPlainTextEdit* txtText = nullptr;
  QPlainTextEdit* txtResult = nullptr;
  ui::MyText* 우편번호필터 = nullptr;
  ui::MyText* 전화번호필터 = nullptr;
  ui::MyText* 사업자번호필터 = nullptr;
  QMenu* mnuCID확장 = nullptr;
  // The number of the console's row the caller-id menu is popped up for, without "-" and ")".
  QString 팝업전화번호;

  // The caller-id service the link uses; none on a workstation without it (nothing then arrives).
  void SetCallerIdService(std::shared_ptr<shell::CallerIdService> service);
  shell::CallerIdService* CallerIdServiceInUse() const { return callerId_.get(); }
  // A received call for the call list: recorded in the call log under the call's key (once).
  void CID목록추가(const QString& sDate, const QString& sTime, const QString& sCID, const QString& sSender,
                 const QString& sClSeqno);
  void KTOpenAPIX_EventCID(const QString& sCaller, const QString& sCallee, const QString& sresult,
                           const QString& sClSeqno, const QString& sMiSeqno);
  // The caller-id menu's items.
  void mnu전화걸기_Click();
  void mnu문자보내기_Click();
  void mnu친구등록_Click() {}

  // What ends the program and starts the updater; tests replace them (ProgramEndStatus() tells the
  // status asked for).
  std::function<void()> endProgram;
  std::function<bool(const QString&, const QStringList&)> startProcess;
  int updatePauseMs = 1000;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void PlaceBesideTaskbar();
  void LoadBackground();
  void PaintMdiBackground();
  void OpenTransportView(int id);
  void RunOnDemandUpdate();
  void StartCallerId(bool& first) {}
  void StopCallerId() {}
  void CidLoginResult(int code);
  void CidSmsReceived(const QString& first, const QString& second, const QString& text, const QString& key);
  void StoreReceivedSms(QString& date, QString& time, QString& noticeNumber, QString& senderNumber, QString& text,
                        QString& key);
  // Whether an event stamped at `stamp` lets one pass now; a passing event stamps now.
  static bool FiveSecondsSince(QDateTime& stamp);
  void ClearPanes();
  QLabel* AddPane(int id);

  QMdiArea* mdiArea_ = nullptr;
  QWidget* hidden_ = nullptr;
  QImage picSource_;
  QMap<int, QLabel*> panes_;
  QPointer<QAction> exitCommand_;
  bool loaded_ = false;
  int lastWidth_ = 0;
  int lastHeight_ = 0;
  // The zero time until the first event, so that it always passes.
  QDateTime lastCallEventTime_;
  QDateTime lastMessageEventTime_;
  std::shared_ptr<shell::CallerIdService> callerId_;
};

// After sign-in: the main window comes up maximised with its command bars built from the user's rights.
frmMain* OpenMainWindow();

// Ends the program at once (the close of the main window, commands 999 and 1705, the no-menu exit, a
// request of the session to end), without the screens' closing questions; the process returns `status`.
void EndProgram(int status = 0);
// The status the last EndProgram asked for.
int ProgramEndStatus();
