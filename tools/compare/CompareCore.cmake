# The comparison tool's display-free module part (the compared records and their loading, report
# templates, item values, lumen normalisation). Included by this folder's CMakeLists.txt and by
# fuzz/, whose tree is built without Qt.
if(NOT TARGET veldra_compare_core)
  veldra_add_core_library(veldra_compare_core Compare.cpp CompareTemplates.cpp CompareData.cpp CompareView.cpp
    RoadReportMod.cpp IndoorReportMod.cpp FloodReportMod.cpp)
  target_link_libraries(veldra_compare_core PUBLIC veldra_reportkit_core veldra_photocalc veldra_exchange_core
    veldra_readers veldra_platform_core veldra_runtime)
endif()
