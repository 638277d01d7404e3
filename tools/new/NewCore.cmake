# The wizard's display-free module (the pages' checks and stores, the angle presets, the candela
# cells, the IES writer): tests and fuzz targets link it without a display. Included by this
# folder's CMakeLists.txt and by fuzz/, whose tree is built without Qt.
if(NOT TARGET veldra_new_core)
  add_library(veldra_new_core STATIC ${CMAKE_CURRENT_LIST_DIR}/modNew.cpp ${CMAKE_CURRENT_LIST_DIR}/modNewAngles.cpp
    ${CMAKE_CURRENT_LIST_DIR}/modNewCandela.cpp ${CMAKE_CURRENT_LIST_DIR}/modNewKeywords.cpp
    ${CMAKE_CURRENT_LIST_DIR}/modNewWriteIES.cpp ${CMAKE_CURRENT_LIST_DIR}/modNew.h)
  target_include_directories(veldra_new_core PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(veldra_new_core PUBLIC veldra_reportkit_core veldra_exchange_core veldra_readers
    veldra_runtime)
endif()
