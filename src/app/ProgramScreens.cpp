#include "app/ProgramScreens.h"

#include <QApplication>

#include "shell/Application.h"
#include "shell/WebEngine.h"

#include "shell/Database.h"
#include "users_company/Postcodes.h"

#include "shell/Screens.h"
#include "shell/Startup.h"
#include "shell/frmLogin.h"
#include "shell/SharedState.h"
#include "shell/frmMain.h"
#include "printing/GridPrintPreview.h"
#include "shipper_orders/frm화주오더등록.h"
#include "freight_entry/frm화물정보입력.h"
#include "virtual_accounts/frm가상계좌출금.h"
#include "virtual_accounts/frm적립금관리.h"
#include "virtual_accounts/frm포인트조회.h"
#include "freight_entry/frm화주오더조회.h"
#include "dispatch/frm배차일보.h"
#include "dispatch/FollowUpWriter.h"
#include "transport/frm운송현황.h"
#include "receipts_payments/frm거래대금처리.h"
#include "receipts_payments/frm거래대금조회.h"
#include "receipts_payments/frm수불현황.h"
#include "receipts_payments/frm거래관리대장.h"
#include "receipts_payments/frm일일재무현황.h"
#include "users_company/frm사용자등록.h"
#include "users_company/frm주선사등록.h"
#include "clients_vehicles/frm거래처등록.h"
#include "clients_vehicles/frm차량등록.h"
#include "members/frm회원차량등록.h"
#include "order_intake/frm화물오더.h"
#include "tax_invoices/frm세금계산서.h"
#include "etax/frm전자세금계산서.h"
#include "etax/pop전자세금계산서관리.h"
#include "messaging/CallerIdNotices.h"
#include "messaging/popCID큰창.h"
#include "statements/frm거래명세서.h"
#include "invoice_ledger/frm계산서발행원장.h"

void RegisterProgramScreens() {
  // The screens the main window's commands open, from the subsystems that build them.
  shell::RegisterScreen("frm화주오더등록", [] { return ui::Forms::Get<frm화주오더등록>(); });
  shell::RegisterScreen("frm화물정보입력", [] { return ui::Forms::Get<frm화물정보입력>(); });
  shell::RegisterScreen("frm가상계좌출금", [] { return ui::Forms::Get<frm가상계좌출금>(); });
  shell::RegisterScreen("frm적립금관리", [] { return ui::Forms::Get<frm적립금관리>(); });
  shell::RegisterScreen("frm포인트조회", [] { return ui::Forms::Get<frm포인트조회>(); });
  shell::RegisterScreen("frm화주오더조회", [] { return ui::Forms::Get<frm화주오더조회>(); });
  shell::RegisterScreen("frm배차일보", [] { return ui::Forms::Get<frm배차일보>(); });
  // Every opening of a transport view is a window of its own.
  shell::RegisterScreen("frm운송현황", [] { return new frm운송현황(); });
  shell::RegisterScreen("frm주선사등록", [] { return ui::Forms::Get<frm주선사등록>(); });
  shell::RegisterScreen("frm사용자등록", [] { return ui::Forms::Get<frm사용자등록>(); });
  shell::RegisterScreen("frm거래처등록", [] { return ui::Forms::Get<frm거래처등록>(); });
  shell::RegisterScreen("frm차량등록", [] { return ui::Forms::Get<frm차량등록>(); });
  shell::RegisterScreen("frm회원차량등록", [] { return ui::Forms::Get<frm회원차량등록>(); });
  shell::RegisterScreen("frm거래대금처리", [] { return ui::Forms::Get<frm거래대금처리>(); });
  shell::RegisterScreen("frm거래대금조회", [] { return ui::Forms::Get<frm거래대금조회>(); });
  shell::RegisterScreen("frm수불현황", [] { return ui::Forms::Get<frm수불현황>(); });
  shell::RegisterScreen("frm거래관리대장", [] { return ui::Forms::Get<frm거래관리대장>(); });
  shell::RegisterScreen("frm일일재무현황", [] { return ui::Forms::Get<frm일일재무현황>(); });
  shell::RegisterScreen("frm화물오더", [] { return ui::Forms::Get<frm화물오더>(); });
  shell::RegisterScreen("frm세금계산서", [] { return ui::Forms::Get<frm세금계산서>(); });
  shell::RegisterScreen("frm전자세금계산서", [] { return ui::Forms::Get<frm전자세금계산서>(); });
  shell::RegisterScreen("pop전자세금계산서관리", [] { return ui::Forms::Get<pop전자세금계산서관리>(); });
  shell::RegisterScreen("popCID알림", [] { return ui::Forms::Get<popCID알림>(); });
  shell::RegisterScreen("popCID큰창", [] { return ui::Forms::Get<popCID큰창>(); });
  shell::RegisterScreen("popSMS알림", [] { return ui::Forms::Get<popSMS알림>(); });
  shell::RegisterScreen("frm거래명세서", [] { return ui::Forms::Get<frm거래명세서>(); });
  // No command opens the invoice ledger; it opens by its name.
  shell::RegisterScreen("frm계산서발행원장", [] { return ui::Forms::Get<frm계산서발행원장>(); });
  // After the sign-in the main window comes up with its command bars, and the shipper order screen
  // stands in front of it as the first working window.
  gOpenFirstWindow = [] {
    OpenMainWindow();
    // Grid printing and the Excel-style copies work on the main window's hidden print sheet.
    if (frmMain* main = frmMain::Instance()) SetSharedPrintSheet(main->spp);
    ui::Forms::Get<frm화주오더등록>()->Show();
    // What dispatch saves of this company left unwritten, here or on another workstation, goes in now.
    dispatch::KeepWritingFollowUps(true);
  };
}

int RunProgram(QApplication& app) {
  RegisterProgramScreens();
  int status = StartupExitCode();
  if (Main()) {
    // The embedded default starts with a sample of postal codes, so the address finders have something
    // to find until the national file is loaded.
    if (gCentralDb && gCentralDb->engine() == db::Engine::SQLite) {
      try {
        postcodes::LoadSampleIfEmpty(*gCentralDb);
      } catch (const db::Error& e) {
        qWarning("postal code sample: %s", qUtf8Printable(e.description()));
      }
    }
    status = app.exec();
  } else {
    status = StartupExitCode();
  }
  // The connections close while Qt's SQL layer is still there.
  CloseDatabases();
  return status;
}

int ProgramMain(int argc, char** argv) {
  web::PrepareBeforeApplication();
  VerotanApplication app(argc, argv);
  return RunProgram(app);
}
