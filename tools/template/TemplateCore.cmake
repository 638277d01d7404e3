# The layout template tool's display-free module part (settings, arrangements, luminaire grid cells,
# calculation, symbols, texts, the DXF drawing). Included by this folder's CMakeLists.txt and by
# fuzz/, whose tree is built without Qt.
if(NOT TARGET veldra_template_core)
  veldra_add_core_library(veldra_template_core TemplateSettings.cpp TemplateArrangements.cpp TemplateCalc.cpp
    TemplateOptimize.cpp TemplateSymbols.cpp TemplateTexts.cpp TemplateDXF.cpp)
  target_link_libraries(veldra_template_core PUBLIC veldra_reportkit_core veldra_photocalc veldra_exchange_core
    veldra_readers veldra_platform_core veldra_runtime)
endif()
