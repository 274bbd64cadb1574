cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/QlnLayers.cmake)
qln_check_includes(${DIR} SUBSYSTEM cardfile LOWER schedule ${UI_FLAG} ROOT ${ROOT})
