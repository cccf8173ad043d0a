#pragma once
// libcurl, loaded the first time a transfer is made: linked in, it and the many libraries it brings
// (TLS, Kerberos, LDAP) would be loaded and set up on every start, before the sign-in window.
#include <curl/curl.h>

#include <QString>

namespace net {

struct CurlApi {
  decltype(&::curl_global_init) global_init;
  decltype(&::curl_easy_init) easy_init;
  decltype(&::curl_easy_setopt) easy_setopt;
  decltype(&::curl_easy_perform) easy_perform;
  decltype(&::curl_easy_getinfo) easy_getinfo;
  decltype(&::curl_easy_cleanup) easy_cleanup;
  decltype(&::curl_easy_strerror) easy_strerror;
  decltype(&::curl_slist_append) slist_append;
  decltype(&::curl_slist_free_all) slist_free_all;
};

// The library, loaded and initialised once; nullptr (and why in *error) when it cannot be loaded.
const CurlApi* Curl(QString* error);

// What every transfer of the program sets: no signals (transfers run beside the window), no proxy, at most
// 15 seconds to connect and `timeoutSeconds` in all.
void SetTransferLimits(const CurlApi& c, CURL* curl, int timeoutSeconds);

// The same from a named library file, for the case where it is missing.
const CurlApi* LoadCurlFrom(const char* file, QString* error);

}  // namespace net
