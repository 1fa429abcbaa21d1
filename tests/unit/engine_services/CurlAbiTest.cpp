// The libcurl numbers the HTTP transport declares itself agree with libcurl's own header, where the
// machine has one: a wrong option number would set some other option at run time.
#include <gtest/gtest.h>

#include "services/native/CurlAbi.h"

#if __has_include(<curl/curl.h>)
#include <curl/curl.h>

namespace ours = engine::curl_abi;

// Compares the numbers in engine::curl_abi with those of curl/curl.h while compiling, so that a
// mismatch stops the build. Where the header exists the assertions do the work and the test only
// records that they held. Elsewhere a test of the same name reports a skip, so the list of tests
// does not depend on the machine.
static_assert(ours::kOk == CURLE_OK && ours::kAbortedByCallback == CURLE_ABORTED_BY_CALLBACK &&
                  ours::kFileSizeExceeded == CURLE_FILESIZE_EXCEEDED,
              "result codes");
static_assert(ours::kGlobalDefault == CURL_GLOBAL_DEFAULT && ours::kErrorSize == CURL_ERROR_SIZE, "globals");
static_assert(ours::kProtoHttp == CURLPROTO_HTTP && ours::kProtoHttps == CURLPROTO_HTTPS, "protocol bits");
static_assert(ours::kWriteData == CURLOPT_WRITEDATA && ours::kUrl == CURLOPT_URL &&
                  ours::kErrorBuffer == CURLOPT_ERRORBUFFER && ours::kWriteFunction == CURLOPT_WRITEFUNCTION &&
                  ours::kTimeout == CURLOPT_TIMEOUT && ours::kNoProgress == CURLOPT_NOPROGRESS &&
                  ours::kFollowLocation == CURLOPT_FOLLOWLOCATION && ours::kXferInfoData == CURLOPT_XFERINFODATA &&
                  ours::kMaxRedirs == CURLOPT_MAXREDIRS && ours::kConnectTimeout == CURLOPT_CONNECTTIMEOUT &&
                  ours::kHttpGet == CURLOPT_HTTPGET && ours::kNoSignal == CURLOPT_NOSIGNAL &&
                  ours::kMaxFileSizeLarge == CURLOPT_MAXFILESIZE_LARGE &&
                  ours::kXferInfoFunction == CURLOPT_XFERINFOFUNCTION && ours::kResponseCode == CURLINFO_RESPONSE_CODE,
              "options");
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
// Headers that mark these two options as deprecated would warn here, so that warning is switched
// off around this check alone.
static_assert(ours::kProtocols == CURLOPT_PROTOCOLS && ours::kRedirProtocols == CURLOPT_REDIR_PROTOCOLS,
              "protocol masks");
#pragma GCC diagnostic pop
#if LIBCURL_VERSION_NUM >= 0x075500
// The condition holds one byte each for major, minor and patch: 0x075500 is 7.85.0, the first
// release with these options.
static_assert(ours::kProtocolsStr == CURLOPT_PROTOCOLS_STR && ours::kRedirProtocolsStr == CURLOPT_REDIR_PROTOCOLS_STR,
              "protocol names");
#endif
// curl_easy_setopt is variadic, so the compiler cannot convert an argument of the wrong size.
static_assert(sizeof(ours::Offset) == sizeof(curl_off_t), "curl_off_t");

TEST(CurlAbi, AgreesWithTheInstalledHeader) {
  SUCCEED() << "checked at compile time";
}
#else
TEST(CurlAbi, AgreesWithTheInstalledHeader) {
  GTEST_SKIP() << "no libcurl header on this machine";
}
#endif
