# cmake -DRIDEO_SOURCE_DIR=<source root> -DRIDEO_LAYER_GRAPH=<graph.cmake> -DWORK=<folder>
#       -P wrong_way_include_test.cmake
#
# The layer check run on a copy of the sources, each case one include added: the wrong
# ways, however the name is written, fail naming both files, the right ways pass, and a library declared later (as a
# new feature folder will be) is checked with no change to the check.
cmake_minimum_required(VERSION 3.25)
set(copy ${WORK}/src)
file(REMOVE_RECURSE ${WORK})
foreach(folder app program rules profile ride users workout screens console tools ride_log)
  file(COPY ${RIDEO_SOURCE_DIR}/${folder} DESTINATION ${copy})
endforeach()
file(READ ${RIDEO_LAYER_GRAPH} graph)
file(WRITE ${WORK}/graph.cmake "${graph}")
# A new feature folder as its own library, above the ride.
file(WRITE ${WORK}/graph-with-ride-log.cmake "${graph}
list(APPEND RIDEO_LAYER_LIBRARIES rideo_ride_log)
set(RIDEO_LAYER_FILES_rideo_ride_log ride_log/ride_log.cpp)
set(RIDEO_LAYER_USES_rideo_ride_log rideo_workout)
")
file(WRITE ${copy}/ride_log/ride_log.h "#pragma once\n")
file(WRITE ${copy}/ride_log/ride_log.cpp "#include \"ride_log/ride_log.h\"\n")
# A header with no source of its own.
file(WRITE ${copy}/workout/ride_menu.h "#pragma once\n")

set(failures 0)
# Adds `line` to `file`, runs the check with `graph`, and compares with `expected` (""
# for a pass); the file is put back after.
function(expect graph file line expected)
  file(READ ${copy}/${file} before)
  file(APPEND ${copy}/${file} "${line}\n")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DRIDEO_SOURCE_DIR=${copy} -DRIDEO_LAYER_GRAPH=${WORK}/${graph}
            -P ${RIDEO_SOURCE_DIR}/cmake/check_layers.cmake
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  file(WRITE ${copy}/${file} "${before}")
  string(REPLACE "\n" " " out "${out}")
  string(REGEX REPLACE " +" " " out "${out}")
  if(expected STREQUAL "")
    if(NOT status EQUAL 0)
      message(SEND_ERROR "${file} + ${line}: should pass, but: ${out}")
    endif()
  elseif(status EQUAL 0)
    message(SEND_ERROR "${file} + ${line}: should fail, but passed")
  else()
    string(FIND "${out}" "${expected}" at)
    if(at LESS 0)
      message(SEND_ERROR "${file} + ${line}: expected \"${expected}\" in: ${out}")
    endif()
  endif()
endfunction()

# Wrong ways: up, across, from the bottom to the top, from a header, from a header with
# no source, into a new library.
expect(graph.cmake rules/centring.cpp "#include \"users/choose_user.h\""
       "rules/centring.cpp (rideo_rules) includes users/choose_user.h (rideo_users), which is not below it")
expect(graph.cmake users/choose_user.cpp "#include \"workout/phase_panel.h\""
       "users/choose_user.cpp (rideo_users) includes workout/phase_panel.h (rideo_workout), which is not below it")
expect(graph.cmake console/clock.cpp "#include \"program/program.h\""
       "console/clock.cpp (rideo_console) includes program/program.h (rideo_program), which is not below it")
expect(graph.cmake console/glyphs/font.h "#include \"console/speaker.h\""
       "console/glyphs/font.h (rideo_glyphs) includes console/speaker.h (rideo_console), which is not below it")
expect(graph.cmake workout/ride_menu.h "#include \"users/choose_user.h\""
       "workout/ride_menu.h includes users/choose_user.h (rideo_users), which no library of workout/ may include")
# A subfolder's library under its folder's: the system calls under the services, the
# window's picture under the window.
expect(graph.cmake console/system/plugin_file.cpp "#include \"console/fatal.h\""
       "console/system/plugin_file.cpp (rideo_system) includes console/fatal.h (rideo_console), which is not below it")
expect(graph.cmake console/backends/frame/frame_render.cpp "#include \"console/backends/sdl/window_backend.h\""
       "console/backends/frame/frame_render.cpp (rideo_frame) includes console/backends/sdl/window_backend.h (rideo_sdl), which is not below it")
expect(graph-with-ride-log.cmake console/clock.cpp "#include \"ride_log/ride_log.h\""
       "console/clock.cpp (rideo_console) includes ride_log/ride_log.h (rideo_ride_log), which is not below it")
# The same up, however the name is written: in angle brackets, from the file's own folder
# ("../", "./", bare), from a header with no source.
set(up "rules/centring.cpp (rideo_rules) includes users/choose_user.h (rideo_users), which is not below it")
expect(graph.cmake rules/centring.cpp "#include <users/choose_user.h>" "${up}")
expect(graph.cmake rules/centring.cpp "#include \"../users/choose_user.h\"" "${up}")
expect(graph.cmake rules/centring.cpp "#include \"./../users/../users/choose_user.h\"" "${up}")
expect(graph.cmake rules/centring.cpp "#  include   <./users/choose_user.h>" "${up}")
expect(graph.cmake rules/centring.cpp "#include \"../workout/phase_panel.h\""
       "rules/centring.cpp (rideo_rules) includes workout/phase_panel.h (rideo_workout), which is not below it")
expect(graph.cmake workout/ride_menu.h "#include <users/choose_user.h>"
       "workout/ride_menu.h includes users/choose_user.h (rideo_users), which no library of workout/ may include")
expect(graph.cmake workout/ride_menu.h "#include \"../users/choose_user.h\""
       "workout/ride_menu.h includes users/choose_user.h (rideo_users), which no library of workout/ may include")
# Right ways: down, within a library, to a folder that is no library yet, from above.
expect(graph.cmake rules/centring.cpp "#include \"console/speaker.h\"" "")
expect(graph.cmake workout/workout_engine.cpp "#include \"profile/user_profile.h\"" "")
expect(graph.cmake console/clock.cpp "#include \"console/backend/tone.h\"" "")
expect(graph.cmake rules/centring.cpp "#include \"tests/support/test_paths.h\"" "")
expect(graph.cmake workout/ride_menu.h "#include \"tests/support/test_paths.h\"" "")
expect(graph-with-ride-log.cmake ride_log/ride_log.cpp "#include \"workout/workout_engine.h\"" "")
expect(graph.cmake app/main.cpp "#include \"users/choose_user.h\"" "")
# Down in any form; system headers in angle brackets, and names that are no file of the
# tree, are not the check's.
expect(graph.cmake rules/centring.cpp "#include <console/speaker.h>" "")
expect(graph.cmake rules/centring.cpp "#include \"../console/speaker.h\"" "")
expect(graph.cmake rules/centring.cpp "#include \"distance.h\"" "")
expect(graph.cmake workout/pacing.cpp "#include \"phase_panel.h\"" "")
expect(graph.cmake rules/centring.cpp "#include <string>" "")
expect(graph.cmake rules/centring.cpp "#include <chafa.h>" "")
expect(graph.cmake rules/centring.cpp "#include \"../../users/choose_user.h\"" "")
expect(graph.cmake rules/centring.cpp "#include <users>" "")

file(REMOVE_RECURSE ${WORK})
