#include "shell/WebEngine.h"

#include "platform/sys/Modules.h"

namespace web {

Engine* LoadEngine() {
  static Engine* engine = nullptr;
  static bool tried = false;
  if (tried) return engine;
  tried = true;
  QString why;
  if (auto entry = reinterpret_cast<VerotanWebEngineEntry>(sys::LoadModuleEntry("verotan_webengine", kWebEngineEntry, &why)))
    engine = entry();
  else
    qWarning("web views: the browser engine could not be loaded: %s", qPrintable(why));
  return engine;
}

}  // namespace web
