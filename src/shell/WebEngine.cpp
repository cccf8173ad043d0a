#include "shell/WebEngine.h"

#include "platform/sys/Modules.h"

namespace web {

Engine* LoadEngine() {
  static Engine* const engine = [] {
    QString why;
    if (auto entry = reinterpret_cast<VerotanWebEngineEntry>(
            sys::LoadModuleEntry("verotan_webengine", kWebEngineEntry, &why)))
      return entry();
    qWarning("web views: the browser engine could not be loaded: %s", qPrintable(why));
    return static_cast<Engine*>(nullptr);
  }();
  return engine;
}

}  // namespace web
