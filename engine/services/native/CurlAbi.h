// The few types and numbers of libcurl's stable ABI that CurlTransport uses, declared here so that the
// build needs no libcurl headers: the library itself is opened at run time (values from curl.h, whose
// numbers libcurl never changes once published).
#pragma once
#include <cstddef>
#include <cstdint>

namespace engine {
namespace curl_abi {

struct Handle;           // CURL
using Code = int;        // CURLcode
using Offset = int64_t;  // curl_off_t: 64 bits on every platform libcurl builds for
using Option = int;      // CURLoption
using Info = int;        // CURLINFO

constexpr Code kOk = 0;
constexpr Code kAbortedByCallback = 42;
constexpr Code kFileSizeExceeded = 63;

constexpr long kGlobalDefault = 3;  // CURL_GLOBAL_SSL | CURL_GLOBAL_WIN32
constexpr size_t kErrorSize = 256;
constexpr long kProtoHttp = 1, kProtoHttps = 2;

// Option numbers: a type base (long 0, pointer 10000, function 20000, off_t 30000) plus an index.
constexpr Option kWriteData = 10001;
constexpr Option kUrl = 10002;
constexpr Option kErrorBuffer = 10010;
constexpr Option kWriteFunction = 20011;
constexpr Option kTimeout = 13;
constexpr Option kNoProgress = 43;
constexpr Option kFollowLocation = 52;
constexpr Option kXferInfoData = 10057;
constexpr Option kMaxRedirs = 68;
constexpr Option kConnectTimeout = 78;
constexpr Option kHttpGet = 80;
constexpr Option kNoSignal = 99;
constexpr Option kMaxFileSizeLarge = 30117;
constexpr Option kProtocols = 181;
constexpr Option kRedirProtocols = 182;
constexpr Option kXferInfoFunction = 20219;
constexpr Option kProtocolsStr = 10318;  // libcurl 7.85 and later
constexpr Option kRedirProtocolsStr = 10319;

constexpr Info kResponseCode = 0x200000 + 2;  // CURLINFO_LONG + 2

using GlobalInit = Code (*)(long flags);
using EasyInit = Handle* (*)();
using EasySetopt = Code (*)(Handle*, Option, ...);
using EasyPerform = Code (*)(Handle*);
using EasyGetinfo = Code (*)(Handle*, Info, ...);
using EasyCleanup = void (*)(Handle*);
using EasyStrerror = const char* (*)(Code);
using WriteCallback = size_t (*)(char* data, size_t size, size_t count, void* user);
using XferInfoCallback = int (*)(void* user, Offset, Offset, Offset, Offset);

}  // namespace curl_abi
}  // namespace engine
