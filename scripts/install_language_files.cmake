# Installs the shipped language files (and their flag pictures) into LANGUAGE/ of
# the program folder without losing the user's own work:
#   - a file that is missing is installed;
#   - a file that is still as an earlier install shipped it is replaced;
#   - a file that the user edited is kept, and said so.
# LANGUAGE/shipped.sha256 records the hash of every file as it was last shipped.
# Run by `cmake --install` with DRAVIAN_SHIPPED_LANGUAGE_FILES set to the files.

set(_dest "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/LANGUAGE")
set(_record "${_dest}/shipped.sha256")
file(MAKE_DIRECTORY "${_dest}")

set(_old_names)
set(_old_hashes)
if(EXISTS "${_record}")
  file(STRINGS "${_record}" _lines ENCODING UTF-8)
  foreach(_line IN LISTS _lines)
    if(_line MATCHES "^([0-9a-f]+)  (.+)$")
      list(APPEND _old_hashes "${CMAKE_MATCH_1}")
      list(APPEND _old_names "${CMAKE_MATCH_2}")
    endif()
  endforeach()
endif()

set(_new_record "")
foreach(_src IN LISTS DRAVIAN_SHIPPED_LANGUAGE_FILES)
  get_filename_component(_name "${_src}" NAME)
  set(_target "${_dest}/${_name}")
  file(SHA256 "${_src}" _shipped)
  set(_recorded "")
  list(FIND _old_names "${_name}" _at)
  if(_at GREATER -1)
    list(GET _old_hashes ${_at} _recorded)
  endif()
  set(_keep_record "${_shipped}")
  if(NOT EXISTS "${_target}")
    message(STATUS "Installing: ${_target}")
    file(COPY_FILE "${_src}" "${_target}")
  else()
    file(SHA256 "${_target}" _present)
    if(_present STREQUAL _shipped)
      message(STATUS "Up-to-date: ${_target}")
    elseif(_present STREQUAL _recorded)
      message(STATUS "Installing: ${_target}")
      file(COPY_FILE "${_src}" "${_target}")
    else()
      # Edited here: it stays, and stays counted as edited.
      message(STATUS "Kept edited: ${_target} (the shipped version is ${_src})")
      set(_keep_record "${_recorded}")
    endif()
  endif()
  if(NOT _keep_record STREQUAL "")
    string(APPEND _new_record "${_keep_record}  ${_name}\n")
  endif()
endforeach()
file(WRITE "${_record}" "${_new_record}")
