# cmake -DOUT=<file> -DBIN=<bin folder> -P WriteDesktopEntry.cmake: writes the host's desktop entry
# for the bin folder as the installation writes it.
include("${CMAKE_CURRENT_LIST_DIR}/../../resources/desktop/DesktopEntry.cmake")
veldra_write_desktop_entry("${CMAKE_CURRENT_LIST_DIR}/../../resources/desktop/veldra-desk.desktop.in" "${OUT}" "${BIN}")
