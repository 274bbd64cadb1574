cmake_minimum_required(VERSION 3.25)
# Runs the organizer's include check on this folder's small tree, whose
# cardfile reaches the shell, the window layer and another subsystem's ui/;
# every refusal is printed, then the run fails.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/QlnLayers.cmake)
foreach(dir cardfile cardfile/ui)
  set(ui)
  if(dir MATCHES "/ui$")
    set(ui UI)
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${ROOT} -DDIR=${dir} -DUI_FLAG=${ui}
                          -P ${CMAKE_CURRENT_LIST_DIR}/check_one.cmake
                  ERROR_VARIABLE out RESULT_VARIABLE rc)
  message("${out}")
  if(rc EQUAL 0)
    message(FATAL_ERROR "organizer/${dir} passed the check")
  endif()
endforeach()
