# The wizard's display-free module (the pages' checks and stores, the angle presets, the candela
# cells, the IES writer): tests and fuzz targets link it without a display. Included by this
# folder's CMakeLists.txt and by fuzz/, whose tree is built without Qt.
if(NOT TARGET veldra_new_core)
  veldra_add_core_library(veldra_new_core modNew.cpp modNewAngles.cpp modNewCandela.cpp modNewKeywords.cpp
    modNewWriteIES.cpp modNew.h)
  target_link_libraries(veldra_new_core PUBLIC veldra_reportkit_core veldra_exchange_core veldra_readers
    veldra_runtime)
endif()
