# What keeps the build cheap without changing what it builds: the compiler cache when there is one,
# a faster linker, precompiled headers shared by the targets whose flags match, unity builds, and
# line tables only for the tests and benchmarks (the programs and libraries keep their full debug
# information), and a lighter optimisation of the tests' own code (the libraries and programs they
# test, and the benchmarks, keep the build's).
#
# Included before the first target. veldra_speed_up_targets(), called once every directory has
# been added, walks every target of the tree and gives each its precompiled header and unity
# build by kind: a directory adds its libraries, programs and tests as before, with nothing
# further to say. A source whose file-local names (an anonymous namespace's, a static function's)
# clash with another file's of the same unity file is compiled on its own: it is listed in
# VELDRA_UNITY_APART below. -DVELDRA_UNITY_BUILD=OFF builds the whole tree without unity files.

option(VELDRA_UNITY_BUILD "Compile the sources of each library and test in batches (unity files)" ON)
option(VELDRA_PRECOMPILED_HEADERS "Precompile the Qt, GoogleTest and standard headers" ON)
set(VELDRA_TEST_DEBUG_FLAGS "-g1" CACHE STRING
  "Debug information of the tests and benchmarks (line tables: their failures' backtraces)")
set(VELDRA_TEST_OPT_FLAGS "-O1" CACHE STRING
  "Optimisation of the tests' own code: a third less compile time than the build's level")

# Sources compiled on their own, never in a unity file (paths from the top of the tree).
set(VELDRA_UNITY_APART
  host/frmGlobalSystemSettings.cpp
  host/frmHint.cpp
  host/frmVeldraUserInfo.cpp
  host/frmWelcomeBrowser.cpp
  photocalc/Floodlight.cpp
  photocalc/PhotometricCalculator.cpp
  photocalc/PointGrid.cpp
  photocalc/Roadway.cpp
  platform/HttpTransfer.cpp
  platform/MsgBox.cpp
  platform/WebAddress.cpp
  platform/WebBrowser.cpp
  readers/LineItemInput.cpp
  reportkit/frmPrintDetails.cpp
  reportkit/frmRoadAbout.cpp
  tests/compare/CompareValuesTest.cpp
  tests/convert/CorpusConvertTest.cpp
  tests/edit_e2e/AmendorRawEditEndToEndTest.cpp
  tests/host_e2e/DeskProcessTest.cpp
  tests/library/CatalyxReadersTest.cpp
  tests/new/frmSampleTest.cpp
  tests/photocalc/ZonalCacheTest.cpp
  tests/platform_core/KnownFoldersTest.cpp
  tests/readers/PhotometricFileTest.cpp
  tests/readers/ReadIESTest.cpp
  tests/reportkit/CandelaPlotTest.cpp
  tests/road/RoadSettingsDialogTest.cpp
  tests/template/TemplateSettingsDialogTest.cpp
  tools/compare/CXXXFigures.cpp
  tools/compare/frmSet.cpp
  tools/compare/frmSettings.cpp
  tools/edit/dlgSettings.cpp
  tools/edit/frmEdit.cpp
  tools/flood/FloodReportPages.cpp
  tools/flood/frmFloodReport.cpp
  tools/flood/frmFloodReportSettings.cpp
  tools/interior/IndoorReportTexts.cpp
  tools/interior/frmIndoorReportSettings.cpp
  tools/library/frmPhotoDBAdd.cpp
  tools/open/frmOpen.cpp
  tools/open/modOpenReadIES.cpp
  tools/open/modOpenReadPath.cpp
  tools/road/RoadLCSGraph.cpp
  tools/road/RoadReportTexts.cpp
  tools/save/SaveEulumdatReadBack.cpp
  tools/save/SaveTM14.cpp
  tools/save/SaveTM14ReadBack.cpp
  tools/template/TemplateSymbols.cpp
  tools/template/frmTemplateDXF.cpp
  tools/template/frmTemplateOptimizeMH.cpp
  tools/template/frmTemplateSaveLayout.cpp
  tools/template/frmTemplateSettings.cpp
  tools/template/frmTemplateSymbolsNormal.cpp
  view3d/SolidMesh.cpp
  view3d/mMain.cpp
)

# The compiler cache: taken when found unless a launcher is named. Precompiled headers are cached
# only with the sloppiness below, so a plain "ccache" launcher is given it too.
find_program(VELDRA_CCACHE ccache)
set(veldra_ccache_sloppiness "pch_defines,time_macros,include_file_mtime,include_file_ctime")
foreach(lang C CXX)
  if(NOT CMAKE_${lang}_COMPILER_LAUNCHER AND VELDRA_CCACHE)
    set(CMAKE_${lang}_COMPILER_LAUNCHER ${VELDRA_CCACHE})
  endif()
  if(CMAKE_${lang}_COMPILER_LAUNCHER MATCHES "(^|/)ccache$")
    set(CMAKE_${lang}_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=${veldra_ccache_sloppiness} ${CMAKE_${lang}_COMPILER_LAUNCHER})
  endif()
endforeach()

# ccache's preprocessor mode finds a GCC precompiled header only with -fpch-preprocess (a plain
# compilation ignores the option).
if(VELDRA_PRECOMPILED_HEADERS AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache" AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-fpch-preprocess)
endif()

# lld links the large test programs in a fraction of the time of the default linker.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" VELDRA_HAVE_LLD)
if(VELDRA_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

set(veldra_std_headers <algorithm> <array> <cmath> <cstdint> <cstdio> <cstdlib> <cstring>
  <filesystem> <fstream> <functional> <map> <memory> <optional> <set> <sstream> <string>
  <string_view> <utility> <vector>)
set(veldra_qt_headers <QApplication> <QCheckBox> <QComboBox> <QDialog> <QFile> <QGroupBox>
  <QImage> <QLabel> <QLineEdit> <QListWidget> <QPainter> <QPlainTextEdit> <QPushButton>
  <QRadioButton> <QString> <QTimer> <QWidget>)

# The headers' hosts: one small target per set of flags, whose precompiled header every target
# of the same kind reuses (a precompiled header serves only compilations with its own flags:
# position-independent or not, the same debug information type).
function(veldra_add_pch_hosts)
  if(NOT VELDRA_PRECOMPILED_HEADERS)
    return()
  endif()
  set(dir ${CMAKE_BINARY_DIR}/pch-hosts)
  file(CONFIGURE OUTPUT ${dir}/lib.cpp CONTENT "")  # written only when changed
  file(CONFIGURE OUTPUT ${dir}/main.cpp CONTENT "int main() { return 0; }\n")
  add_library(veldra_pch_core STATIC ${dir}/lib.cpp)
  target_precompile_headers(veldra_pch_core PRIVATE ${veldra_std_headers})
  if(VELDRA_BUILD_GUI)
    add_library(veldra_pch_qt STATIC ${dir}/lib.cpp)
    target_link_libraries(veldra_pch_qt PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets)
    target_precompile_headers(veldra_pch_qt PRIVATE ${veldra_std_headers} ${veldra_qt_headers})
  endif()
  if(VELDRA_BUILD_TESTS)
    add_executable(veldra_pch_core_tests ${dir}/main.cpp)
    target_link_libraries(veldra_pch_core_tests PRIVATE GTest::gtest)
    target_precompile_headers(veldra_pch_core_tests PRIVATE ${veldra_std_headers} <gtest/gtest.h>)
    target_compile_options(veldra_pch_core_tests PRIVATE ${VELDRA_TEST_DEBUG_FLAGS})
    if(VELDRA_BUILD_GUI)
      add_executable(veldra_pch_qt_tests ${dir}/main.cpp)
      target_link_libraries(veldra_pch_qt_tests PRIVATE GTest::gtest Qt6::Core Qt6::Gui Qt6::Widgets)
      target_precompile_headers(veldra_pch_qt_tests PRIVATE ${veldra_std_headers} <gtest/gtest.h>
        ${veldra_qt_headers})
      target_compile_options(veldra_pch_qt_tests PRIVATE ${VELDRA_TEST_DEBUG_FLAGS})
    endif()
  endif()
endfunction()

# Whether target links Qt, directly or through the libraries it links.
function(veldra_links_qt target out)
  set(seen "")
  set(todo ${target})
  set(found FALSE)
  while(todo)
    list(POP_FRONT todo t)
    if(t IN_LIST seen OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND seen ${t})
    if(t MATCHES "^Qt6::")
      set(found TRUE)
      break()
    endif()
    get_target_property(imported ${t} IMPORTED)
    if(imported)
      continue()
    endif()
    get_target_property(type ${t} TYPE)
    set(libs "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${t} LINK_LIBRARIES)
      if(direct)
        list(APPEND libs ${direct})
      endif()
    endif()
    get_target_property(iface ${t} INTERFACE_LINK_LIBRARIES)
    if(iface)
      list(APPEND libs ${iface})
    endif()
    foreach(l IN LISTS libs)
      if(l MATCHES "^\\$<LINK_ONLY:(.*)>$")
        set(l ${CMAKE_MATCH_1})
      endif()
      if(TARGET ${l})
        list(APPEND todo ${l})
      endif()
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(veldra_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    veldra_collect_targets(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Every library gets its kind's precompiled header and a unity build; every test and benchmark
# its line tables, a unity build and, for the tests, the GoogleTest header precompiled too. The
# programs (one main.cpp each) and the hosts stay as they are.
function(veldra_speed_up_targets)
  veldra_add_pch_hosts()
  veldra_collect_targets(${CMAKE_SOURCE_DIR} targets)
  foreach(t IN LISTS targets)
    if(t MATCHES "^veldra_pch_")
      continue()
    endif()
    get_target_property(type ${t} TYPE)
    get_target_property(kind ${t} VELDRA_KIND)
    if(kind STREQUAL "test" OR kind STREQUAL "benchmark")
      target_compile_options(${t} PRIVATE ${VELDRA_TEST_DEBUG_FLAGS})
      if(kind STREQUAL "test")
        target_compile_options(${t} PRIVATE ${VELDRA_TEST_OPT_FLAGS})
      endif()
      set(suffix _tests)
    elseif(type STREQUAL "STATIC_LIBRARY" OR type STREQUAL "OBJECT_LIBRARY")
      set(suffix "")
    else()
      # A program loads only the shared libraries it calls: a tool without web transfers does not
      # load the network library, and the Kerberos libraries with it, at every start.
      if(type STREQUAL "EXECUTABLE")
        target_link_options(${t} PRIVATE LINKER:--as-needed)
      endif()
      continue()
    endif()
    veldra_links_qt(${t} qt)
    if(qt)
      set(host veldra_pch_qt${suffix})
    else()
      set(host veldra_pch_core${suffix})
    endif()
    if(kind STREQUAL "benchmark")
      set(host "")  # no GoogleTest
    endif()
    if(VELDRA_UNITY_BUILD)
      set_target_properties(${t} PROPERTIES UNITY_BUILD ON)
      # In a unity file gcc takes a test's anonymous-namespace fixture for one of a header.
      if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${t} PRIVATE -Wno-subobject-linkage)
      endif()
      get_target_property(sources ${t} SOURCES)
      get_target_property(source_dir ${t} SOURCE_DIR)
      foreach(src IN LISTS sources)
        cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY ${source_dir} NORMALIZE OUTPUT_VARIABLE path)
        cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE relative)
        if(relative IN_LIST VELDRA_UNITY_APART)
          set_source_files_properties(${path} TARGET_DIRECTORY ${t} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        endif()
      endforeach()
    endif()
    if(VELDRA_PRECOMPILED_HEADERS AND host AND TARGET ${host})
      target_precompile_headers(${t} REUSE_FROM ${host})
    endif()
  endforeach()
endfunction()
