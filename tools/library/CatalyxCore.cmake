# The library tool's display-free module part (tests and fuzz targets link it without a display).
# Included by this folder's CMakeLists.txt and by fuzz/, whose tree is built without Qt.
if(NOT TARGET veldra_library_core)
  veldra_add_core_library(veldra_library_core Catalyx.cpp CatalyxUtility.cpp CabFile.cpp CatalyxInstall.cpp
    InstallRecord.cpp)
  target_link_libraries(veldra_library_core PUBLIC veldra_reportkit_core veldra_readers
    veldra_runtime veldra_cabinet)
endif()
