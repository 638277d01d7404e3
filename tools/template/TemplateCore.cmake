# The layout template tool's display-free module part (settings, arrangements, luminaire grid cells,
# calculation, symbols, texts, the DXF drawing). Included by this folder's CMakeLists.txt and by
# fuzz/, whose tree is built without Qt.
if(NOT TARGET veldra_template_core)
  add_library(veldra_template_core STATIC
    ${CMAKE_CURRENT_LIST_DIR}/TemplateSettings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TemplateArrangements.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TemplateCalc.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TemplateOptimize.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TemplateSymbols.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TemplateTexts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TemplateDXF.cpp)
  target_include_directories(veldra_template_core PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(veldra_template_core PUBLIC veldra_reportkit_core veldra_photocalc veldra_exchange_core
    veldra_readers veldra_platform_core veldra_runtime)
endif()
