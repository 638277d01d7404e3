# The desktop entries and the prefixes they can name, for every entry the installation writes, and
# the folders it writes into (included by the install scripts, at install time).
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

# From owner_mode, what `stat -c "%u %f %a %U"` printed: owner (uid), mode (hex), octal, name (the
# login, the uid where it has none), type (the file type bits), open (written by group or others)
# and sticky, set in the caller's scope.
macro(veldra_read_owner_mode)
  separate_arguments(owner_mode)
  list(GET owner_mode 0 owner)
  list(GET owner_mode 1 mode)
  list(GET owner_mode 2 octal)
  list(GET owner_mode 3 name)
  if(name STREQUAL "UNKNOWN")
    set(name "${owner}")
  endif()
  math(EXPR type "0x${mode} & 0xF000")
  math(EXPR open "0x${mode} & 0x12")
  math(EXPR sticky "0x${mode} & 0x200")
endmacro()

# veldra_give_install_folders_their_modes(<root> <folder>...): run before the installation writes
# anything. Each folder it installs into that exists already (the folders given, below root, with
# their parents up to root and root itself, and every folder inside the first, the program folder)
# is looked at: one that is not the installing user's and that another user could change (another
# ordinary user's, or one that others may write into without the sticky bit) stops the
# installation with nothing written, as what it put there could be changed; the installing user's
# own lose the right of group and others to write into them, whatever umask made them.
function(veldra_give_install_folders_their_modes root)
  set(folders "${root}")
  foreach(dir IN LISTS ARGN)
    set(path "${root}")
    string(REPLACE "/" ";" parts "${dir}")
    foreach(part IN LISTS parts)
      set(path "${path}/${part}")
      list(APPEND folders "${path}")
    endforeach()
  endforeach()
  list(GET ARGN 0 program)
  file(GLOB_RECURSE inside LIST_DIRECTORIES true "${root}/${program}/*")
  foreach(path IN LISTS inside)
    if(IS_DIRECTORY "${path}" AND NOT IS_SYMLINK "${path}")
      list(APPEND folders "${path}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES folders)
  execute_process(COMMAND id -u OUTPUT_VARIABLE me OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(narrow "")
  foreach(path IN LISTS folders)
    if(NOT IS_DIRECTORY "${path}")
      continue()
    endif()
    execute_process(COMMAND stat -L -c "%u %f %a %U" -- "${path}" OUTPUT_VARIABLE owner_mode
                    RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(failed)
      message(FATAL_ERROR "The folder ${path}, which the installation writes into, cannot be looked at. "
                          "Nothing was installed.")
    endif()
    veldra_read_owner_mode()
    if(owner STREQUAL me)
      if(open)
        list(APPEND narrow "${path}")
      endif()
    elseif(NOT owner EQUAL 0 OR (open AND NOT sticky))
      message(FATAL_ERROR "The folder ${path}, which the installation writes into, is not yours and other users "
                          "could change what is installed there (it is the user ${name}'s, with mode ${octal}). "
                          "Choose another prefix, or have the folder given to you. Nothing was installed.")
    endif()
  endforeach()
  foreach(path IN LISTS narrow)
    message(STATUS "Narrowing: ${path} (no longer writable by other users)")
    execute_process(COMMAND chmod go-w -- "${path}" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "The folder ${path} could not be made unwritable for other users. Nothing was installed.")
    endif()
  endforeach()
endfunction()

# veldra_refuse_changeable_way(<prefix>): stops the installation before it writes anything when
# another user could change the way to the prefix: every folder from / to the prefix as written,
# the prefix itself, and again every folder of the way the links on it lead to, that exists must be
# root's or the installing user's, and writable by no one else unless it is sticky (as /tmp); a
# link on the way must be root's or the installing user's. The installing user's own prefix open to
# others is left to veldra_give_install_folders_their_modes, which narrows it. What does not exist yet is made by the
# installation, the installing user's. scripts/install runs it before it builds (cmake -P with
# VELDRA_PREFIX set, this file's last lines).
function(veldra_refuse_changeable_way prefix)
  execute_process(COMMAND id -u OUTPUT_VARIABLE me OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT prefix MATCHES "^/")
    set(prefix "$ENV{PWD}/${prefix}")
  endif()
  # The way the links lead: the deepest folder that exists resolved, what is still to be made after it.
  set(existing "${prefix}")
  set(rest "")
  while(NOT EXISTS "${existing}" AND NOT existing STREQUAL "/")
    get_filename_component(part "${existing}" NAME)
    get_filename_component(existing "${existing}" DIRECTORY)
    set(rest "/${part}${rest}")
  endwhile()
  file(REAL_PATH "${existing}" resolved)
  set(resolved "${resolved}${rest}")
  foreach(way IN ITEMS "${prefix}" "${resolved}")
    string(REPLACE "/" ";" parts "${way}")
    set(paths "/")
    set(path "")
    foreach(part IN LISTS parts)
      if(NOT part STREQUAL "" AND NOT part STREQUAL ".")
        set(path "${path}/${part}")
        list(APPEND paths "${path}")
      endif()
    endforeach()
    foreach(path IN LISTS paths)
      execute_process(COMMAND stat -c "%u %f %a %U" -- "${path}" OUTPUT_VARIABLE owner_mode
                      RESULT_VARIABLE missing ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
      if(missing)
        break()  # made by the installation from here on
      endif()
      veldra_read_owner_mode()
      set(mine FALSE)
      if(owner STREQUAL me OR owner EQUAL 0)
        set(mine TRUE)
      endif()
      list(GET paths -1 last)
      if(path STREQUAL last AND owner STREQUAL me AND NOT type EQUAL 40960)
        continue()  # the installer's own prefix: the installation narrows it (below)
      endif()
      if(type EQUAL 40960)   # a link
        if(NOT mine)
          message(FATAL_ERROR "The way to the prefix ${prefix} goes through ${path}, a link of the user ${name}'s, "
                              "who could make it lead elsewhere. Choose another prefix. Nothing was installed.")
        endif()
      elseif(NOT mine OR (open AND NOT sticky))
        message(FATAL_ERROR "The way to the prefix ${prefix} goes through ${path}, which other users could change "
                            "(it is the user ${name}'s, with mode ${octal}): what is installed there could be "
                            "swapped for their own. Choose another prefix. Nothing was installed.")
      endif()
    endforeach()
  endforeach()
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

# veldra_write_file(<file> <text>): writes the file with mode 0644 (its folder made as above) beside
# its name and renames it there: what stands at the name, a link included, is replaced, never
# written through.
function(veldra_write_file file text)
  get_filename_component(folder "${file}" DIRECTORY)
  veldra_make_folders("${folder}")
  set(new "${file}.new")
  file(REMOVE "${new}")
  file(WRITE "${new}" "${text}")
  file(CHMOD "${new}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  file(RENAME "${new}" "${file}")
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

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED VELDRA_PREFIX)
  veldra_refuse_unquotable_prefix("${VELDRA_PREFIX}")
  veldra_refuse_changeable_way("${VELDRA_PREFIX}")
endif()
