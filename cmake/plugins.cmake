# The program's plugins, and the build's identity that each one carries.

# A plugin of another build may disagree with the program on the tables and types they
# share, or bring another C++ runtime: the program loads only plugins of its own build
# (console/system/plugin_file.h). The identity is the version and a hash of what makes this
# build (its folder, compiler and settings), the same whenever the same folder is configured
# alike, so a build is repeatable; the C++ runtime's version is added where the sources are
# compiled.
if(RIDEO_STATIC_CXX_RUNTIME AND NOT RIDEO_SANITIZE AND NOT RIDEO_FUZZ)
  set(RIDEO_CXX_RUNTIME_LINK static)
else()
  set(RIDEO_CXX_RUNTIME_LINK shared)
endif()
string(TOUPPER "${CMAKE_BUILD_TYPE}" build_type)
string(SHA256 build_hash "${PROJECT_VERSION}\n${CMAKE_BINARY_DIR}\n${CMAKE_CXX_COMPILER_ID}\n\
${CMAKE_CXX_COMPILER_VERSION}\n${CMAKE_BUILD_TYPE}\n${CMAKE_CXX_FLAGS}\n\
${CMAKE_CXX_FLAGS_${build_type}}\n${RIDEO_CXX_RUNTIME_LINK}\n${RIDEO_SANITIZE}\n${RIDEO_FUZZ}\n\
${RIDEO_SMALL_CODE}")
string(SUBSTRING ${build_hash} 0 16 build_hash)
set(RIDEO_BUILD_ID "rideometrics ${PROJECT_VERSION}, build ${build_hash}")

# A plugin the program loads by name from beside itself: only its entry point is seen from
# outside; the static pieces it links (ours, and the C++ runtime) stay inside. Under clang's
# sanitizers their runtime is linked into the executable only, so the plugin's references
# to it stay open until it is loaded. SHARED_RUNTIME: for a plugin whose libraries bring the
# shared libstdc++ anyway, where a copy of its own would only add to it.
function(rideo_plugin target output_name entry)
  cmake_parse_arguments(PLUGIN "SHARED_RUNTIME" "" "LINKS" ${ARGN})
  add_library(${target} MODULE ${entry})
  # rideo_system holds the build's identity, which the entry table carries.
  target_link_libraries(${target} PRIVATE ${PLUGIN_LINKS} rideo_system)
  target_link_options(${target} PRIVATE "LINKER:--exclude-libs,ALL")
  if(NOT RIDEO_SANITIZE AND NOT RIDEO_FUZZ)
    target_link_options(${target} PRIVATE "LINKER:--no-undefined")
  endif()
  if(PLUGIN_SHARED_RUNTIME)
    target_link_options(${target} PRIVATE LINKER:-z,now)
  else()
    rideo_static_runtime(${target})
  endif()
  set_target_properties(${target} PROPERTIES
    PREFIX "" OUTPUT_NAME ${output_name} SUFFIX ".so"
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
endfunction()

# A program of the build other than rideometrics (a test, a benchmark) loads the plugins
# from the build folder, where they are made, rather than from beside itself.
function(rideo_loads_build_plugins target)
  target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/build_plugins.cpp)
  target_compile_definitions(${target} PRIVATE RIDEO_PLUGIN_FOLDER="${CMAKE_BINARY_DIR}/")
  target_link_libraries(${target} PRIVATE rideo_system)
endfunction()
