# The installation (cmake --install <build> --prefix P, or scripts/install): the program folder
# P/lib/veldra holds the thirteen programs, the library builder (veldra-make-library), the library
# launcher (veldra-library) and the administrator's veldra-shared-folders with every file the
# programs find beside them (the resource files are installed by resources/CMakeLists.txt); P/bin
# holds links to VeldraDesk and the three commands; P/share the desktop entry, its icon and the
# file types of the photometric files. Nothing of the build tree is used afterwards. The machine
# registry and the desktop entry name installed paths, so they are written when the prefix is
# known: at install time.
get_property(VELDRA_TOOL_NAMES GLOBAL PROPERTY VELDRA_TOOL_NAMES)
foreach(program IN ITEMS VeldraDesk veldra-library veldra-shared-folders ${VELDRA_TOOL_NAMES})
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${VELDRA_PROGRAM_DIR})
  endif()
endforeach()
# The browser engine's module, which the programs open from their own folder.
if(TARGET veldra_web_engine)
  install(TARGETS veldra_web_engine LIBRARY DESTINATION ${VELDRA_PROGRAM_DIR})
endif()
if(TARGET cyxbuild)
  install(PROGRAMS $<TARGET_FILE:cyxbuild> DESTINATION ${VELDRA_PROGRAM_DIR} RENAME veldra-make-library)
endif()

set(VELDRA_DESKTOP_DIR ${CMAKE_CURRENT_LIST_DIR}/desktop)
install(FILES ${VELDRA_DESKTOP_DIR}/veldra-photometric.xml DESTINATION ${VELDRA_MIME_DIR})
install(FILES ${VELDRA_DESKTOP_DIR}/veldra-desk.svg DESTINATION ${VELDRA_ICON_DIR})
set(VELDRA_REGISTRY_TEMPLATE ${CMAKE_BINARY_DIR}/install/machine-registry.ini.in)
configure_file(${VELDRA_DESKTOP_DIR}/install-paths.cmake.in ${CMAKE_BINARY_DIR}/install/install-paths.cmake @ONLY)
install(SCRIPT ${CMAKE_BINARY_DIR}/install/install-paths.cmake)
