/*
 * Creates TcpLink objects through an entry point looked up once in the separately loaded
 * verotan_tcplink module.
 */
#include "platform/net/TcpLink.h"

#include "platform/sys/Modules.h"

namespace net {

std::unique_ptr<TcpLink> NewTcpLink(QString* error) {
  // Both values are function-local statics: the module loads only on the first call, and a
  // failure's reason is kept and reported on every later call.
  static QString why;
  static const auto entry =
      reinterpret_cast<VerotanTcpLinkEntry>(sys::LoadModuleEntry("verotan_tcplink", kTcpLinkEntry, &why));
  if (!entry) {
    if (error) *error = why;
    return nullptr;
  }
  return std::unique_ptr<TcpLink>(entry());
}

}  // namespace net
