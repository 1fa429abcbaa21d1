# Turns the game's configuration file into constants compiled into the library. Every key must be
# present once and have its shape; otherwise the build stops with a message that names the key, never
# its value. Values are written as byte lists, so no character of a key needs quoting.
# Run as: cmake -DCONFIG=<fizzlet.cfg> -DOUTPUT=<header> -P GenerateConfig.cmake
cmake_minimum_required(VERSION 3.20)

# The file is read as hex so that ';', '[', '\' and the like in a key stay plain bytes.
file(READ "${CONFIG}" hex HEX)
string(TOLOWER "${hex}" hex)

function(fail key why)
  message(FATAL_ERROR "${CONFIG}: ${key} ${why}")
endfunction()

# Removes spaces, tabs and carriage returns at both ends of a hex byte string.
function(trim_hex in out)
  set(s "${in}")
  while(s MATCHES "^(20|09|0d)")
    string(SUBSTRING "${s}" 2 -1 s)
  endwhile()
  while(s MATCHES "(20|09|0d)$")
    string(LENGTH "${s}" n)
    math(EXPR n "${n} - 2")
    string(SUBSTRING "${s}" 0 ${n} s)
  endwhile()
  set(${out} "${s}" PARENT_SCOPE)
endfunction()

# The bytes as a list of pairs, e.g. "4b;74".
function(hex_pairs in out)
  string(REGEX MATCHALL ".." pairs "${in}")
  set(${out} "${pairs}" PARENT_SCOPE)
endfunction()

# True when every byte lies in one of the ranges "lo-hi" (hex, inclusive).
function(bytes_within in out)
  hex_pairs("${in}" pairs)
  foreach(p IN LISTS pairs)
    math(EXPR v "0x${p}")
    set(ok FALSE)
    foreach(range IN LISTS ARGN)
      string(REPLACE "-" ";" bounds "${range}")
      list(GET bounds 0 lo)
      list(GET bounds 1 hi)
      math(EXPR lo "0x${lo}")
      math(EXPR hi "0x${hi}")
      if(v GREATER_EQUAL lo AND v LESS_EQUAL hi)
        set(ok TRUE)
      endif()
    endforeach()
    if(NOT ok)
      set(${out} FALSE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} TRUE PARENT_SCOPE)
endfunction()

# Hex of bytes that were checked to be plain characters, back to text.
function(hex_to_text in out)
  hex_pairs("${in}" pairs)
  set(text "")
  foreach(p IN LISTS pairs)
    math(EXPR v "0x${p}")
    string(ASCII ${v} c)
    string(APPEND text "${c}")
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# A C++ initialiser of the bytes with a terminating zero: "{0x4b, 0x74, 0}".
function(byte_list in out)
  hex_pairs("${in}" pairs)
  set(items "")
  foreach(p IN LISTS pairs)
    string(APPEND items "0x${p}, ")
  endforeach()
  set(${out} "{${items}0}" PARENT_SCOPE)
endfunction()

# A whole number written as the pattern allows, of at most max_length characters (a longer text could
# overflow CMake's 64-bit arithmetic before the range check) and at most max; its value goes to out.
function(bounded_number key text pattern max_length max form_why range_why out)
  if(NOT text MATCHES "${pattern}")
    fail(${key} "${form_why}")
  endif()
  string(LENGTH "${text}" length)
  if(length GREATER max_length)
    fail(${key} "${range_why}")
  endif()
  math(EXPR value "${text}")
  if(value GREATER max)
    fail(${key} "${range_why}")
  endif()
  set(${out} ${value} PARENT_SCOPE)
endfunction()

# Exactly `length` bytes of printable ASCII without the space.
function(check_printable key value length)
  string(LENGTH "${value}" n)
  math(EXPR n "${n} / 2")
  bytes_within("${value}" ok "21-7e")
  if(NOT n EQUAL length OR NOT ok)
    fail(${key} "must be ${length} printable ASCII characters without spaces")
  endif()
endfunction()

# --- split the file into "key = value" lines ---------------------------------------------------------
set(known kTextureKey texturesEnciphered kSavedValueKey kAdKitDataKey kMMAppKey kMMAppSecret kMMPaycodes
          featuredGamesServer desktopChannel)
string(LENGTH "${hex}" total)
set(start 0)
set(number 0)
while(start LESS total)
  # Find the next newline at an even offset.
  set(pos ${start})
  set(end ${total})
  while(pos LESS total)
    string(SUBSTRING "${hex}" ${pos} 2 byte)
    if(byte STREQUAL "0a")
      set(end ${pos})
      break()
    endif()
    math(EXPR pos "${pos} + 2")
  endwhile()
  math(EXPR len "${end} - ${start}")
  string(SUBSTRING "${hex}" ${start} ${len} line)
  math(EXPR start "${end} + 2")
  math(EXPR number "${number} + 1")

  trim_hex("${line}" line)
  if(line STREQUAL "" OR line MATCHES "^23")
    continue()
  endif()
  # The first '=' at a byte boundary.
  hex_pairs("${line}" pairs)
  list(FIND pairs "3d" eq)
  if(eq EQUAL -1)
    message(FATAL_ERROR "${CONFIG}: line ${number} is not \"key = value\"")
  endif()
  math(EXPR eqpos "${eq} * 2")
  math(EXPR after "${eqpos} + 2")
  string(SUBSTRING "${line}" 0 ${eqpos} keyhex)
  string(SUBSTRING "${line}" ${after} -1 valuehex)
  trim_hex("${keyhex}" keyhex)
  trim_hex("${valuehex}" valuehex)
  bytes_within("${keyhex}" plain "41-5a" "61-7a")
  if(keyhex STREQUAL "" OR NOT plain)
    message(FATAL_ERROR "${CONFIG}: line ${number} has no key name of letters")
  endif()
  hex_to_text("${keyhex}" key)
  if(NOT key IN_LIST known)
    message(FATAL_ERROR "${CONFIG}: line ${number}: unknown key ${key}")
  endif()
  if(DEFINED value_${key})
    fail(${key} "is given twice")
  endif()
  set(value_${key} "${valuehex}")
endwhile()

foreach(key IN LISTS known)
  if(NOT DEFINED value_${key})
    fail(${key} "is missing")
  endif()
endforeach()

# --- shapes -----------------------------------------------------------------------------------------
# kTextureKey: four 32-bit words, hex (0x…) or decimal, comma-separated, not all zero.
bytes_within("${value_kTextureKey}" ok "30-39" "41-46" "61-66" "78-78" "58-58" "2c-2c" "20-20" "09-09")
if(NOT ok)
  fail(kTextureKey "must be four 32-bit words, hex or decimal, separated by commas")
endif()
hex_to_text("${value_kTextureKey}" text)
string(REPLACE " " "" text "${text}")
string(REPLACE "\t" "" text "${text}")
string(REPLACE "," ";" words "${text}")
list(LENGTH words count)
if(NOT count EQUAL 4)
  fail(kTextureKey "must be four 32-bit words, hex or decimal, separated by commas")
endif()
set(texture_words "")
set(any_bit FALSE)
foreach(w IN LISTS words)
  bounded_number(kTextureKey "${w}" "^(0[xX][0-9a-fA-F]+|[0-9]+)$" 10 4294967295
                 "must be four 32-bit words, hex or decimal, separated by commas" "has a word above 32 bits" v)
  if(NOT v EQUAL 0)
    set(any_bit TRUE)
  endif()
  math(EXPR h "${v}" OUTPUT_FORMAT HEXADECIMAL)
  list(APPEND texture_words "${h}u")
endforeach()
if(NOT any_bit)
  fail(kTextureKey "must not be all zero (such a key deciphers nothing)")
endif()
string(REPLACE ";" ", " texture_words "${texture_words}")

hex_to_text("${value_texturesEnciphered}" enciphered)
if(enciphered STREQUAL "true" OR enciphered STREQUAL "1")
  set(enciphered true)
elseif(enciphered STREQUAL "false" OR enciphered STREQUAL "0")
  set(enciphered false)
else()
  fail(texturesEnciphered "must be true or false")
endif()

check_printable(kSavedValueKey "${value_kSavedValueKey}" 19)
check_printable(kAdKitDataKey "${value_kAdKitDataKey}" 18)

string(LENGTH "${value_kMMAppKey}" n)
bytes_within("${value_kMMAppKey}" ok "30-39")
if(NOT n EQUAL 24 OR NOT ok)
  fail(kMMAppKey "must be 12 decimal digits")
endif()
string(LENGTH "${value_kMMAppSecret}" n)
bytes_within("${value_kMMAppSecret}" ok "30-39" "41-46")
if(NOT n EQUAL 32 OR NOT ok)
  fail(kMMAppSecret "must be 16 upper-case hexadecimal digits")
endif()

bytes_within("${value_kMMPaycodes}" ok "30-39" "2c-2c" "20-20" "09-09")
hex_to_text("${value_kMMPaycodes}" text)
string(REGEX REPLACE "[ \t]" "" text "${text}")
string(REPLACE "," ";" paycodes "${text}")
list(LENGTH paycodes count)
if(NOT ok OR NOT count EQUAL 5)
  fail(kMMPaycodes "must be five 14-digit paycodes separated by commas")
endif()
set(paycode_items "")
foreach(code IN LISTS paycodes)
  if(NOT code MATCHES "^[0-9]+$")
    fail(kMMPaycodes "must be five 14-digit paycodes separated by commas")
  endif()
  string(LENGTH "${code}" n)
  if(NOT n EQUAL 14)
    fail(kMMPaycodes "must be five 14-digit paycodes separated by commas")
  endif()
  string(APPEND paycode_items "\"${code}\", ")
endforeach()

# featuredGamesServer: empty, or http(s):// followed by printable characters without spaces.
if(NOT value_featuredGamesServer STREQUAL "")
  bytes_within("${value_featuredGamesServer}" ok "21-7e")
  if(NOT ok OR NOT (value_featuredGamesServer MATCHES "^687474703a2f2f" OR value_featuredGamesServer MATCHES "^68747470733a2f2f"))
    fail(featuredGamesServer "must be empty or http://host[:port] (printable, no spaces)")
  endif()
endif()

hex_to_text("${value_desktopChannel}" channel)
bounded_number(desktopChannel "${channel}" "^[0-9]+$" 7 1000000
               "must be a number from 0 to 1000000" "must be a number from 0 to 1000000" channel)

# --- the header -------------------------------------------------------------------------------------
byte_list("${value_kSavedValueKey}" saved_bytes)
byte_list("${value_kAdKitDataKey}" adkit_bytes)
byte_list("${value_kMMAppKey}" mmkey_bytes)
byte_list("${value_kMMAppSecret}" mmsecret_bytes)
byte_list("${value_featuredGamesServer}" server_bytes)
set(header "// Generated from the game's configuration file by tools/config/GenerateConfig.cmake; do not edit.
#pragma once
#include <cstdint>

namespace fizzlet_config {

inline constexpr uint32_t kTextureKey[4] = {${texture_words}};
inline constexpr bool kTexturesEnciphered = ${enciphered};
inline constexpr char kSavedValueKey[] = ${saved_bytes};
inline constexpr char kAdKitDataKey[] = ${adkit_bytes};
inline constexpr char kMMAppKey[] = ${mmkey_bytes};
inline constexpr char kMMAppSecret[] = ${mmsecret_bytes};
inline constexpr const char* kMMPaycodes[5] = {${paycode_items}};
inline constexpr char kFeaturedGamesServer[] = ${server_bytes};
inline constexpr int kDesktopChannel = ${channel};

}  // namespace fizzlet_config
")
# Written only when it changes, so that an untouched configuration rebuilds nothing.
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
  if(old STREQUAL header)
    return()
  endif()
endif()
file(WRITE "${OUTPUT}" "${header}")
