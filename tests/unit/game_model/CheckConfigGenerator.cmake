# The configuration step of the build: the committed file compiles; each malformed, missing, doubled or
# unknown entry stops it with a message that names the key and never shows the value.
# Run as: cmake -DSOURCE_DIR=<repository> -DWORK=<scratch folder> -P CheckConfigGenerator.cmake
cmake_minimum_required(VERSION 3.20)
set(generator ${SOURCE_DIR}/tools/config/GenerateConfig.cmake)
file(READ ${SOURCE_DIR}/config/fizzlet.cfg committed)
file(MAKE_DIRECTORY ${WORK})

function(generate text out_result out_message)
  file(WRITE ${WORK}/case.cfg "${text}")
  file(REMOVE ${WORK}/case.h)
  execute_process(COMMAND ${CMAKE_COMMAND} -DCONFIG=${WORK}/case.cfg -DOUTPUT=${WORK}/case.h -P ${generator}
                  RESULT_VARIABLE result ERROR_VARIABLE message OUTPUT_VARIABLE message_out)
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_message} "${message}${message_out}" PARENT_SCOPE)
endfunction()

generate("${committed}" result message)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the committed configuration does not compile:\n${message}")
endif()
file(READ ${WORK}/case.h header)
foreach(part "kTextureKey[4] = {0x" "kSavedValueKey[] = {" "kMMPaycodes[5] = {\"")
  string(FIND "${header}" "${part}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the generated header lacks ${part}")
  endif()
endforeach()

# Each case replaces the line of one key (or adds a line) in the committed file: key|new line|value shown never.
set(cases
  "kSavedValueKey|kSavedValueKey = short|short"
  "kSavedValueKey|kSavedValueKey = abcdefghij klmnopqr|abcdefghij klmnopqr"
  "kAdKitDataKey|kAdKitDataKey = abcdefghijklmnopqrstuvwxyz|abcdefghijklmnopqrstuvwxyz"
  "kTextureKey|kTextureKey = 1, 2, 3|1, 2, 3"
  "kTextureKey|kTextureKey = 1, 2, 3, 0x100000000|0x100000000"
  "kTextureKey|kTextureKey = 1, 2, 3, -4|-4"
  "kTextureKey|kTextureKey = 1, 2, 3, 123456789012|123456789012"
  "kTextureKey|kTextureKey = 0, 0, 0, 0|0, 0, 0, 0"
  "kMMAppKey|kMMAppKey = 12345678901a|12345678901a"
  "kMMAppSecret|kMMAppSecret = 85a075afe293079a|85a075afe293079a"
  "kMMPaycodes|kMMPaycodes = 1, 2, 3, 4, 5|1, 2, 3, 4, 5"
  "featuredGamesServer|featuredGamesServer = file:///etc/passwd|file:///etc/passwd"
  "featuredGamesServer|featuredGamesServer = http://a b|http://a b"
  "desktopChannel|desktopChannel = -1|-1"
  "desktopChannel|desktopChannel = 1000001|1000001"
  "desktopChannel|desktopChannel = 12345678|12345678"
  "texturesEnciphered|texturesEnciphered = maybe|maybe"
  "kMMAppSecret|# kMMAppSecret was here|was here"
)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 key)
  list(GET parts 1 line)
  list(GET parts 2 shown)
  string(REGEX REPLACE "\n${key} =[^\n]*" "\n${line}" text "${committed}")
  generate("${text}" result message)
  if(result EQUAL 0)
    message(FATAL_ERROR "accepted: ${line}")
  endif()
  string(FIND "${message}" "${key}" named)
  string(FIND "${message}" "${shown}" leaked)
  if(named EQUAL -1 OR NOT leaked EQUAL -1)
    message(FATAL_ERROR "for \"${line}\" the message must name ${key} and not show the value:\n${message}")
  endif()
endforeach()

# Doubled and unknown keys, and a line without '='.
foreach(extra "kAdKitDataKey = ABCDEFGHIJKLMNOPQR|kAdKitDataKey" "unknownKey = zebra|unknownKey" "no equals sign here|line")
  string(REPLACE "|" ";" parts "${extra}")
  list(GET parts 0 line)
  list(GET parts 1 named_text)
  generate("${committed}\n${line}\n" result message)
  string(FIND "${message}" "${named_text}" named)
  if(result EQUAL 0 OR named EQUAL -1)
    message(FATAL_ERROR "\"${line}\" must stop the build naming ${named_text}:\n${message}")
  endif()
endforeach()

# Characters that mean something to CMake or C++ are plain bytes of a key.
string(REGEX MATCH "\nkSavedValueKey =[^\n]*" old_line "${committed}")
set(new_line "\n")
string(APPEND new_line [==[kSavedValueKey = a;b[c]d\e"f$g{h}i#j]==])
string(REPLACE "${old_line}" "${new_line}" text "${committed}")
generate("${text}" result message)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "a key of punctuation was refused:\n${message}")
endif()
file(READ ${WORK}/case.h header)
string(FIND "${header}" "kSavedValueKey[] = {0x61, 0x3b, 0x62, 0x5b, 0x63, 0x5d, 0x64, 0x5c, 0x65, 0x22, 0x66, 0x24, 0x67, 0x7b, 0x68, 0x7d, 0x69, 0x23, 0x6a, 0};" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the punctuation key was not written byte for byte:\n${header}")
endif()
message(STATUS "configuration step: the committed file compiles, every bad entry is refused by name")
