# Small helpers so that each folder's CMakeLists stays a few lines.

# qln_sources(<var> <dir>...): every .cpp under the given folders (not recursing
# into folders that have a CMakeLists.txt of their own).
function(qln_sources var)
  set(result)
  foreach(dir ${ARGN})
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND result ${found})
  endforeach()
  set(${var} ${result} PARENT_SCOPE)
endfunction()

# qln_test_dir(<name> DIR <dir> [GUI] LIBS <libs>...): one GoogleTest executable
# from every .cpp in <dir>, discovered at test time so that listing the tests
# needs no display. GUI tests get a main that creates a QApplication.
function(qln_test_dir name)
  cmake_parse_arguments(T "GUI" "DIR" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${T_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  if(T_GUI)
    target_link_libraries(${name} PRIVATE qlntest_main_gui)
  else()
    target_link_libraries(${name} PRIVATE qlntest_main)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
endfunction()

# qln_library(<name> DIRS <dir>... [LINK <libs>...]): a static library of every
# .cpp in the folders; an interface library while the folders are still empty,
# so that dependants can link it before its code exists.
function(qln_library name)
  cmake_parse_arguments(L "" "" "DIRS;LINK" ${ARGN})
  qln_sources(srcs ${L_DIRS})
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${L_LINK})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${L_LINK})
  endif()
endfunction()

# qln_embed_resources(<name> <set> <dir>): an object library that carries every file
# of <dir> (recursively) inside the program and registers them at start-up
# as set <set>, under their path relative to <dir>. Link it into each program that needs them.
function(qln_embed_resources name set dir)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*)
  list(FILTER files EXCLUDE REGEX "README\\.md$")
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
  string(REPLACE ";" "|" file_list "${files}")
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} -DROOT=${CMAKE_CURRENT_SOURCE_DIR}/${dir}
            -DSET=${set} "-DFILES=${file_list}" -P ${CMAKE_SOURCE_DIR}/cmake/EmbedFiles.cmake
    DEPENDS ${files} ${CMAKE_SOURCE_DIR}/cmake/EmbedFiles.cmake
    COMMENT "Embedding ${dir}" VERBATIM)
  add_library(${name} OBJECT ${out})
  target_link_libraries(${name} PUBLIC qlnkernel)
endfunction()
