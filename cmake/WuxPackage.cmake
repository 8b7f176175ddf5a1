include(CMakePackageConfigHelpers)

# The installed package: WuxConfig.cmake and WuxConfigVersion.cmake for
# find_package(Wux), with the libraries as Wux::<name>, and wux.pc for
# pkg-config. Both find the installed files relative to their own place, so
# the installed tree can be moved.
set(config_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Wux)
install(EXPORT WuxTargets NAMESPACE Wux:: DESTINATION ${config_dir})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/WuxConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/WuxConfig.cmake INSTALL_DESTINATION ${config_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/WuxConfigVersion.cmake
                                 COMPATIBILITY ${WUX_COMPATIBILITY})
install(FILES ${PROJECT_BINARY_DIR}/WuxConfig.cmake ${PROJECT_BINARY_DIR}/WuxConfigVersion.cmake
        DESTINATION ${config_dir})

get_property(libraries GLOBAL PROPERTY WUX_LIBRARIES)
get_property(folders GLOBAL PROPERTY WUX_FOLDERS)
set(WUX_PC_CFLAGS)
foreach(folder ${folders})
  string(APPEND WUX_PC_CFLAGS " -I\${includedir}/wux/${folder}")
endforeach()
set(WUX_PC_LIBS "-L\${libdir}")
foreach(lib ${libraries})
  string(APPEND WUX_PC_LIBS " -l${lib}")
endforeach()
file(RELATIVE_PATH WUX_PC_PREFIX ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" WUX_PC_PREFIX ${WUX_PC_PREFIX})
configure_file(${CMAKE_CURRENT_LIST_DIR}/wux.pc.in ${PROJECT_BINARY_DIR}/wux.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/wux.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
