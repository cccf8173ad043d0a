/*
 * Builds the service settings window in code, fills it on load from the company's row of the
 * central 거래처 table, and writes it back through 내용저장. The four buttons all pass through
 * 버튼배열_Click. Sign-up opens a separate window. The certificate and seal buttons share
 * OpenRegistrationPage, each passing a pointer to its own client method. Saving writes the row
 * with WriteMembership and then hands the same values to UseMembership. client_ is created in
 * Form_Load, so the two registration pages are reached only after the window has loaded.
 */
#include "etax/pop전자세금계산서관리.h"

#include "controls/rLabel.h"
#include "etax/Membership.h"
#include "etax/popWeb.h"
#include "etax/pop바로빌신규가입.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Placing.h"
#include "shell/Database.h"
#include "shell/Rights.h"
#include "shell/SharedState.h"
#include "shell/frmMain.h"
#include "shell/Helpers.h"

using ui::Named;
using ui::Place;

namespace {
// Rows are laid out in twips: row i sits at kRowTop + kRowStep*i, so the last box row (i=4) is at
// 150+1920=2070 and the notice at 150+2400+120=2670, which stays inside the 3150-high panel.
constexpr int kRowTop = 150, kRowStep = 480, kFieldLeft = 1750, kFieldWidth = 2900, kButtonLeft = 4850;
const ScreenRightsKey kRightsKey("frm전자세금계산서관리");
const QString kUnknownCompany = QStringLiteral("등록되지 않은 주선사입니다.\r\n베로탄에 문의하세요.");
}  // namespace

pop전자세금계산서관리::pop전자세금계산서관리() : ui::Form("pop전자세금계산서관리", QStringLiteral("전자세금계산서설정")) {
  SSPanel1 = Named(new QFrame(this), "SSPanel1");
  Place(SSPanel1, 0, 0, 6700, 3150);
  const QStringList labels = {"연동개시일자", "연동사업자번호", "관리자 아이디", "관리자 비밀번호", "이메일주소"};
  // Control names are the captions without their spaces; the order of both lists fixes which box
  // lands in which member below.
  const QStringList names = {"연동개시일자", "연동사업자번호", "관리자아이디", "관리자비밀번호", "이메일주소"};
  std::array<rTextBox*, 5> boxes{};
  // boxes is filled in the order of names, and the five assignments that follow rely on that
  // order.
  for (int i = 0; i < 5; ++i) {
    auto* label = Named(new rLabel(SSPanel1), "lbl" + names[i]);
    label->SetCaption(labels[i]);
    Place(label, 120, kRowTop + kRowStep * i, 1550, 390);
    boxes[i] = Named(new rTextBox(SSPanel1), names[i]);
    Place(boxes[i], kFieldLeft, kRowTop + kRowStep * i, kFieldWidth, 390);
  }
  연동개시일자 = boxes[0];
  연동사업자번호 = boxes[1];
  관리자아이디 = boxes[2];
  관리자비밀번호 = boxes[3];
  이메일주소 = boxes[4];
  연동개시일자->SetTextType(ui::kTextDate);
  연동개시일자->SetDateDevider(1);
  연동개시일자->SetMaxlength(11);
  연동사업자번호->SetTextType(ui::kTextBusinessNumber);
  연동사업자번호->SetMaxlength(13);
  관리자아이디->SetIMEMode(8);
  // The service password is a secret: masked like every password of the program.
  관리자비밀번호->SetPasswordChar("*");
  관리자비밀번호->SetIMEMode(3);
  이메일주소->SetIMEMode(8);

  const QStringList captions = {"신규가입", "공인인증서 등록", "인감등록", "내용저장"};
  for (int i = 0; i < 4; ++i) {
    버튼배열[i] = Named(new rButton(SSPanel1), QString("버튼배열(%1)").arg(i));
    버튼배열[i]->SetCaption(captions[i]);
    Place(버튼배열[i], kButtonLeft, kRowTop + kRowStep * i, 1700, 420);
    // i is captured by value, so each button reports its own index.
    connect(버튼배열[i], &rButton::Click, this, [this, i] { 버튼배열_Click(i); });
  }
  안내 = Named(new QLabel(QStringLiteral("※ 바로빌 서비스에 가입하신 적이 없다면 신규가입을 눌러서 가입해주세요."), SSPanel1),
               "안내");
  Place(안내, 120, kRowTop + kRowStep * 5 + 120, 6460, 390);
  ColourBoxes(this);
}

pop전자세금계산서관리::~pop전자세금계산서관리() = default;

void pop전자세금계산서관리::Form_Load() {
  // The window takes the panel's size, which the constructor set with Place.
  resize(SSPanel1->size());
  // What is typed fits the column it is saved into, alike on both engines.
  for (auto [box, column] : {std::pair<QWidget*, const char*>{관리자아이디, "바로빌아이디"}, {관리자비밀번호, "바로빌비밀번호"},
                             {이메일주소, "email"}})
    LimitBoxToColumn(box, gCentralDb.get(), "거래처", QString::fromUtf8(column));
  // client_ is created after this guarded block and outside it, so it exists whatever the read
  // does.
  RunWithErrorRule(
      [this] {
        if (!gCentralDb) return;
        db::Recordset rs = gCentralDb->Query("select * from 거래처 where 회사아이디 = ?", {gCompanyId});
        // With no central database or no row for gCompanyId, the boxes stay empty.
        if (rs.IsEOF()) return;
        연동개시일자->SetText(rs["연동개시일자"].text());
        // The business number box is filled from the column 바로빌사업자, not from a column of its own
        // name.
        연동사업자번호->SetText(rs["바로빌사업자"].text());
        관리자아이디->SetText(rs["바로빌아이디"].text());
        관리자비밀번호->SetText(rs["바로빌비밀번호"].text());
        이메일주소->SetText(rs["email"].text());
      },
      ErrorTrap::Always);
  client_ = std::make_unique<etax::BaroService_TI>();
}

void pop전자세금계산서관리::Form_Unload(int&) {
  // Re-enables the main window when the settings window closes; if there is no main window,
  // nothing happens.
  if (frmMain* m = frmMain::Instance()) m->setEnabled(true);
}

void pop전자세금계산서관리::버튼배열_Click(int index) {
  // The index follows the order of 버튼배열; any other index does nothing.
  switch (index) {
    case 0: OpenSignUp(); break;
    case 1: OpenCertificateRegist(); break;
    case 2: OpenSealRegist(); break;
    case 3: SaveServiceSettings(); break;
    default: break;
  }
}

void pop전자세금계산서관리::SaveServiceSettings() {
  // Checks run in order: the right to save, a known company, then the user's confirmation. Each
  // early return writes nothing.
  if (!HasRight(kRightsKey, QStringLiteral("저장"))) return;
  if (gCompanyId.isEmpty()) {
    ui::MsgBox(kUnknownCompany, ui::vbQuestion);
    return;
  }
  if (ui::MsgBox(QStringLiteral("입력하신 내용을 저장하시겠습니까?"), ui::vbYesNo | ui::vbQuestion) != ui::vbYes) return;
  // The aggregate is filled by position, so the five values must follow the field order of
  // ServiceMembership. The date is trimmed text, while the others come from TextVal.
  const ServiceMembership m{연동사업자번호->TextVal(), 관리자아이디->TextVal(), 관리자비밀번호->TextVal(),
                            연동개시일자->Text().trimmed(), 이메일주소->TextVal()};
  int changed = 0;
  // Without a central database, changed stays 0 and the unknown-company message follows. A failed
  // write returns here, before that check and before UseMembership.
  if (!RunWithErrorRule([&] { changed = gCentralDb ? WriteMembership(*gCentralDb, gCompanyId, m) : 0; },
                        ErrorTrap::Always))
    return;
  // A company without its registry row has nowhere to keep the settings: saying nothing would read as saved.
  if (changed == 0) {
    ui::MsgBox(kUnknownCompany, ui::vbQuestion);
    return;
  }
  // The open screens work on with the membership just saved.
  UseMembership(m);
}

void pop전자세금계산서관리::OpenSignUp() {
  // The overwrite warning appears only when the id box already holds text; with a blank id,
  // sign-up opens directly.
  if (!관리자아이디->TextVal().isEmpty() &&
      ui::MsgBox(QStringLiteral("기존의 가입정보가 있습니다.\r\n새로 가입하시게되면 기존정보가 새로운 정보로 바뀝니다.\r\n"
                                "그래도 계속하시겠습니까?"),
                 ui::vbYesNo | ui::vbQuestion) != ui::vbYes)
    return;
  (new pop바로빌신규가입())->Show(true);
}

void pop전자세금계산서관리::OpenRegistrationPage(
    const QString& caption,
    QString (etax::BaroService_TI::*page)(const QString&, const QString&, const QString&, const QString&)) {
  RunWithErrorRule(
      [&] {
        // The page is requested with the values currently on the screen, so edits that have not
        // been saved are sent too.
        const QString address = (client_.get()->*page)(etax::BaroCertKey(), 연동사업자번호->TextVal(),
                                                       관리자아이디->TextVal(), 관리자비밀번호->TextVal());
        ShowServicePage(caption, address);
      },
      ErrorTrap::Always);
}

void pop전자세금계산서관리::OpenCertificateRegist() {
  OpenRegistrationPage(QStringLiteral("공인인증서 등록"), &etax::BaroService_TI::GetCertificateRegistURL);
}

void pop전자세금계산서관리::OpenSealRegist() {
  OpenRegistrationPage(QStringLiteral("인감 등록"), &etax::BaroService_TI::GetJicInRegistURL);
}
