# The layer order, from the rideo_library(... USES ...) declarations: a file may include
# the headers of, and call, its own library and the libraries below it, nothing else.
# The graph is written at the end of the configure step; the includes are checked before
# any library is compiled, the calls once they all are. A new library needs no entry here.

set(RIDEO_LAYER_GRAPH ${CMAKE_BINARY_DIR}/layers/graph.cmake)
find_program(RIDEO_DEMANGLE NAMES c++filt REQUIRED)

# Called by rideo_library: notes the library's files (relative to the source root) and
# the project libraries it uses.
function(rideo_record_layer name)
  cmake_parse_arguments(L "" "" "FILES;USES" ${ARGN})
  set(files)
  foreach(file ${L_FILES})
    get_filename_component(path ${file} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    cmake_path(IS_PREFIX CMAKE_BINARY_DIR ${path} NORMALIZE generated)
    if(generated)
      continue()
    endif()
    file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${path})
    list(APPEND files ${relative})
  endforeach()
  set(uses)
  foreach(used ${L_USES})
    if(used MATCHES "^rideo_")
      list(APPEND uses ${used})
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY RIDEO_LAYER_LIBRARIES ${name})
  set_property(GLOBAL PROPERTY RIDEO_LAYER_FILES_${name} ${files})
  set_property(GLOBAL PROPERTY RIDEO_LAYER_USES_${name} ${uses})
endfunction()

# A build step that runs cmake/<script>.cmake on the graph, again whenever one of
# `inputs` changes: ARGUMENTS are the script's other -D settings.
function(rideo_layer_step target script what)
  cmake_parse_arguments(S "" "" "ARGUMENTS" ${ARGN})
  set(stamp ${CMAKE_BINARY_DIR}/layers/${script}.done)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DRIDEO_LAYER_GRAPH=${RIDEO_LAYER_GRAPH} ${S_ARGUMENTS}
            -P ${CMAKE_SOURCE_DIR}/cmake/${script}.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${CMAKE_SOURCE_DIR}/cmake/${script}.cmake ${CMAKE_SOURCE_DIR}/cmake/layer_graph.cmake
            ${RIDEO_LAYER_GRAPH} ${S_UNPARSED_ARGUMENTS}
    COMMENT "Checking that every ${what} goes down the layers"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${stamp})
endfunction()

# Writes the graph and adds the checks, once every library is declared.
function(rideo_write_layers)
  get_property(libraries GLOBAL PROPERTY RIDEO_LAYER_LIBRARIES)
  set(text "set(RIDEO_LAYER_LIBRARIES ${libraries})\n")
  set(folders)
  set(archived) # the static libraries, whose symbols the call check reads
  foreach(library ${libraries})
    get_property(files GLOBAL PROPERTY RIDEO_LAYER_FILES_${library})
    get_property(uses GLOBAL PROPERTY RIDEO_LAYER_USES_${library})
    foreach(used ${uses})
      if(NOT used IN_LIST libraries)
        message(FATAL_ERROR "${library} uses ${used}, which is no rideo_library")
      endif()
    endforeach()
    string(APPEND text "set(RIDEO_LAYER_FILES_${library} ${files})\n")
    get_target_property(type ${library} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
      string(APPEND text "set(RIDEO_LAYER_ARCHIVE_${library} $<TARGET_FILE:${library}>)\n")
      list(APPEND archived ${library})
    endif()
    string(APPEND text "set(RIDEO_LAYER_USES_${library} ${uses})\n")
    foreach(file ${files})
      get_filename_component(folder ${file} DIRECTORY)
      list(APPEND folders ${folder})
    endforeach()
  endforeach()
  file(GENERATE OUTPUT ${RIDEO_LAYER_GRAPH} CONTENT "${text}")

  # Every file the check reads, so that an edit runs it again.
  list(REMOVE_DUPLICATES folders)
  set(checked)
  foreach(folder ${folders})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.h
         ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND checked ${found})
  endforeach()
  rideo_layer_step(rideo_layer_check check_layers "include" ${checked}
                   ARGUMENTS -DRIDEO_SOURCE_DIR=${CMAKE_SOURCE_DIR})
  # The libraries are built only once the check has passed.
  foreach(library ${libraries})
    add_dependencies(${library} rideo_layer_check)
  endforeach()

  # Once they are built, what their objects call: a declaration written by hand gets past
  # the includes but not past this.
  list(TRANSFORM archived REPLACE "^(.+)$" "$<TARGET_FILE:\\1>" OUTPUT_VARIABLE archives)
  rideo_layer_step(rideo_call_check check_calls "call" ${archives}
                   ARGUMENTS -DRIDEO_NM=${CMAKE_NM} -DRIDEO_DEMANGLE=${RIDEO_DEMANGLE})
  add_dependencies(rideo_call_check ${archived})
  if(TARGET rideometrics)
    add_dependencies(rideometrics rideo_call_check)
  endif()
endfunction()

cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL rideo_write_layers)
