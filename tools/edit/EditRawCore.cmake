# The editing tool's window-free raw text composer and parser (tools/edit/SaveIES.cpp, RawIES.cpp):
# the tool links it, and so do the fuzz tree (built without Qt) and the photodump test utility.
if(NOT TARGET veldra_edit_raw)
  add_library(veldra_edit_raw STATIC ${CMAKE_CURRENT_LIST_DIR}/RawIES.cpp ${CMAKE_CURRENT_LIST_DIR}/SaveIES.cpp)
  target_include_directories(veldra_edit_raw PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(veldra_edit_raw PUBLIC veldra_readers)
endif()
