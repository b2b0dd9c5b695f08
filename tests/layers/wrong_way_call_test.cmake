# cmake -DRIDEO_SOURCE_DIR=<source root> -DWORK=<folder> -DCXX=<compiler> -DAR=<ar>
#       -DNM=<nm> -DDEMANGLE=<c++filt> -P wrong_way_call_test.cmake
#
# The call check on two small libraries, the lower with and without a call up that a
# declaration written by hand lets past the includes.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/workout ${WORK}/users)
file(WRITE ${WORK}/users/choose_user.cpp
     "#include <cstdint>\nstd::int16_t centre(int);\nstd::int16_t chooseUser() { return centre(3); }\n")

set(failures 0)
# Builds both libraries from `centring` and checks them; compares with `expected` (""
# for a pass).
function(expect centring expected)
  file(WRITE ${WORK}/workout/centring.cpp "${centring}")
  foreach(source workout/centring.cpp users/choose_user.cpp)
    get_filename_component(name ${source} NAME)
    get_filename_component(folder ${source} DIRECTORY)
    execute_process(COMMAND ${CXX} -c ${WORK}/${source} -o ${WORK}/${folder}/${name}.o
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "cannot compile ${source}")
    endif()
  endforeach()
  file(REMOVE ${WORK}/parts.a ${WORK}/users.a)
  execute_process(COMMAND ${AR} rcs ${WORK}/parts.a ${WORK}/workout/centring.cpp.o)
  execute_process(COMMAND ${AR} rcs ${WORK}/users.a ${WORK}/users/choose_user.cpp.o)
  file(WRITE ${WORK}/graph.cmake "
set(RIDEO_LAYER_LIBRARIES rideo_workout_parts rideo_users)
set(RIDEO_LAYER_FILES_rideo_workout_parts workout/centring.cpp)
set(RIDEO_LAYER_ARCHIVE_rideo_workout_parts ${WORK}/parts.a)
set(RIDEO_LAYER_FILES_rideo_users users/choose_user.cpp)
set(RIDEO_LAYER_ARCHIVE_rideo_users ${WORK}/users.a)
set(RIDEO_LAYER_USES_rideo_users rideo_workout_parts)
")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DRIDEO_LAYER_GRAPH=${WORK}/graph.cmake -DRIDEO_NM=${NM}
            -DRIDEO_DEMANGLE=${DEMANGLE} -P ${RIDEO_SOURCE_DIR}/cmake/check_calls.cmake
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  string(REGEX REPLACE "[ \n]+" " " out "${out}")
  if(expected STREQUAL "" AND NOT status EQUAL 0)
    message(SEND_ERROR "should pass, but: ${out}")
  elseif(NOT expected STREQUAL "" AND status EQUAL 0)
    message(SEND_ERROR "should fail with \"${expected}\", but passed")
  elseif(NOT expected STREQUAL "")
    string(FIND "${out}" "${expected}" at)
    if(at LESS 0)
      message(SEND_ERROR "expected \"${expected}\" in: ${out}")
    endif()
  endif()
endfunction()

set(centre "#include <cstdint>\nstd::int16_t centre(int width) { return static_cast<std::int16_t>(40 - width / 2); }\n")
# The upper library calls down: a pass.
expect("${centre}" "")
# The lower one calls up, through a declaration of its own: named, both files.
expect("${centre}std::int16_t chooseUser();\nint up() { return chooseUser(); }\n"
       "workout/centring.cpp (rideo_workout_parts) calls chooseUser() of users/choose_user.cpp (rideo_users), which is not below it")
# A call of what neither defines (the system's) is not the check's.
expect("${centre}#include <cstdlib>\nint out() { return std::abs(centre(1)); }\n" "")

file(REMOVE_RECURSE ${WORK})
