# vardelo_library(NAME [EXECUTABLE] USES folders... LINKS libraries... [MAINS sources...])
# One target made of the sources of the current folder. USES names the folders whose
# headers those sources may include; every build checks that they include no other, so an
# arrow against the layers fails the build rather than waiting for a reader to notice.
# MAINS names sources of the folder that each hold the main() of a program of its own: they
# are left out of the target, and checked with the others.
function(vardelo_library name)
  cmake_parse_arguments(L "EXECUTABLE" "" "USES;LINKS;MAINS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(target_sources ${sources})
  foreach(main IN LISTS L_MAINS)
    list(REMOVE_ITEM target_sources ${CMAKE_CURRENT_SOURCE_DIR}/${main})
  endforeach()
  if(L_EXECUTABLE)
    add_executable(${name} ${target_sources})
  else()
    add_library(${name} STATIC ${target_sources})
  endif()
  target_link_libraries(${name} PUBLIC ${L_LINKS})

  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(JOIN "," uses ${folder} ${L_USES})
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}.includes-checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DFOLDER=${CMAKE_CURRENT_SOURCE_DIR} -DTOP=${PROJECT_SOURCE_DIR}
            -DUSES=${uses} -P ${PROJECT_SOURCE_DIR}/cmake/check_includes.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${sources} ${headers} ${PROJECT_SOURCE_DIR}/cmake/check_includes.cmake
    COMMENT "Checking what ${folder}/ includes")
  add_custom_target(${name}_includes DEPENDS ${stamp})
  add_dependencies(${name} ${name}_includes)
endfunction()
