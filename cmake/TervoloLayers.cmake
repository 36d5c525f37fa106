# One static library per layer folder. Every .cpp and .h under the folder
# belongs to it (found again at build time, so new files need no CMake edit);
# it links only the layers below it. A folder that has no sources yet is an
# interface target, so that the layers above can name it already.
#
#   tervolo_add_layer(tervolo_codecs libs/codecs LINKS Qt6::Core)
function(tervolo_add_layer target folder)
  cmake_parse_arguments(ARG "" "" "LINKS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/${folder}/*.cpp ${PROJECT_SOURCE_DIR}/${folder}/*.h)
  foreach(pattern IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  set(compiled ${sources})
  list(FILTER compiled INCLUDE REGEX "\\.cpp$")
  if(compiled)
    add_library(${target} STATIC ${sources})
    # With Ninja, moc is rerun only when a file it already knows changes; a
    # header that a later glob finds must make it run again, or its class
    # links without its meta-object.
    set(headers ${sources})
    list(FILTER headers INCLUDE REGEX "\\.h$")
    set_property(TARGET ${target} PROPERTY AUTOGEN_TARGET_DEPENDS ${headers})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_LINKS})
  else()
    add_library(${target} INTERFACE ${sources})
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_LINKS})
  endif()
endfunction()
