#include "platform/net/Curl.h"

#include <dlfcn.h>

#include <algorithm>
#include <mutex>

namespace net {

const CurlApi* LoadCurlFrom(const char* file, QString* error) {
  auto fail = [error](const QString& why) -> const CurlApi* {
    if (error) *error = QStringLiteral("통신 라이브러리(libcurl)를 불러올 수 없습니다: ") + why;
    return nullptr;
  };
  // The handle is kept for the life of the process, as a linked library would be.
  void* lib = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (!lib) return fail(QString::fromLocal8Bit(dlerror()));
  auto* api = new CurlApi;
  bool ok = true;
  auto bind = [&](auto& fn, const char* name) {
    fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
    ok = ok && fn;
  };
  bind(api->global_init, "curl_global_init");
  bind(api->easy_init, "curl_easy_init");
  bind(api->easy_setopt, "curl_easy_setopt");
  bind(api->easy_perform, "curl_easy_perform");
  bind(api->easy_getinfo, "curl_easy_getinfo");
  bind(api->easy_cleanup, "curl_easy_cleanup");
  bind(api->easy_strerror, "curl_easy_strerror");
  bind(api->slist_append, "curl_slist_append");
  bind(api->slist_free_all, "curl_slist_free_all");
  if (!ok) {
    delete api;
    return fail(QStringLiteral("%1에 필요한 함수가 없습니다.").arg(QString::fromLocal8Bit(file)));
  }
  if (api->global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    delete api;
    return fail(QStringLiteral("초기화에 실패했습니다."));
  }
  return api;
}

const CurlApi* Curl(QString* error) {
  // Loaded once; a failure is remembered with its reason, so every later transfer reports it too.
  static std::once_flag once;
  static const CurlApi* api = nullptr;
  static QString why;
  std::call_once(once, [] {
    // Debian names the GnuTLS build of the same library apart.
    api = LoadCurlFrom("libcurl.so.4", &why);
    if (!api) api = LoadCurlFrom("libcurl-gnutls.so.4", nullptr);
  });
  if (!api && error) *error = why;
  return api;
}

void SetTransferLimits(const CurlApi& c, CURL* curl, int timeoutSeconds) {
  c.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  c.easy_setopt(curl, CURLOPT_NOPROXY, "*");
  c.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(std::min(timeoutSeconds, 15)));
  c.easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(timeoutSeconds));
}

}  // namespace net
