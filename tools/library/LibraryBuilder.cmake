# The library builder: cyxbuild [options] FOLDER OUT.cyx writes a photometric library (*.cyx) of
# the photometric files below FOLDER (options: cyxbuild.cpp); installed for users as
# veldra-make-library, and run by the library tool's tests and benchmarks. Its calculation
# figures (veldra_calc_json) are photodump's --calc output too. Included by this folder's
# CMakeLists.txt and by the test utilities, which are built without the Qt part as well.
if(NOT TARGET cyxbuild)
  include(${CMAKE_CURRENT_LIST_DIR}/LibraryToolCore.cmake)
  veldra_add_core_library(veldra_calc_json CalcJson.cpp)
  target_link_libraries(veldra_calc_json PUBLIC veldra_reportkit_core veldra_photocalc veldra_readers)
  add_executable(cyxbuild ${CMAKE_CURRENT_LIST_DIR}/cyxbuild.cpp)
  target_link_libraries(cyxbuild PRIVATE veldra_calc_json veldra_librarytool_core veldra_readers veldra_photocalc
    SQLite::SQLite3)
  set_target_properties(cyxbuild PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
endif()
