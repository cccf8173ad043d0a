/*
 * Builds a sign-up form for the service in code, with every control placed in twips on one panel
 * and required inputs tinted. The business number is checked first with the 가입회원여부 검사 button. Only
 * a non-member answer unlocks the dependent inputs and address search and prefills them from the
 * default 주선사정보 row. Emptying the number locks and clears everything again. 가입하기 validates the
 * inputs, registers with the service, then stores the membership centrally and in an open settings
 * window. The accepted number and id are remembered so a failed save can be retried without
 * registering again.
 */
#include "etax/pop바로빌신규가입.h"

#include <QPointer>

#include "etax/Membership.h"
#include "etax/pop전자세금계산서관리.h"
#include "platform/sys/Sys.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Placing.h"
#include "shell/Database.h"
#include "shell/SharedState.h"
#include "users_company/pop우편번호.h"
#include "users_company/pop주소찾기.h"
#include "shell/Helpers.h"

using ui::Named;
using ui::Place;

namespace {

// These are layout measures in twips.
constexpr int kTop = 150, kStep = 450, kLabelLeft = 120, kLabelWidth = 1400, kFieldLeft = 1600, kWide = 5400;
// The colour of the inputs a sign-up needs.
const QColor kRequired(255, 255, 204);

using ui::Say;

// For example, Row(20) = 150 + 450 × 20 = 9150.
int Row(int r) { return kTop + kStep * r; }

}  // namespace

pop바로빌신규가입::pop바로빌신규가입() : ui::Form("pop바로빌신규가입", QStringLiteral("바로빌 신규가입")) {
  SSPanel1 = Named(new QFrame(this), "SSPanel1");
  // The panel spans 1600 + 5400 + 150 = 7150 twips wide and Row(21) + 300 = 9900 high. Form_Load
  // later sizes the window to it.
  Place(SSPanel1, 0, 0, kFieldLeft + kWide + 150, Row(21) + 300);
  auto label = [this](const QString& text, int left, int top, int width = kLabelWidth) {
    auto* l = new QLabel(text, SSPanel1);
    Place(l, left, top, width, 390);
    return l;
  };
  auto box = [this](const QString& name, int left, int top, int width, bool required = true) {
    auto* b = Named(new ui::MyText(SSPanel1), name);
    Place(b, left, top, width, 390);
    b->SetIMEMode(10);
    if (required) b->SetBackColor(kRequired);
    return b;
  };
  auto field = [&](const QString& caption, const QString& name, int row, int width = kWide, bool required = true) {
    label(caption, kLabelLeft, Row(row));
    return box(name, kFieldLeft, Row(row), width, required);
  };
  auto button = [this](int index, const QString& caption, int left, int top, int width, int height = 420) {
    // Each button is named "cmdArr(index)" and stored in cmdArr at that index. Its click reaches
    // cmdArr_Click with the same index.
    auto* b = Named(new rButton(SSPanel1), QString("cmdArr(%1)").arg(index));
    b->SetCaption(caption);
    Place(b, left, top, width, height);
    connect(b, &rButton::Click, this, [this, index] { cmdArr_Click(index); });
    cmdArr[index] = b;
  };
  auto phone = [&](const QString& caption, const QString& prefix, int row, const QStringList& codes, bool required) {
    label(caption, kLabelLeft, Row(row));
    auto* list = Named(new QComboBox(SSPanel1), prefix + "국번");
    // An empty first entry allows an unselected code, which 회원가입 reports as missing.
    list->addItems(QStringList{QString()} + codes);
    Place(list, kFieldLeft, Row(row), 1000, 390);
    label("-", kFieldLeft + 1030, Row(row), 150);
    auto* first = box(prefix + "1", kFieldLeft + 1200, Row(row), 1200, required);
    label("-", kFieldLeft + 2430, Row(row), 150);
    auto* second = box(prefix + "2", kFieldLeft + 2600, Row(row), 1200, required);
    return std::tuple{list, first, second};
  };

  사업자번호 = field("사업자번호", "사업자번호", 0, 2000);
  사업자번호->SetTextType(ui::kTextBusinessNumber);
  사업자번호->SetMaxlength(13);
  button(45, "가입회원여부 검사", kFieldLeft + 2100, Row(0), 1800);
  회사명 = field("회사명", "회사명", 1);
  대표자 = field("대표자", "대표자", 2);
  업태 = field("업태", "업태", 3);
  종목 = field("종목", "종목", 4);
  label("주소", kLabelLeft, Row(5));
  우편번호 = box("우편번호", kFieldLeft, Row(5), 1200, false);
  button(3, "주소찾기", kFieldLeft + 1300, Row(5), 1200);
  주소1 = box("주소1", kFieldLeft, Row(6), kWide);
  주소2 = box("주소2", kFieldLeft, Row(7), kWide);
  담당자 = field("담당자이름", "담당자", 8);
  주민등록번호 = field("주민등록번호", "주민등록번호", 9, 2000);
  주민등록번호->SetTextType(ui::kTextCorporateNumber);  // 000000-0000000
  주민등록번호->SetMaxlength(15);
  직책 = field("직책", "직책", 10, 2000, false);
  아이디 = field("아이디", "아이디", 11, 1500);
  label("영문/숫자를 포함하여 6~20자리로 입력", kFieldLeft + 1600, Row(11), kWide - 1600);
  비밀번호 = field("비밀번호", "비밀번호", 12, 1500);
  label("영문/숫자/특수문자를 혼합 6~20자리로 입력", kFieldLeft + 1600, Row(12), kWide - 1600);
  비밀번호확인 = field("비밀번호확인", "비밀번호확인", 13, 1500);
  for (ui::MyText* secret : {비밀번호, 비밀번호확인}) {
    secret->SetPasswordChar("*");
    secret->SetIMEMode(3);
  }
  const QStringList phoneCodes = {"02",  "031", "032", "033", "041", "042", "043", "051", "052",
                                  "053", "054", "055", "061", "062", "063", "064", "070", "0505"};
  std::tie(전화국번, 전화1, 전화2) = phone("전화", "전화", 14, phoneCodes, true);
  std::tie(휴대폰국번, 휴대폰1, 휴대폰2) =
      phone("휴대폰", "휴대폰", 15, {"010", "011", "016", "017", "018", "019"}, true);
  // The fax list takes the first 17 phone codes, which drops "0505", then appends 080, 0303, 0502
  // and 0505.
  std::tie(팩스국번, 팩스1, 팩스2) =
      phone("팩스", "팩스", 16, phoneCodes.mid(0, 17) + QStringList{"080", "0303", "0502", "0505"}, false);
  이메일 = field("이메일", "이메일", 17);
  // This hidden box holds "OK" after a successful member check. 회원가입 refuses to go on while it is
  // empty.
  가입회원검사결과 = Named(new ui::MyText(SSPanel1), "가입회원검사결과");
  가입회원검사결과->hide();

  auto* sample = new QLabel(SSPanel1);
  sample->setAutoFillBackground(true);
  sample->setStyleSheet(QString("background-color: %1; border: 1px solid gray;").arg(kRequired.name()));
  Place(sample, kLabelLeft, Row(18) + 60, 300, 270);
  label("이 색상은 필수입력사항입니다.", kLabelLeft + 400, Row(18), kWide);
  label("입력된 내용은 저장되지 않고 바로빌 가입에만 사용됩니다.", kLabelLeft, Row(19), kFieldLeft + kWide);
  button(1, "가입하기", kFieldLeft, Row(20), 1500, 500);
  button(0, "닫기", kFieldLeft + 1700, Row(20), 1500, 500);

  사업자번호->Change = [this] { 사업자번호_Change(); };
  // Enter (13) is consumed by zeroing keyCode. The address box, postcode box and detail box are
  // then handed to FindAddressForSignUp.
  주소1->KeyDown = [this](int& keyCode, int&) {
    if (keyCode != 13) return;
    keyCode = 0;
    FindAddressForSignUp(주소1, 우편번호, 주소2);
  };
  // Everything but the business number starts locked until the member check succeeds.
  for (QWidget* w : DependentInputs()) w->setEnabled(false);
  cmdArr[3]->SetEnabled(false);
}

pop바로빌신규가입::~pop바로빌신규가입() = default;

// The business number and 우편번호 are not included, so they are never locked here.
QList<QWidget*> pop바로빌신규가입::DependentInputs() const {
  return {회사명, 대표자, 업태, 종목, 주소1, 주소2, 담당자, 주민등록번호, 직책, 아이디, 비밀번호,
          비밀번호확인, 전화국번, 전화1, 전화2, 휴대폰국번, 휴대폰1, 휴대폰2, 이메일, 팩스국번, 팩스1, 팩스2};
}

void pop바로빌신규가입::Form_Load() {
  resize(SSPanel1->size());
  // What is typed fits the column it is saved into, alike on both engines.
  for (auto [box, column] : {std::pair<QWidget*, const char*>{아이디, "바로빌아이디"}, {비밀번호, "바로빌비밀번호"},
                             {비밀번호확인, "바로빌비밀번호"}, {이메일, "email"}})
    LimitBoxToColumn(box, gCentralDb.get(), "거래처", QString::fromUtf8(column));
  // The service client is created here. 가입회원조회 and 회원가입 dereference it, so Form_Load must run
  // before any button is used.
  client_ = std::make_unique<etax::BaroService_TI>();
  RunWithErrorRule(
      [this] {
        if (!gCompanyDb) return;
        db::Recordset rs = gCompanyDb->Query("select * from 주선사정보 where 기본사용자 = 1");
        if (!rs.IsEOF()) 사업자번호->SetText(rs["사업자번호"].text().trimmed());
      },
      ErrorTrap::Always);
}

void pop바로빌신규가입::cmdArr_Click(int index) {
  // 0 closes the form, 1 signs up, 45 checks membership and 3 searches for a postcode.
  switch (index) {
    case 0: Unload(); break;
    case 1: 회원가입(); break;
    case 45: 가입회원조회(); break;
    case 3: FindPostcode(); break;
    default: break;
  }
}

void pop바로빌신규가입::사업자번호_Change() {
  // Any non-empty number returns at once. Only emptying the box resets the form.
  if (!사업자번호->TextVal().isEmpty()) return;
  for (QWidget* w : DependentInputs()) w->setEnabled(false);
  가입회원검사결과->SetText(QString());
  cmdArr[3]->SetEnabled(false);
  for (ui::MyText* t : {회사명, 대표자, 업태, 종목, 주소1, 주소2, 우편번호, 담당자, 주민등록번호, 직책, 아이디, 비밀번호,
                        비밀번호확인, 전화1, 전화2, 휴대폰1, 휴대폰2, 이메일, 팩스1, 팩스2})
    t->SetText(QString());
  // Index -1 clears the selection, so currentText is empty again.
  for (QComboBox* list : {전화국번, 휴대폰국번, 팩스국번}) list->setCurrentIndex(-1);
}

void pop바로빌신규가입::가입회원조회() {
  // The format is checked locally before the service is asked.
  if (!ui::IsValidBusinessNumber(사업자번호->TextVal())) {
    Say("사업자번호를 올바르게 입력하세요.");
    사업자번호->setFocus();
    return;
  }
  가입회원검사결과->SetText(QString());
  qint32 answer = 0;
  if (!RunWithErrorRule(
          [&] { answer = client_->CheckCorpIsMember(etax::BaroCertKey(), etax::BaroPartnerCorpNum(), 사업자번호->TextVal()); },
          ErrorTrap::Always))
    return;
  // -2 means the member withdrew, -1 means a closed business and 1 means already a member. Only 0
  // continues; any other answer stops the sign-up.
  switch (answer) {
    case -2: Say("탈퇴한 회원입니다.\r\n가입을 진행할 수 없습니다."); return;
    case -1: Say("휴업이나 폐업된 사업자입니다.\r\n가입을 진행 하실수 없습니다."); return;
    case 1:
      Say("이미 가입된 사업자번호입니다.\r\n가입회원관리는 바로빌사이트에 직접 로그인해서 처리하세요.");
      return;
    case 0: break;
    default: Say("조회결과를 알수 없어서 계속 진행할 수 없습니다."); return;
  }
  for (QWidget* w : DependentInputs()) w->setEnabled(true);
  cmdArr[3]->SetEnabled(true);
  가입회원검사결과->SetText("OK");
  RunWithErrorRule(
      [this] {
        if (!gCompanyDb) return;
        db::Recordset rs = gCompanyDb->Query("select * from 주선사정보 where 기본사용자 = 1");
        if (rs.IsEOF()) return;
        // Missing columns or a missing row leave the boxes as they were. Inputs without a column
        // here, such as 주소2, are not filled.
        const auto put = [&rs](ui::MyText* box, const char* column) { box->SetText(rs[column].text().trimmed()); };
        put(회사명, "사용자상호");
        put(대표자, "대표자명");
        put(업태, "업태");
        put(종목, "종목");
        put(주소1, "주소1");
        put(담당자, "담당자");
        put(이메일, "이메일주소");
      },
      ErrorTrap::Always);
  회사명->setFocus();
}

void pop바로빌신규가입::회원가입() {
  struct Check {
    bool failed;
    const char* message;
    QWidget* focus;
  };
  // All conditions are evaluated up front, but only the first failure in this order is reported.
  // The member check and 주소1 have no focus target because both are filled through buttons.
  const Check checks[] = {
      {가입회원검사결과->Text().isEmpty(), "사업자번호를 입력하고 가입회원여부를 먼저 검사하세요.", nullptr},
      {회사명->TextVal().isEmpty(), "회사명을 입력하세요.", 회사명},
      {대표자->TextVal().isEmpty(), "대표자 성명을 입력하세요.", 대표자},
      {업태->TextVal().isEmpty(), "업태를 입력하세요.", 업태},
      {종목->TextVal().isEmpty(), "종목을 입력하세요.", 종목},
      {주소1->TextVal().isEmpty(), "주소찾기를 눌러서 주소를 입력하세요.", nullptr},
      {주소2->TextVal().isEmpty(), "상세주소를 입력하세요.", 주소2},
      {담당자->TextVal().isEmpty(), "담당자를 입력하세요.", 담당자},
      {주민등록번호->TextVal().isEmpty(), "주민등록번호를 입력하세요.", 주민등록번호},
      {!ui::IsValidResidentNumber(주민등록번호->TextVal()), "주민등록번호를 올바르게 입력하세요.", 주민등록번호},
      {아이디->TextVal().isEmpty(), "아이디를 입력하세요.", 아이디},
      {비밀번호->TextVal().isEmpty(), "비밀번호를 입력하세요.", 비밀번호},
      {비밀번호확인->TextVal().isEmpty(), "비밀번호확인을 입력하세요.", 비밀번호확인},
      {비밀번호->TextVal() != 비밀번호확인->TextVal(), "비밀번호와 비밀번호 확인이 서로 일치하지 않습니다.", 비밀번호확인},
      {전화국번->currentText().isEmpty(), "전화 식별번호를 선택하세요.", 전화국번},
      {전화1->TextVal().isEmpty(), "전화번호를 입력하세요.", 전화1},
      {전화2->TextVal().isEmpty(), "전화번호를 입력하세요.", 전화2},
      {휴대폰국번->currentText().isEmpty(), "휴대폰 식별번호를 선택하세요.", 휴대폰국번},
      {휴대폰1->TextVal().isEmpty(), "휴대폰번호를 입력하세요.", 휴대폰1},
      {휴대폰2->TextVal().isEmpty(), "휴대폰번호를 입력하세요.", 휴대폰2},
      {이메일->TextVal().isEmpty(), "이메일주소를 입력하세요.", 이메일},
  };
  for (const Check& c : checks) {
    if (!c.failed) continue;
    Say(QString::fromUtf8(c.message));
    if (c.focus) c.focus->setFocus();
    return;
  }
  const QString corpNum = 사업자번호->TextVal();
  const QString userId = 아이디->TextVal();
  // The service took this company already in this window; only the keeping of it is left to do.
  const bool accepted = corpNum == acceptedCorpNum_ && userId == acceptedUserId_;
  if (!accepted) {
    if (ui::MsgBox(QStringLiteral("바로빌서비스에 신규가입 하시겠습니까?"), ui::vbYesNo | ui::vbQuestion) != ui::vbYes)
      return;
    // The numbers are joined as code-first-second. For example, "02", "123" and "4567" give
    // "02-123-4567".
    const QString tel = 전화국번->currentText() + "-" + 전화1->Text() + "-" + 전화2->Text();
    const QString hp = 휴대폰국번->currentText() + "-" + 휴대폰1->Text() + "-" + 휴대폰2->Text();
    qint32 answer = 0;
    QString error;
    const bool ran = RunWithErrorRule(
        [&] {
          answer = client_->RegistCorp(etax::BaroCertKey(), corpNum, 회사명->TextVal(), 대표자->TextVal(), 업태->TextVal(),
                                       종목->TextVal(), 우편번호->Text().trimmed(), 주소1->TextVal(), 주소2->TextVal(),
                                       담당자->TextVal(), 주민등록번호->TextVal(), userId, 비밀번호->TextVal(),
                                       직책->TextVal(), tel, hp, 이메일->TextVal());
          // The error text is fetched inside the same guarded run, so a failure there also ends
          // with ran false.
          if (answer < 0) error = client_->GetErrString(etax::BaroCertKey(), answer);
        },
        ErrorTrap::Always);
    if (!ran) return;
    if (answer < 0) {
      Say(QString::number(answer) + "\r\n\r\n" + error);
      return;
    }
    // These are remembered only after the service accepted the company.
    acceptedCorpNum_ = corpNum;
    acceptedUserId_ = userId;
  }
  // The linking start date is today, as yyyy-MM-dd.
  const ServiceMembership m{corpNum, userId, 비밀번호->TextVal(), sys::Today().toString("yyyy-MM-dd"), 이메일->TextVal()};
  if (!StoreMembership(m)) return;
  // These are cleared once stored, so a later sign-up in the same window registers again.
  acceptedCorpNum_.clear();
  acceptedUserId_.clear();
  UseMembership(m);
  Say("성공적으로 등록되었습니다.");
  Unload();
}

// An open settings window gets the values even when the database write fails. The result is true
// only when the write ran and changed at least one row.
bool pop바로빌신규가입::StoreMembership(const ServiceMembership& m) {
  if (auto* settings = ui::Forms::FindLoaded<pop전자세금계산서관리>()) {
    settings->연동개시일자->SetText(m.startDate);
    settings->연동사업자번호->SetText(m.corpNum);
    settings->관리자아이디->SetText(m.userId);
    settings->관리자비밀번호->SetText(m.password);
    settings->이메일주소->SetText(m.email);
  }
  int changed = 0;
  const bool ran =
      RunWithErrorRule([&] { changed = gCentralDb ? WriteMembership(*gCentralDb, gCompanyId, m) : 0; }, ErrorTrap::Always);
  if (ran && changed > 0) return true;
  Say("바로빌 서비스에 가입되었으나 가입정보를 저장하지 못했습니다.\r\n"
      "가입하기를 다시 누르면 다시 가입하지 않고 가입정보만 저장합니다.");
  return false;
}

void pop바로빌신규가입::FindPostcode() {
  // The modal search window may be destroyed while it is shown. The QPointer detects that before
  // its picked values are read.
  QPointer<pop우편번호> search = new pop우편번호();
  search->Show(true);
  if (!search) return;
  const QString postcode = search->PickedPostcode;
  const QString address = search->PickedAddress;
  if (!postcode.isEmpty()) 우편번호->SetText(postcode);
  if (!address.isEmpty()) {
    주소1->SetText(address);
    주소2->setFocus();
  }
}
