# The library tool's display-free module part (tests and fuzz targets link it without a display).
# Included by this folder's CMakeLists.txt and by fuzz/, whose tree is built without Qt.
if(NOT TARGET veldra_library_core)
  add_library(veldra_library_core STATIC ${CMAKE_CURRENT_LIST_DIR}/Catalyx.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CatalyxUtility.cpp ${CMAKE_CURRENT_LIST_DIR}/CabFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CatalyxInstall.cpp)
  target_include_directories(veldra_library_core PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(veldra_library_core PUBLIC veldra_reportkit_core veldra_readers
    veldra_runtime veldra_cabinet)
endif()
