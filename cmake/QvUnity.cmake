# Unity builds that keep the compiler cache shared between clones.
#
# qv_unity(<target> <size>) compiles a target's C++ sources a batch at a time:
# each batch is one generated file in the build folder that includes its
# sources. CMake's own unity build names the sources by absolute paths, which
# differ from clone to clone and so miss the cache (docs/testing.md); these
# files name them relative to themselves.
#
# A batch holds sources of one folder only. Where a batch ends depends on the
# names in it alone (a source whose name hashes to 0 modulo <size> starts a new
# one, and a batch of 2 * <size> sources is full), so a new or removed source
# changes its own batch and leaves the others, and their cached objects, as
# they were.
#
# A source is compiled alone when it has properties of its own (compile
# definitions, options or include folders) or SKIP_UNITY_BUILD_INCLUSION, and
# so is every C source, and a batch of one source is that source alone.
#
# qv_unity_deferred(<target> <size>) schedules qv_unity at the end of the
# current directory, so that source properties set after the target are seen.

function(qv_unity_deferred target size)
  cmake_language(EVAL CODE "cmake_language(DEFER CALL qv_unity [[${target}]] [[${size}]])")
endfunction()

function(qv_unity target size)
  get_target_property(sources ${target} SOURCES)
  get_target_property(target_dir ${target} SOURCE_DIR)
  set(unity_dir ${CMAKE_CURRENT_BINARY_DIR}/unity/${target})
  set(batchable)
  foreach(source IN LISTS sources)
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${target_dir})
    if(NOT path MATCHES "\\.(cpp|cc|cxx)$")
      continue()
    endif()
    set(alone OFF)
    foreach(property IN ITEMS COMPILE_DEFINITIONS COMPILE_OPTIONS COMPILE_FLAGS INCLUDE_DIRECTORIES
                              SKIP_UNITY_BUILD_INCLUSION HEADER_FILE_ONLY)
      get_source_file_property(value ${source} ${property})
      if(value)
        set(alone ON)
      endif()
    endforeach()
    if(NOT alone)
      list(APPEND batchable ${path})
    endif()
  endforeach()
  list(SORT batchable)

  math(EXPR full "2 * ${size}")
  set(unity_files)
  set(batch)
  set(batch_folder "")
  # Closes the batch in ${batch}: writes its file (only when its text changed,
  # so that an unchanged batch is not compiled again) and starts a new one.
  macro(qv_unity_close)
    list(LENGTH batch count)
    if(count GREATER 1)
      list(GET batch 0 first)
      file(RELATIVE_PATH name ${CMAKE_SOURCE_DIR} ${first})
      string(REGEX REPLACE "[/.]" "_" name "${name}")
      set(text "")
      foreach(member IN LISTS batch)
        file(RELATIVE_PATH rel ${unity_dir} ${member})
        string(APPEND text "#include \"${rel}\"\n")
      endforeach()
      file(CONFIGURE OUTPUT ${unity_dir}/${name}.cxx CONTENT "${text}" @ONLY)
      list(APPEND unity_files ${unity_dir}/${name}.cxx)
      set_source_files_properties(${batch} PROPERTIES HEADER_FILE_ONLY ON)
    endif()
    set(batch)
  endmacro()
  foreach(path IN LISTS batchable)
    get_filename_component(folder ${path} DIRECTORY)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${path})
    string(MD5 hash "${rel}")
    string(SUBSTRING ${hash} 0 6 hash)
    math(EXPR cut "0x${hash} % ${size}")
    list(LENGTH batch count)
    if(NOT folder STREQUAL batch_folder OR cut EQUAL 0 OR count GREATER_EQUAL full)
      qv_unity_close()
    endif()
    set(batch_folder ${folder})
    list(APPEND batch ${path})
  endforeach()
  qv_unity_close()
  target_sources(${target} PRIVATE ${unity_files})
endfunction()
