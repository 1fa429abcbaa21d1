# Fails unless the library needs at run time only what every phone and desktop has: GLESv2, zlib, the C
# and C++ runtimes (libc, libm, libdl, the dynamic loader, libstdc++, libgcc_s). SDL, libpng, libjpeg or
# libcurl here would make a host without them fail to load it (libcurl is opened at the first request).
# Run as: cmake -DREADELF=<readelf> -DLIBRARY=<libfizzlet.so> -P CheckLibraries.cmake
execute_process(COMMAND ${READELF} -d ${LIBRARY} OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${READELF} could not read ${LIBRARY}")
endif()
set(allowed "^(libGLESv2|libz|libm|libc|libdl|libstdc\\+\\+|libgcc_s|ld-linux[-a-z0-9_]*)\\.so(\\.[0-9]+)*$")
string(REGEX MATCHALL "Shared library: \\[[^]]+\\]" entries "${listing}")
set(needed)
foreach(entry IN LISTS entries)
  string(REGEX REPLACE "Shared library: \\[([^]]+)\\]" "\\1" name "${entry}")
  list(APPEND needed ${name})
  if(NOT name MATCHES "${allowed}")
    message(FATAL_ERROR "${LIBRARY} needs ${name} at run time; it may need only libGLESv2, libz, libm, libc, "
                        "libdl and the C++ runtime (a host without ${name} could not load it)")
  endif()
endforeach()
if(NOT needed)
  message(FATAL_ERROR "${READELF} listed no NEEDED entries of ${LIBRARY}")
endif()
string(REPLACE ";" " " needed "${needed}")
message(STATUS "${LIBRARY} needs: ${needed}")
