# cmake -DBUILD=<build folder> -DPREFIX=<prefix> -P InstallIntoPrefix.cmake: installs the build
# into an empty prefix, under the umask that would leave every file and folder open to all, with
# the program folder, the commands' folder and the desktop entries' folder made beforehand under
# that umask, so that the installation finds them open to every user.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND sh -c "umask 000 && mkdir -p \"$2/lib/veldra/Symbols\" \"$2/bin\" \"$2/share/applications\" && exec \"$0\" --install \"$1\" --prefix \"$2\""
          "${CMAKE_COMMAND}" "${BUILD}" "${PREFIX}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${result}):\n${output}")
endif()
