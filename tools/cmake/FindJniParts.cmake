# Finds the parts of a JDK the build uses: jni.h with jni_md.h (always) and, when asked, libjvm. CMake's
# FindJNI also demands AWT, which only a full JDK has; a headless JDK (or an NDK's sysroot) is enough here.
# Sets JNI_INCLUDE_DIRS and, with the JVM part, JAVA_JVM_LIBRARY (a path the programs dlopen at run time).
#
#   fizz_find_jni(JVM <want...>)   libjvm is looked for when any <want> is true

function(fizz_find_jni)
  cmake_parse_arguments(J "" "" "JVM" ${ARGN})
  set(homes)
  if(DEFINED ENV{JAVA_HOME})
    list(APPEND homes $ENV{JAVA_HOME})
  endif()
  file(GLOB installed LIST_DIRECTORIES true /usr/lib/jvm/*)
  list(APPEND homes /usr/lib/jvm/default-java ${installed})

  # A toolchain's own jni.h first (an NDK sysroot has one); else a JDK's. The JDK's headers serve a cross
  # build too: jni.h and Linux's jni_md.h are the same on every architecture.
  find_path(FIZZ_JNI_INCLUDE_DIR jni.h)
  if(NOT FIZZ_JNI_INCLUDE_DIR)
    find_path(FIZZ_JNI_INCLUDE_DIR jni.h PATHS ${homes} PATH_SUFFIXES include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  endif()
  if(NOT FIZZ_JNI_INCLUDE_DIR)
    message(FATAL_ERROR "jni.h not found: install a JDK's headers (Debian: openjdk-17-jdk-headless) or set JAVA_HOME")
  endif()
  find_path(FIZZ_JNI_MD_INCLUDE_DIR jni_md.h PATHS ${FIZZ_JNI_INCLUDE_DIR}/linux ${FIZZ_JNI_INCLUDE_DIR}
            NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT FIZZ_JNI_MD_INCLUDE_DIR)
    message(FATAL_ERROR "jni_md.h not found beside ${FIZZ_JNI_INCLUDE_DIR}/jni.h")
  endif()
  set(JNI_INCLUDE_DIRS ${FIZZ_JNI_INCLUDE_DIR} ${FIZZ_JNI_MD_INCLUDE_DIR} PARENT_SCOPE)

  set(want FALSE)
  foreach(w IN LISTS J_JVM)
    if(w)
      set(want TRUE)
    endif()
  endforeach()
  if(NOT want)
    return()
  endif()
  # The JDK that gave jni.h has its libjvm beside it.
  get_filename_component(home ${FIZZ_JNI_INCLUDE_DIR} DIRECTORY)
  find_library(JAVA_JVM_LIBRARY jvm PATHS ${home} ${homes} PATH_SUFFIXES lib/server lib/client
               NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT JAVA_JVM_LIBRARY)
    message(FATAL_ERROR "libjvm.so not found under ${home}: the desktop player and the tests start a JVM with it")
  endif()
  message(STATUS "JNI headers: ${FIZZ_JNI_INCLUDE_DIR}; JVM: ${JAVA_JVM_LIBRARY}")
endfunction()
