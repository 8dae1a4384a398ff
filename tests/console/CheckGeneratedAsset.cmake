# The console's packaged asset and widget templates are written by tools/console/make_console_asset.py:
# every committed file must be what the generator writes now.
#   cmake -DPYTHON=... -DGENERATOR=... -DOUT=<scratch folder> -DCONTENT=<content folder> -P this
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${PYTHON} ${GENERATOR} ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the generator failed (${status})")
endif()
file(GLOB_RECURSE written RELATIVE ${OUT} ${OUT}/*)
if(NOT written)
  message(FATAL_ERROR "the generator wrote nothing into ${OUT}")
endif()
foreach(f ${written})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${f} ${CONTENT}/${f}
                  RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "content/${f} is not what tools/console/make_console_asset.py writes")
  endif()
endforeach()
