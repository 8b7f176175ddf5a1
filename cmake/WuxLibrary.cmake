include(GenerateExportHeader)
include(GNUInstallDirs)
include(GoogleTest)

# wux_library(<name>
#             [SUBFOLDERS <folders>...]
#             [PUBLIC_DEPENDS <targets>...]
#             [PRIVATE_DEPENDS <targets>...]
#             [COMPILE_IN <wux libraries>...])
#
# One shared library from every .cpp of the calling folder, called once in
# the folder's CMakeLists.txt:
#
#   wux_library(WuxSpatial PUBLIC_DEPENDS Wux::WuxCommon)
#
# SUBFOLDERS names the folders of a library that keeps one folder per
# concern (exchange/network/, exchange/cad/, ...): their sources belong to
# the library too, each is on its include path, and their headers install
# side by side with the folder's own, so a header is included by its own
# name from the build tree and from the installed package alike. The tests
# of a subfolder are in the same subfolder of tests/.
#
# PUBLIC_DEPENDS are the targets the library's public headers need; users of
# the library get them too. PRIVATE_DEPENDS are needed only inside the
# library (SQLite, whose headers no public header includes).
# Outside packages are found in the top-level CMakeLists.txt, where their
# imported targets are seen by every folder.
#
# The sources compile once, into an OBJECT library <name>_objects, and the
# shared library <name> (alias Wux::<name>) is linked from those objects.
# COMPILE_IN names other Wux libraries, defined earlier, whose objects are
# linked into this one as well, with their headers and dependencies:
#
#   wux_library(WuxOGR_API PUBLIC_DEPENDS Wux::WuxCommon ... COMPILE_IN WuxGIS_API)
#
# What compiling in means for process-wide objects: the library that
# compiles another one in carries its own copy of that code and of all its
# process-wide objects (first-use objects, function statics, file-scope
# data). An application that loads both libraries has two copies of each,
# one per library: what it sets up through the one is not seen by the
# other, and an object made by one library's copy is released by the same
# library. On ELF systems the dynamic linker may in addition bind an
# exported symbol that both libraries define to the copy of the library
# loaded first, so neither the sharing nor the separation of such state
# across the two libraries may be relied on.
#
# Export header: <Base>Export.h, generated into the build tree and installed
# with the public headers, defines <BASE>_API, where <Base> is <name>
# without a trailing "_API" (WuxCommon: WuxCommonExport.h, WUXCOMMON_API;
# WuxGIS_API: WuxGISExport.h, WUXGIS_API). <BASE>_BUILD is defined while the
# library's objects compile, and also while the objects of a library that
# compiles it in do, since its symbols then live in that binary too.
#
# Each library gets VERSION and SOVERSION, its folder as include directory
# (include/wux/<folder> once installed), is linked with --no-undefined so
# that a missing dependency fails at its own link, and is installed with its
# headers into the export set WuxTargets.
#
# When the folder has a tests/ subfolder, its .cpp files become one
# GoogleTest program, <name>_tests, registered with CTest: each of its cases
# as a test of its own, or, with WUX_WHOLE_TEST_PROGRAMS, the program as one
# test. It links the library, the test doubles of the library (target
# <name>TestSupport, see testsupport/) and those of the Wux libraries it
# depends on, when they exist.
function(wux_library name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SUBFOLDERS;PUBLIC_DEPENDS;PRIVATE_DEPENDS;COMPILE_IN")
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "wux_library(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()

  string(REGEX REPLACE "_API$" "" base ${name})
  string(TOUPPER ${base} upper)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(objects ${name}_objects)
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/include)
  set(build_defines ${upper}_BUILD)
  set(source_dirs ${CMAKE_CURRENT_SOURCE_DIR})
  set(test_dirs ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  foreach(sub ${ARG_SUBFOLDERS})
    list(APPEND source_dirs ${CMAKE_CURRENT_SOURCE_DIR}/${sub})
    list(APPEND test_dirs ${CMAKE_CURRENT_SOURCE_DIR}/tests/${sub})
  endforeach()
  set(include_dirs)
  foreach(dir ${source_dirs})
    list(APPEND include_dirs $<BUILD_INTERFACE:${dir}>)
  endforeach()
  list(APPEND include_dirs $<BUILD_INTERFACE:${generated}>
       $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/wux/${folder}>)
  set(public_depends ${ARG_PUBLIC_DEPENDS})
  set(private_depends ${ARG_PRIVATE_DEPENDS})
  set(compiled_in)
  foreach(lib ${ARG_COMPILE_IN})
    if(NOT TARGET ${lib}_objects)
      message(FATAL_ERROR "wux_library(${name}): ${lib} is not a Wux library defined before it")
    endif()
    foreach(property build_defines include_dirs public_depends private_depends)
      get_target_property(values ${lib} WUX_${property})
      list(APPEND ${property} ${values})
    endforeach()
    list(APPEND compiled_in $<TARGET_OBJECTS:${lib}_objects>)
  endforeach()
  foreach(property build_defines include_dirs public_depends private_depends)
    list(REMOVE_DUPLICATES ${property})
  endforeach()

  list(TRANSFORM source_dirs APPEND /*.cpp OUTPUT_VARIABLE source_globs)
  file(GLOB sources CONFIGURE_DEPENDS ${source_globs})
  add_library(${objects} OBJECT ${sources})
  # Object libraries do not define DEFINE_SYMBOL themselves; the property
  # only names the build define for generate_export_header.
  set_target_properties(${objects} PROPERTIES DEFINE_SYMBOL ${upper}_BUILD)
  target_compile_definitions(${objects} PRIVATE ${build_defines})
  target_include_directories(${objects} PUBLIC ${include_dirs})
  target_link_libraries(${objects} PUBLIC ${public_depends} PRIVATE ${private_depends})
  generate_export_header(${objects} BASE_NAME ${base} EXPORT_MACRO_NAME ${upper}_API
                         EXPORT_FILE_NAME ${generated}/${base}Export.h)

  add_library(${name} SHARED $<TARGET_OBJECTS:${objects}> ${compiled_in})
  add_library(Wux::${name} ALIAS ${name})
  set_target_properties(
    ${name}
    PROPERTIES VERSION ${PROJECT_VERSION}
               SOVERSION ${WUX_SOVERSION}
               WUX_build_defines "${build_defines}"
               WUX_include_dirs "${include_dirs}"
               WUX_public_depends "${public_depends}"
               WUX_private_depends "${private_depends}")
  target_include_directories(${name} PUBLIC ${include_dirs})
  target_link_libraries(${name} PUBLIC ${public_depends} PRIVATE ${private_depends})
  # Installed side by side, each library finds the others it needs in its
  # own folder, so a program that links only the top library still loads.
  if(UNIX AND NOT APPLE)
    set_target_properties(${name} PROPERTIES INSTALL_RPATH "$ORIGIN")
  endif()
  # In the fuzzing build the sanitizer runtimes come with the program that
  # loads the library, so the library leaves their symbols open.
  if(NOT WUX_FUZZ)
    target_link_options(${name} PRIVATE LINKER:--no-undefined)
  endif()

  list(TRANSFORM source_dirs APPEND /*.h OUTPUT_VARIABLE header_globs)
  file(GLOB headers CONFIGURE_DEPENDS ${header_globs})
  install(TARGETS ${name} EXPORT WuxTargets)
  install(FILES ${headers} ${generated}/${base}Export.h
          DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/wux/${folder})
  set_property(GLOBAL APPEND PROPERTY WUX_LIBRARIES ${name})
  set_property(GLOBAL APPEND PROPERTY WUX_FOLDERS ${folder})

  list(TRANSFORM test_dirs APPEND /*.cpp OUTPUT_VARIABLE test_globs)
  file(GLOB tests CONFIGURE_DEPENDS ${test_globs})
  if(BUILD_TESTING AND tests)
    set(doubles)
    foreach(lib ${name} ${ARG_PUBLIC_DEPENDS} ${ARG_PRIVATE_DEPENDS} ${ARG_COMPILE_IN})
      if(lib MATCHES "^(Wux::)?(Wux[A-Za-z0-9_]*)$")
        list(APPEND doubles $<TARGET_NAME_IF_EXISTS:${CMAKE_MATCH_2}TestSupport>)
      endif()
    endforeach()
    add_executable(${name}_tests ${tests})
    target_include_directories(${name}_tests PRIVATE ${test_dirs})
    target_link_libraries(${name}_tests PRIVATE ${name} ${doubles} GTest::gtest GTest::gmock
                                                GTest::gtest_main)
    # GoogleTest's headers are parsed once per program, not once per file.
    target_precompile_headers(${name}_tests PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
    if(WUX_WHOLE_TEST_PROGRAMS)
      add_test(NAME ${name}_tests COMMAND ${name}_tests)
    else()
      gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST)
    endif()
  endif()
endfunction()
