# The library tool's database layer (PhotoDB on SQLite) and what its window builds without a
# display: the detail texts, the tree's rows, stored names resolved inside the library folder.
if(NOT TARGET veldra_librarytool_core)
  include(${CMAKE_CURRENT_LIST_DIR}/CatalyxCore.cmake)
  veldra_add_core_library(veldra_librarytool_core PhotoDB.cpp CatalyxDetails.cpp)
  target_link_libraries(veldra_librarytool_core PUBLIC veldra_library_core veldra_exchange_core
    veldra_platform_core SQLite::SQLite3)
endif()
