#include "shell/frmLogin.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QWindow>

#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/Placing.h"
#include "shell/CompanyAccount.h"
#include "shell/Database.h"
#include "shell/Helpers.h"
#include "shell/Password.h"
#include "shell/Provision.h"
#include "shell/SharedState.h"
#include "shell/Workstation.h"

namespace {

constexpr int kPictureWidth = 6885;
constexpr int kPictureHeight = 4725;

// The window's face: a rounded card whose corners stay transparent, with the labels of the boxes.
QPixmap LoginPicture() {
  QPixmap pm(ui::Px(kPictureWidth), ui::Px(kPictureHeight));
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QRectF r(0.5, 0.5, pm.width() - 1.0, pm.height() - 1.0);
  QPainterPath card;
  card.addRoundedRect(r, 18, 18);
  QLinearGradient g(0, 0, 0, pm.height());
  g.setColorAt(0, QColor(24, 72, 140));
  g.setColorAt(0.45, QColor(58, 120, 196));
  g.setColorAt(0.4501, QColor(236, 243, 250));
  g.setColorAt(1, QColor(214, 228, 243));
  p.fillPath(card, g);
  p.setPen(QPen(QColor(20, 60, 120), 1.2));
  p.drawPath(card);
  p.setPen(Qt::white);
  QFont title("NanumGothic", 20, QFont::Bold);
  p.setFont(title);
  p.drawText(QRect(0, 30, pm.width(), 40), Qt::AlignHCenter, QStringLiteral("베로탄 전국화물"));
  p.setFont(QFont("NanumGothic", 10));
  p.drawText(QRect(0, 74, pm.width(), 24), Qt::AlignHCenter, QStringLiteral("화주 로그인"));
  p.setPen(QColor(20, 50, 100));
  p.setFont(QFont("NanumGothic", 9, QFont::Bold));
  p.drawText(QRect(ui::Px(300), ui::Px(2670), ui::Px(1200), ui::Px(435)), Qt::AlignVCenter | Qt::AlignRight,
             QStringLiteral("아이디"));
  p.drawText(QRect(ui::Px(300), ui::Px(3260), ui::Px(1200), ui::Px(435)), Qt::AlignVCenter | Qt::AlignRight,
             QStringLiteral("비밀번호"));
  p.setFont(QFont("NanumGothic", 9));
  p.drawText(QRect(ui::Px(1780), ui::Px(3820), ui::Px(1300), ui::Px(260)), Qt::AlignVCenter,
             QStringLiteral("아이디 저장"));
  p.drawText(QRect(ui::Px(3370), ui::Px(3820), ui::Px(1500), ui::Px(260)), Qt::AlignVCenter,
             QStringLiteral("비밀번호 저장"));
  return pm;
}

using ui::Place;

void Question(const QString& text) { ui::Say(text); }

const QString kNewPasswordPrompt =
    QStringLiteral("비밀번호를 새로 설정합니다.\r\n새로 사용될 비밀번호를 입력하고 엔터를 눌러주세요.");
const QString kConfirmPasswordPrompt = QStringLiteral("확인을 위해 새 비밀번호를 한 번 더 입력하세요.");
const QString kPasswordsDiffer = QStringLiteral("두 번 입력한 비밀번호가 서로 다릅니다.\r\n다시 시도해 주십시오.");
const QString kPasswordTaken =
    QStringLiteral("이 아이디의 비밀번호가 다른 곳에서 먼저 설정되었습니다.\r\n설정된 비밀번호로 로그인하세요.");

// Clears the busy flag however the sign-in ends.
struct BusyGuard {
  bool& flag;
  explicit BusyGuard(bool& f) : flag(f) { flag = true; }
  ~BusyGuard() { flag = false; }
};

}  // namespace

namespace {
// The box's caption is part of the window's picture, so the box carries it as its spoken name. The box
// the user types into is the one drawn in light blue, as the focus colour marks it on every other window;
// the other stays white (the default focus colour, nearly the picture's own, would mark the wrong box).
ui::MyText* LoginField(const QString& name, const QString& caption, QWidget* parent) {
  auto* f = new ui::MyText(parent);
  f->setObjectName(name);
  f->setAccessibleName(caption);
  f->setFrame(false);
  f->SetForeColor(QColor(0, 0, 191));
  f->SetBackColor(Qt::white);
  f->SetEditColor(QColor(152, 193, 233));
  return f;
}
}  // namespace

frmLogin::frmLogin() : ui::Form("frmLogin", QStringLiteral("베로탄 로그인")) {
  KeyPreview = true;
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  setAttribute(Qt::WA_TranslucentBackground);

  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setPixmap(LoginPicture());
  Place(Image1, 0, 0, kPictureWidth, kPictureHeight);

  txtID = LoginField("txtID", QStringLiteral("아이디"), this);
  txtID->setFont(QFont("Tahoma", 9, QFont::Bold));
  Place(txtID, 1560, 2670, 3225, 435);

  txtpass = LoginField("txtpass", QStringLiteral("비밀번호"), this);
  // The symbol font's "l" showed as a dot; the dot itself is shown here.
  txtpass->SetPasswordChar(QStringLiteral("●"));
  Place(txtpass, 1560, 3260, 3225, 435);

  Check1 = new QCheckBox(this);
  Check1->setObjectName("Check1");
  Check1->setAccessibleName(QStringLiteral("아이디 저장"));
  Place(Check1, 1530, 3855, 200, 195);
  Check2 = new QCheckBox(this);
  Check2->setObjectName("Check2");
  Check2->setAccessibleName(QStringLiteral("비밀번호 저장"));
  Place(Check2, 3120, 3855, 200, 195);
  Check2->setEnabled(false);
  Check2->setToolTip(QStringLiteral("비밀번호는 안전하게 보관할 곳이 없어 저장하지 않습니다."));

  chameleonButton1 = new QPushButton(QStringLiteral("로그인"), this);
  chameleonButton1->setObjectName("chameleonButton1");
  chameleonButton1->setAccessibleName("chameleonButton1");
  Place(chameleonButton1, 5010, 2670, 1005, 1005);
  connect(chameleonButton1, &QPushButton::clicked, this, [this] { DoLogin(); });

  setTabOrder(txtID, txtpass);
  setTabOrder(txtpass, Check1);
  setTabOrder(Check1, Check2);
  setTabOrder(Check2, chameleonButton1);
}

void frmLogin::Form_Load() {
  setFixedSize(ui::Px(kPictureWidth), ui::Px(kPictureHeight));
  gLoggedIn = false;
  txtpass->SetText(QString());
}

void frmLogin::Form_Activate() {
  // The remembered values fill the boxes on the first activation only, not each time the user returns.
  if (activated_) return;
  activated_ = true;
  QString id = ReadIni("로그인", "아이디", gSettingsPath);
  if (!id.isEmpty()) {
    Check1->setChecked(true);
    txtID->SetText(id);
  }
  // A password is never kept in the settings file (there is no key store here), so none is read back.
  if (!txtID->Text().trimmed().isEmpty()) txtpass->setFocus();
}

void frmLogin::Form_KeyDown(int& keyCode, int shift) {
  if (keyCode == 27) {
    keyCode = 0;
    if (EndProgram) EndProgram();
    else {
      ui::Forms::UnloadAll();
      QCoreApplication::exit(0);
    }
    return;
  }
  if (shift == ui::vbShiftMask) shiftHeld_ = true;
  if (keyCode == 13 && QApplication::focusWidget() == txtpass) {
    keyCode = 0;
    DoLogin();
  }
}

void frmLogin::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && windowHandle()) windowHandle()->startSystemMove();
  ui::Form::mousePressEvent(e);
}

void frmLogin::DoLogin() {
  // A click during the wait for the company database does not start a second sign-in.
  if (busy_) return;
  BusyGuard guard(busy_);
  const QString id = txtID->TextVal();
  const QString typed = txtpass->TextVal();
  if (id.isEmpty()) {
    Question("아이디를 입력하세요.");
    txtID->setFocus();
    return;
  }
  if (typed.isEmpty()) {
    Question("비밀번호를 입력하세요.");
    txtpass->setFocus();
    return;
  }

  bool found = false;
  QString stored;
  if (!RunWithErrorRule(
          [&] {
            db::Recordset rs = gCentralDb->Query("select * from 화주아이디 where 화주아이디 = ?", {id});
            if (rs.IsEOF()) return;
            found = true;
            stored = rs["화주비밀번호"].text();
            gUserName = rs["거래처명"].text();
            gUserPhone = rs["휴대폰"].text();
            gCompanyId = rs["회사아이디"].text();
          },
          ErrorTrap::Always))
    return;
  if (!found) {
    Question("존재하지 않는 아이디 입니다.");
    txtID->setFocus();
    return;
  }
  const bool firstPassword = stored.isEmpty();
  if (firstPassword) {
    if (!SetFirstPassword(id)) return;
  } else if (!password::Verify(typed, stored)) {
    Question("비밀번호가 일치하지 않습니다.");
    txtpass->setFocus();
    return;
  }

  SaveLoginOptions();
  // An older or weaker stored value is replaced once the password has been proven. The sign-in has
  // succeeded by now: a failed write is reported by the error rule and the sign-in goes on.
  if (!firstPassword && password::NeedsRehash(stored)) {
    RunWithErrorRule(
        [&] {
          const QString hashed = password::Hash(typed);
          if (!hashed.isEmpty())
            gCentralDb->Execute("update 화주로그인 set 화주비밀번호 = ? where 화주아이디 = ? and 화주비밀번호 = ?",
                                {hashed, id, stored});
        },
        ErrorTrap::Always);
  }

  if (!OpenCompanyDatabase()) return;
  LoadCompanyValues();
  if (gOpenFirstWindow) gOpenFirstWindow();
  Unload();
}

bool frmLogin::SetFirstPassword(const QString& id) {
  // Cancel on either box ends the attempt without a word.
  const std::optional<QString> answer = ui::PasswordBox(kNewPasswordPrompt, ui::kTitle);
  if (!answer) return false;
  if (!password::IsAcceptableNew(*answer)) {
    ui::MsgBox("비밀번호의 자릿수가 너무 적습니다.\r\n4자리 이상의 문자 혹은 숫자로 구성해 주십시오.",
               ui::vbInformation, ui::kTitle);
    return false;
  }
  const std::optional<QString> again = ui::PasswordBox(kConfirmPasswordPrompt, ui::kTitle);
  if (!again) return false;
  if (*again != *answer) {
    ui::MsgBox(kPasswordsDiffer, ui::vbInformation, ui::kTitle);
    return false;
  }
  const QString hashed = password::Hash(*answer);
  if (hashed.isEmpty()) {
    Question("비밀번호를 저장하지 못했습니다.\r\n잠시 후 다시 시도하세요.");
    return false;
  }
  bool won = false;
  if (!RunWithErrorRule(
          [&] {
            // Only an account that still has no password takes it: of two workstations setting the
            // first password at once, the second finds it set and is refused.
            gCentralDb->Execute(
                "update 화주로그인 set 화주비밀번호 = ? where 화주아이디 = ? "
                "and (화주비밀번호 is null or 화주비밀번호 = '')",
                {hashed, id});
            won = gCentralDb->Scalar("select 화주비밀번호 from 화주아이디 where 화주아이디 = ?", {id}).text() == hashed;
          },
          ErrorTrap::Always))
    return false;
  if (!won) {
    Question(kPasswordTaken);
    txtpass->SetText(QString());
    txtpass->setFocus();
    return false;
  }
  return true;
}

bool frmLogin::OpenCompanyDatabase() {
  bool hasRow = false;
  QString address, name, user, pass;
  if (!RunWithErrorRule(
          [&] {
            db::Recordset rs = gCentralDb->Query("select * from 거래처 where 회사아이디 = ?", {gCompanyId});
            if (rs.IsEOF()) return;
            hasRow = true;
            address = rs["디비주소"].text().trimmed();
            name = rs["디비명"].text().trimmed();
            user = rs["디비아이디"].text().trimmed();
            pass = rs["디비비밀번호"].text().trimmed();
            gCompanyName = rs["거래처명"].text();
            // The company's accounts are kept in its row (the own-company screen and verotan-admin
            // write them there).
            UseCompanyAccount({rs["가상계좌"].text().trimmed(), rs["가상계좌은행"].text().trimmed(),
                               rs["은행"].text().trimmed(), rs["계좌번호"].text().trimmed(),
                               rs["사업자명"].text().trimmed()});
            gBaroCorpNum = rs["바로빌사업자"].text();
            gBaroUserId = rs["바로빌아이디"].text();
            gBaroPassword = rs["바로빌비밀번호"].text();
          },
          ErrorTrap::Always))
    return false;
  if (!hasRow) {
    // Without its registry row the company has no database, and every working screen needs it.
    Question("회사 정보가 등록되어 있지 않아 회사 데이터베이스를 열 수 없습니다.\r\n관리자에게 문의하세요.");
    return false;
  }
  QString description;
  try {
    description = CompanyDatabaseDescription(address, name, gCentralDb ? gCentralDb->description() : QString());
  } catch (const db::Error& e) {
    Question("회사 데이터베이스를 열 수 없습니다.\r\n" + e.description());
    return false;
  }
  try {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A company file that is missing, empty or damaged is reported, never made anew.
    auto company = OpenExistingCatalog({description, user, pass, QStringLiteral("회사 데이터베이스")});
    // The company database gets the steps that later versions added.
    CreateCatalog(*company, "company");
    QApplication::restoreOverrideCursor();
    if (gCompanyDb) gCompanyDb->Close();
    gCompanyDb = company;
  } catch (const db::SchemaNeedsAdministrator& e) {
    QApplication::restoreOverrideCursor();
    Question(CatalogUpdateNeededMessage(QStringLiteral("회사 데이터베이스"), description, e.description(),
                                        QStringLiteral("다시 로그인하십시오")));
    return false;
  } catch (const db::SchemaError& e) {
    QApplication::restoreOverrideCursor();
    Question(e.description());
    return false;
  } catch (const std::exception& e) {
    QApplication::restoreOverrideCursor();
    const auto* dbError = dynamic_cast<const db::Error*>(&e);
    Question(CompanyDatabaseMessage(description, dbError ? dbError->description() : QString::fromUtf8(e.what())));
    return false;
  }
  return true;
}

void frmLogin::LoadCompanyValues() {
  RunWithErrorRule(
      [&] {
        db::Recordset rs = gCompanyDb->Query("select * from 거래처정보 where 거래처명 = ?", {gUserName});
        if (!rs.IsEOF()) gBusinessAddress = rs["사업장주소1"].text().trimmed();
        db::Recordset own = gCompanyDb->Query("select * from 주선사정보 where 기본사용자 = 1 order by 일련번호", {});
        // Where a withdrawal's notice goes.
        if (!own.IsEOF()) gOwnMobileNumber = own["휴대폰번호"].text().trimmed();
        // A row that never received a copy of the default entity: its bank details are the entity's own.
        if (!gOwnBankName.isEmpty() || !gOwnAccountNumber.isEmpty()) return;
        if (!own.IsEOF()) {
          // 은행 holds "bank/holder" as the entity screen labels it.
          QString bank = own["은행"].text().trimmed();
          gOwnBankName = bank.section('/', 0, 0).trimmed();
          gOwnAccountHolder = bank.contains('/') ? bank.section('/', 1).trimmed() : own["사업자명"].text().trimmed();
          gOwnAccountNumber = own["계좌번호"].text().trimmed();
        }
      },
      ErrorTrap::Always);
}

void frmLogin::SaveLoginOptions() {
  gLoginId = txtID->TextVal();
  WriteIni("로그인", "아이디", Check1->isChecked() ? txtID->TextVal() : QString(), gSettingsPath);
  // No key store on this system: the password is never written to the file.
  WriteIni("로그인", "비밀번호", QString(), gSettingsPath);
  WriteIni("로그인", "정보저장", !Check1->isChecked() && !Check2->isChecked() ? "아니오" : "예", gSettingsPath);
  gLoggedIn = true;
  // The Shift switch that turned the error rule off for the whole run is not kept.
  gNoErrorTrap = false;
}

void frmLogin::ShowUnreadNotices() {
  RunWithErrorRule(
      [&] {
        gSql = QStringList{
            "SELECT v.INO, v.SENDERID, v.EDAY, v.EDAY2, v.TITLE, v.CONT, v.SHOW,",
            "       substr(v.EDAY, 5, 2) || '-' || substr(v.EDAY, 7, 2) AS vv,",
            "       CASE WHEN C.PHONEID IS NULL THEN '' ELSE 'READ' END AS ISREAD",
            "  FROM vw_notice_private v LEFT OUTER JOIN NOTICE_PRIVATE_READ C ON v.INO = C.INO AND C.PHONEID = ?",
            " WHERE (v.SENDERID = 'VEROTAN') AND (C.PHONEID IS NULL)",
            " ORDER BY v.INO DESC"}
                   .join("\r\n");
        db::Recordset rs = gCentralDb->Query(gSql, {gCompanyId});
        for (; !rs.IsEOF(); rs.MoveNext()) {
          auto* pop = new pop공지사항();
          gNoticePopups.append(pop);
          pop->SetCaption(QStringLiteral("공지사항"));
          pop->Load();
          ui::DoEvents();
          pop->vIno = rs["INO"].text().trimmed();
          QString day = rs["EDAY2"].text();
          QDate d = QDate::fromString(day.left(10), "yyyy-MM-dd");
          if (!d.isValid()) d = QDate::fromString(day.left(8), "yyyyMMdd");
          pop->공지일자->setText(d.isValid() ? d.toString("yyyy-MM-dd") : day);
          pop->공지제목->setText(rs["TITLE"].text());
          pop->공지내용->setPlainText(rs["CONT"].text());
          pop->setParent(this, pop->windowFlags() | Qt::Window);
          pop->Show();
        }
      },
      ErrorTrap::Always);
}

// ---- clsOnTop ----

namespace {
// A window that has its native window keeps it: Qt would make a new one for the changed flag, hiding and
// showing the window, and a window system that still delivers to the old one (its activation) would
// leave Qt holding a window that is gone.
void StayOnTop(QWidget* w, bool on) {
  if (!w) return;
  QWindow* native = w->windowHandle();
  if (!native) {
    w->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    return;
  }
  const Qt::WindowFlags flags = on ? w->windowFlags() | Qt::WindowStaysOnTopHint : w->windowFlags() & ~Qt::WindowStaysOnTopHint;
  w->overrideWindowFlags(flags);
  native->setFlags(flags);
}
}  // namespace

void clsOnTop::MakeTopMost(QWidget* hWnd) { StayOnTop(hWnd, true); }

void clsOnTop::MakeNormal(QWidget* hWnd) { StayOnTop(hWnd, false); }

// ---- pop공지사항 ----

pop공지사항::pop공지사항() : ui::Form("pop공지사항", QStringLiteral("공지사항")) {
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  auto* heading = new QLabel(QStringLiteral("공지사항"), this);
  heading->setObjectName("Label19");
  heading->setFont(QFont("NanumGothic", 12, QFont::Bold));
  heading->setGeometry(16, 10, 400, 28);
  auto label = [this](const QString& text, int y) {
    auto* l = new QLabel(text, this);
    l->setObjectName("MyLabel1");
    l->setGeometry(16, y, 70, 24);
  };
  label(QStringLiteral("공지제목"), 48);
  label(QStringLiteral("공지일자"), 78);
  label(QStringLiteral("공지내용"), 108);
  공지제목 = new QLineEdit(this);
  공지제목->setObjectName("공지제목");
  공지제목->setReadOnly(true);
  공지제목->setGeometry(90, 48, 410, 24);
  공지일자 = new QLineEdit(this);
  공지일자->setObjectName("공지일자");
  공지일자->setReadOnly(true);
  공지일자->setGeometry(90, 78, 120, 24);
  공지내용 = new QTextEdit(this);
  공지내용->setObjectName("공지내용");
  공지내용->setReadOnly(true);
  공지내용->setGeometry(90, 108, 410, 220);
  공지읽음 = new QCheckBox(QStringLiteral("공지를 읽었으며 다시 표시하지 않습니다."), this);
  공지읽음->setObjectName("공지읽음");
  공지읽음->setGeometry(16, 340, 330, 24);
  menuButton = new QPushButton(QStringLiteral("닫  기"), this);
  menuButton->setObjectName("menuButton");
  menuButton->setGeometry(420, 336, 80, 30);
  Command3 = new QPushButton(QStringLiteral("×"), this);
  Command3->setObjectName("Command3");
  Command3->setGeometry(480, 10, 24, 24);
  connect(menuButton, &QPushButton::clicked, this, [this] { menuButton_Click(); });
  connect(Command3, &QPushButton::clicked, this, [this] {
    gNoticePopups.removeAll(this);
    Unload();
  });
}

void pop공지사항::Form_Load() {
  clsOnTop().MakeTopMost(this);
  setFixedSize(516, 380);
}

void pop공지사항::menuButton_Click() {
  if (공지읽음->isChecked()) {
    bool ok = false;
    qint64 ino = vIno.trimmed().toLongLong(&ok);
    if (ok)
      RunWithErrorRule(
          [&] { gCentralDb->Execute("INSERT INTO NOTICE_PRIVATE_READ (PHONEID, INO) values (?, ?)", {gCompanyId, ino}); },
          ErrorTrap::Always);
  }
  gNoticePopups.removeAll(this);
  Unload();
}

void pop공지사항::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && windowHandle()) windowHandle()->startSystemMove();
  ui::Form::mousePressEvent(e);
}

// ---- ShowLoginWindow ----

void ShowLoginWindow() {
  FixWorkstationId();
  gLoggedIn = false;
  auto* login = ui::Forms::Get<frmLogin>();
  login->Load();
  QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect(0, 0, 1024, 768);
  login->move(screen.x() + (screen.width() - login->width()) / 2, screen.y() + (screen.height() - login->height()) / 2);
  login->Show();
}
