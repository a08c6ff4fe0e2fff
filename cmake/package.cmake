# The installable kit (cmake --install BUILD --prefix P, or make install PREFIX=P):
#   P/include            our SDK declarations, Varx2.h, varx_client.h
#   P/lib                varx_client and the module support (static), the stand-in host
#   P/bin/varx-host      the runner, which finds its host tree at P/orbiter
#   P/orbiter            the template host tree: the core, the monitor and the
#                        live link (Modules/Plugin/VarnexLink.dll), the sample
#                        vessel module and its class file (Config/Vessels/)
#   P/share/doc/Varnex   the licence
#   P/lib/cmake/Varnex   VarnexConfig.cmake: Varnex::sdk, Varnex::client,
#                        Varnex::module_support and varnex_add_module()
# Linux only: on Windows an author builds against the simulator's own SDK.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

install(FILES ${PROJECT_SOURCE_DIR}/host/include/Orbitersdk.h ${PROJECT_SOURCE_DIR}/host/include/OrbiterAPI.h
              ${PROJECT_SOURCE_DIR}/host/include/VesselAPI.h ${PROJECT_SOURCE_DIR}/host/include/DrawAPI.h
              ${PROJECT_SOURCE_DIR}/host/include/MFDAPI.h ${PROJECT_SOURCE_DIR}/host/include/ModuleAPI.h
              ${PROJECT_SOURCE_DIR}/host/include/simworld.h
              ${PROJECT_SOURCE_DIR}/host/sdk_support/module_support.h
              ${PROJECT_SOURCE_DIR}/core/include/Varx2.h ${PROJECT_SOURCE_DIR}/client/include/varx_client.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${PROJECT_SOURCE_DIR}/host/include/posix/windows.h ${PROJECT_SOURCE_DIR}/host/include/posix/orbitersdk.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/posix)

# The module support as its objects (its entry point is linked in although
# nothing in a module calls it), with its calls of the host.
add_library(varnex_module_support OBJECT ${PROJECT_SOURCE_DIR}/host/sdk_support/module_support.cpp
                                         ${ORBITER_MODULE_SUPPORT_ABI})
target_link_libraries(varnex_module_support PUBLIC $<BUILD_INTERFACE:orbiter_sdk> ${CMAKE_DL_LIBS})
set_target_properties(varnex_module_support PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)

# The targets an author links, as the kit names them (Varnex::...).
add_library(varnex_sdk INTERFACE)
target_include_directories(varnex_sdk INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>
                                             $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/posix>)
set_target_properties(varnex_sdk PROPERTIES EXPORT_NAME sdk)
set_target_properties(varnex_module_support PROPERTIES EXPORT_NAME module_support)
target_link_libraries(varnex_module_support INTERFACE varnex_sdk)
# varx_client.h is C++17: what links the client is built as C++17 even in a
# project of an older standard.
target_compile_features(varx_client INTERFACE cxx_std_17)

install(TARGETS varnex_sdk varnex_module_support EXPORT VarnexTargets
        OBJECTS DESTINATION ${CMAKE_INSTALL_LIBDIR}/varnex/module_support)
install(TARGETS varx_client EXPORT VarnexTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS orbiter_host LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS varx-host RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
set_target_properties(varx-host PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
install(FILES $<TARGET_FILE:Varx2> DESTINATION orbiter/Modules)
# Marks the template tree as an installed kit's, so that the runner writes no log
# into the install prefix (runner/host_tree.h, InstalledKitTree).
install(FILES ${PROJECT_SOURCE_DIR}/cmake/package/VarnexKit.txt DESTINATION orbiter)
install(FILES $<TARGET_FILE:VarnexMFD> DESTINATION orbiter/Modules/Plugin)
install(FILES $<TARGET_FILE:VarnexLink> DESTINATION orbiter/Modules/Plugin)
# The project's own vessel class, found as the simulator finds a class.
install(FILES $<TARGET_FILE:SampleVessel> DESTINATION orbiter/Modules)
install(FILES ${VARX_HOST_TREE}/Config/Vessels/SampleVessel.cfg DESTINATION orbiter/Config/Vessels)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(EXPORT VarnexTargets NAMESPACE Varnex:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Varnex)

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/package/VarnexConfig.cmake.in
  ${CMAKE_BINARY_DIR}/package/VarnexConfig.cmake INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Varnex)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/package/VarnexConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_BINARY_DIR}/package/VarnexConfig.cmake ${CMAKE_BINARY_DIR}/package/VarnexConfigVersion.cmake
              ${PROJECT_SOURCE_DIR}/cmake/package/VarnexIncludes.cmake
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Varnex)
