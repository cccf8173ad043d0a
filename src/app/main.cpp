// The program's entry point: start-up, then the sign-in window and the window events.
#include "shell/Application.h"
#include "shell/Startup.h"
#include "shipper_orders/frm화주오더등록.h"

int main(int argc, char** argv) {
  VerotanApplication app(argc, argv);
  // After the sign-in the shipper order screen is the first working window.
  gOpenFirstWindow = [] { ui::Forms::Get<frm화주오더등록>()->Show(); };
  if (!Main()) return 0;
  return app.exec();
}
