# The editing tool's window-free raw text composer and parser (tools/edit/SaveIES.cpp, RawIES.cpp):
# the tool links it, and so do the fuzz tree (built without Qt) and the photodump test utility.
if(NOT TARGET veldra_edit_raw)
  veldra_add_core_library(veldra_edit_raw RawIES.cpp SaveIES.cpp)
  target_link_libraries(veldra_edit_raw PUBLIC veldra_readers)
endif()
