# Runs the foreign host twice, each time in a fresh JVM whose working folder is an empty temporary folder,
# on the same content and writable folders. Fails when either run fails or the JVM warns about JNI use.
# Run as: cmake -DJAVA=<java> -DCLASSES=<class path> -DBARE_CLASSES=<class path> -DLIBRARY=<libfizzlet.so>
#               -DSURFACE=<surface helper> -DCONTENT=<Resources> -DWORK=<scratch folder> -P RunForeignHost.cmake
cmake_minimum_required(VERSION 3.20)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/cwd ${WORK}/data)
# The first run's renderer has requestRender(); the second run's class path puts one without it first.
set(first_path ${CLASSES})
set(second_path ${BARE_CLASSES}:${CLASSES})
foreach(phase first second)
  execute_process(COMMAND ${JAVA} -Xcheck:jni -cp ${${phase}_path} com.zorvikstudio.fizzlet.test.ForeignHostTests
                          ${phase} ${LIBRARY} ${CONTENT} ${WORK}/data ${SURFACE}
                  WORKING_DIRECTORY ${WORK}/cwd RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message("--- ${phase} run\n${out}${err}")
  # -Xcheck:jni's warnings: a JNI call made wrong, or more local references than the frame's capacity.
  if(NOT result EQUAL 0 OR "${out}${err}" MATCHES "WARNING in native method|WARNING: JNI local refs")
    message(FATAL_ERROR "the ${phase} run of the foreign host failed")
  endif()
endforeach()
