# The graph that cmake/layers.cmake writes, read by the checks: every library with its
# files and uses, and below_<library>, what it may include and call (itself and all it
# uses, directly or not).
include(${RIDEO_LAYER_GRAPH})

function(rideo_closure library out)
  set(seen ${library})
  set(pending ${library})
  while(pending)
    list(POP_FRONT pending current)
    foreach(used ${RIDEO_LAYER_USES_${current}})
      if(NOT used IN_LIST seen)
        list(APPEND seen ${used})
        list(APPEND pending ${used})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

foreach(library ${RIDEO_LAYER_LIBRARIES})
  rideo_closure(${library} below_${library})
endforeach()
