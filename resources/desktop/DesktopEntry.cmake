# The desktop entries and the prefixes they can name, for every entry the installation writes
# (included by the install scripts, at install time).
#
# veldra_refuse_unquotable_prefix(<prefix>): stops the installation before it writes anything when
# the prefix holds a character that the installed files cannot carry: a control character (the
# desktop entry's and the machine registry's values are one line each), a backslash (CMake's
# install takes it as a folder separator in some places and not in others), a semicolon (a list
# separator to CMake) or a percent sign (a desktop entry writes it "%%", which GLib's launcher
# takes as two when it looks for the program, so that it never starts one).
#
# veldra_write_desktop_entry(<template> <file> <bin>): writes the entry of the template with
# "%BIN%" replaced by the bin folder, quoted for the inside of the double-quoted Exec argument
# that the template gives ("%BIN%/program"): by the quoting rules of desktop entries a double quote,
# a backtick, a dollar sign and a backslash there take a backslash before them, and every backslash
# is then doubled by the rule for string values. The file gets mode 0644, whatever the umask.
function(veldra_refuse_unquotable_prefix prefix)
  set(bad "")
  if(prefix MATCHES "\\\\")
    set(bad "a backslash")
  elseif(prefix MATCHES ";")
    set(bad "a semicolon")
  elseif(prefix MATCHES "%")
    set(bad "a percent sign")
  else()
    foreach(code RANGE 1 31)
      string(ASCII ${code} c)
      string(FIND "${prefix}" "${c}" at)
      if(NOT at EQUAL -1)
        set(bad "a control character")
        break()
      endif()
    endforeach()
    string(ASCII 127 c)
    string(FIND "${prefix}" "${c}" at)
    if(NOT at EQUAL -1)
      set(bad "a control character")
    endif()
  endif()
  if(bad)
    message(FATAL_ERROR "The prefix ${prefix} holds ${bad}, which the installed files cannot name: "
                        "choose another prefix. Nothing was installed.")
  endif()
endfunction()

# veldra_make_folders(<folder>): makes the folder and its missing parents with mode 0755, whatever
# the umask.
function(veldra_make_folders folder)
  if(NOT EXISTS "${folder}")
    get_filename_component(parent "${folder}" DIRECTORY)
    veldra_make_folders("${parent}")
    file(MAKE_DIRECTORY "${folder}")
    file(CHMOD "${folder}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                       WORLD_READ WORLD_EXECUTE)
  endif()
endfunction()

# veldra_write_file(<file> <text>): writes the file with mode 0644 (its folder made as above).
function(veldra_write_file file text)
  get_filename_component(folder "${file}" DIRECTORY)
  veldra_make_folders("${folder}")
  file(WRITE "${file}" "${text}")
  file(CHMOD "${file}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endfunction()

function(veldra_write_desktop_entry template file bin)
  string(REPLACE "\\" "\\\\\\\\" quoted "${bin}")
  foreach(c "\"" "`" "$")
    string(REPLACE "${c}" "\\\\${c}" quoted "${quoted}")
  endforeach()
  file(READ "${template}" text)
  string(REPLACE "%BIN%" "${quoted}" text "${text}")
  veldra_write_file("${file}" "${text}")
endfunction()
