# One object library per folder of the layer table (tools/layers.txt).
#
# qv_add_folders(<table> [EXCLUDE <file>...]) globs src/ (new files are picked
# up without editing CMake), gives every source to the nearest folder of the
# table above it and makes the library qv_<folder> ("/" becomes "_") of each
# folder that has sources, linked to the libraries of every folder before it in
# the table (the layers below it, then the earlier folders of its own layer). A
# folder of the table that does not exist or has no sources yet makes no
# library. A source in a folder without a row, or a row that names anything but
# folders, stops the configure step.
#
# With QV_UNITY, each library is compiled in batches (cmake/QvUnity.cmake),
# except the folders listed in QV_UNITY_SKIP (folders whose files each define
# the same local names).
#
# Sets in the caller: QV_FOLDER_TARGETS (every library, in table order),
# QV_PLATFORM_FOLDERS (the folders of the layer "platform"), QV_LAYERS (the
# layers' names, from the ground up) and QV_LAYER_TARGETS_<layer> (the
# libraries of that layer).

include(${CMAKE_CURRENT_LIST_DIR}/QvUnity.cmake)

function(qv_add_folders table)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "EXCLUDE")
  set(src ${CMAKE_SOURCE_DIR}/src)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table})

  # Folders in table order, each with its layer in QV_LAYER_OF_<folder>.
  set(entries)
  set(platform)
  set(layers)
  file(STRINGS ${table} lines)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "#.*" "" line "${line}")
    string(STRIP "${line}" line)
    if(line STREQUAL "")
      continue()
    endif()
    separate_arguments(words UNIX_COMMAND "${line}")
    list(POP_FRONT words layer)
    list(APPEND layers ${layer})
    foreach(word IN LISTS words)
      if(word MATCHES "^(.*)/\\*$")
        # Every subfolder is an entry of its own.
        file(GLOB subs LIST_DIRECTORIES true RELATIVE ${src} ${src}/${CMAKE_MATCH_1}/*)
        list(SORT subs)
        foreach(sub IN LISTS subs)
          if(IS_DIRECTORY ${src}/${sub})
            list(APPEND entries ${sub})
            set(QV_LAYER_OF_${sub} ${layer})
          endif()
        endforeach()
      elseif(word MATCHES "[=,.]" OR EXISTS ${src}/${word} AND NOT IS_DIRECTORY ${src}/${word})
        message(FATAL_ERROR "${table}: \"${word}\" is not a folder; the table lists folders only")
      else()
        list(APPEND entries ${word})
        set(QV_LAYER_OF_${word} ${layer})
      endif()
    endforeach()
  endforeach()
  foreach(entry IN LISTS entries)
    set(QV_OWNER_${entry} ${entry})
    if(QV_LAYER_OF_${entry} STREQUAL "platform")
      list(APPEND platform ${entry})
    endif()
  endforeach()

  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${src}/*.cpp ${src}/*.c)
  if(ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${ARG_EXCLUDE})
  endif()
  foreach(file IN LISTS sources)
    file(RELATIVE_PATH rel ${src} ${file})
    set(owner "")
    get_filename_component(folder "${rel}" DIRECTORY)
    while(NOT folder STREQUAL "")
      if(DEFINED QV_OWNER_${folder})
        set(owner ${QV_OWNER_${folder}})
        break()
      endif()
      get_filename_component(folder "${folder}" DIRECTORY)
    endwhile()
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
      qv_unity_deferred(${target} 16)
    endif()
    list(APPEND targets ${target})
    list(APPEND layer_targets_${QV_LAYER_OF_${entry}} ${target})
  endforeach()

  set(QV_FOLDER_TARGETS ${targets} PARENT_SCOPE)
  set(QV_PLATFORM_FOLDERS ${platform} PARENT_SCOPE)
  set(QV_LAYERS ${layers} PARENT_SCOPE)
  foreach(layer IN LISTS layers)
    set(QV_LAYER_TARGETS_${layer} ${layer_targets_${layer}} PARENT_SCOPE)
  endforeach()
endfunction()

# qv_folder_link(<entry> <PRIVATE|PUBLIC> <library>...): links libraries to an
# entry's object library, when the entry has one.
function(qv_folder_link entry)
  string(REPLACE "/" "_" target "qv_${entry}")
  if(TARGET ${target})
    target_link_libraries(${target} ${ARGN})
  endif()
endfunction()
