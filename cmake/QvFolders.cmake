# One object library per entry of the layer table (tools/layers.txt).
#
# qv_add_folders(<table> [EXCLUDE <file>...]) globs src/ (new files are picked
# up without editing CMake), gives every source to its entry (the entry whose
# file stem or nearest folder matches it) and makes the library qv_<entry>
# ("/" becomes "_") of each entry that has sources, linked to the libraries of
# every entry before it in the table (the layers below it, then the earlier
# entries of its own layer). A folder of the table that does not exist or has
# no sources yet makes no library. A source in a folder without an entry stops
# the configure step.
#
# With QV_UNITY, each library is a unity build, except the entries listed in
# QV_UNITY_SKIP (folders whose files each define the same local names).
#
# Sets in the caller: QV_FOLDER_TARGETS (every library, in table order) and
# QV_PLATFORM_FOLDERS (the entries of the layer "platform").

function(qv_add_folders table)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "EXCLUDE")
  set(src ${CMAKE_SOURCE_DIR}/src)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table})

  # Entries in table order; QV_PATHS_<entry> holds its paths.
  set(entries)
  set(platform)
  file(STRINGS ${table} lines)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "#.*" "" line "${line}")
    string(STRIP "${line}" line)
    if(line STREQUAL "" OR line MATCHES "^except[ \t]")
      continue()
    endif()
    separate_arguments(words UNIX_COMMAND "${line}")
    list(POP_FRONT words layer)
    foreach(word IN LISTS words)
      if(word MATCHES "^([^=]+)=(.+)$")
        set(name ${CMAKE_MATCH_1})
        string(REPLACE "," ";" paths "${CMAKE_MATCH_2}")
      else()
        set(name ${word})
        set(paths ${word})
      endif()
      foreach(path IN LISTS paths)
        if(path MATCHES "^(.*)/\\*$")
          # Every subfolder is an entry of its own.
          file(GLOB subs LIST_DIRECTORIES true RELATIVE ${src} ${src}/${CMAKE_MATCH_1}/*)
          list(SORT subs)
          foreach(sub IN LISTS subs)
            if(IS_DIRECTORY ${src}/${sub})
              list(APPEND entries ${sub})
              set(QV_PATHS_${sub} ${sub})
              if(layer STREQUAL "platform")
                list(APPEND platform ${sub})
              endif()
            endif()
          endforeach()
        else()
          if(NOT name IN_LIST entries)
            list(APPEND entries ${name})
            if(layer STREQUAL "platform")
              list(APPEND platform ${name})
            endif()
          endif()
          list(APPEND QV_PATHS_${name} ${path})
        endif()
      endforeach()
    endforeach()
  endforeach()

  # Which entry owns a path (a file stem or a folder).
  foreach(entry IN LISTS entries)
    foreach(path IN LISTS QV_PATHS_${entry})
      set(QV_OWNER_${path} ${entry})
    endforeach()
  endforeach()

  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${src}/*.cpp ${src}/*.c)
  if(ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${ARG_EXCLUDE})
  endif()
  foreach(file IN LISTS sources)
    file(RELATIVE_PATH rel ${src} ${file})
    string(REGEX REPLACE "\\.[^./]*$" "" stem "${rel}")
    set(owner "")
    if(DEFINED QV_OWNER_${stem})
      set(owner ${QV_OWNER_${stem}})
    else()
      get_filename_component(folder "${rel}" DIRECTORY)
      while(NOT folder STREQUAL "")
        if(DEFINED QV_OWNER_${folder})
          set(owner ${QV_OWNER_${folder}})
          break()
        endif()
        get_filename_component(folder "${folder}" DIRECTORY)
      endwhile()
    endif()
    if(owner STREQUAL "")
      message(FATAL_ERROR "src/${rel}: its folder has no entry in ${table}; add it to the layer it belongs to")
    endif()
    list(APPEND QV_SOURCES_${owner} ${file})
  endforeach()

  set(targets)
  foreach(entry IN LISTS entries)
    if(NOT QV_SOURCES_${entry})
      continue()
    endif()
    string(REPLACE "/" "_" target "qv_${entry}")
    add_library(${target} OBJECT ${QV_SOURCES_${entry}})
    target_link_libraries(${target} PUBLIC qv_flags ${targets})
    if(QV_UNITY AND NOT entry IN_LIST QV_UNITY_SKIP)
      set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
    endif()
    list(APPEND targets ${target})
  endforeach()

  set(QV_FOLDER_TARGETS ${targets} PARENT_SCOPE)
  set(QV_PLATFORM_FOLDERS ${platform} PARENT_SCOPE)
endfunction()

# qv_folder_link(<entry> <PRIVATE|PUBLIC> <library>...): links libraries to an
# entry's object library, when the entry has one.
function(qv_folder_link entry)
  string(REPLACE "/" "_" target "qv_${entry}")
  if(TARGET ${target})
    target_link_libraries(${target} ${ARGN})
  endif()
endfunction()
