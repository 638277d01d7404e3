# The comparison tool's display-free module part (the compared records and their loading, report
# templates, item values, lumen normalisation). Included by this folder's CMakeLists.txt and by
# fuzz/, whose tree is built without Qt.
if(NOT TARGET veldra_compare_core)
  add_library(veldra_compare_core STATIC
    ${CMAKE_CURRENT_LIST_DIR}/Compare.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CompareTemplates.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CompareData.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CompareView.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RoadReportMod.cpp
    ${CMAKE_CURRENT_LIST_DIR}/IndoorReportMod.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FloodReportMod.cpp)
  target_include_directories(veldra_compare_core PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(veldra_compare_core PUBLIC veldra_reportkit_core veldra_photocalc veldra_exchange_core
    veldra_readers veldra_platform_core veldra_runtime)
endif()
