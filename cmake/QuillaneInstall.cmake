# Install rules: the two libraries (the seven exports and the toolkit) with their SONAME links,
# the public headers, a relocatable CMake package (find_package(Quillane) -> Quillane::quillane
# and Quillane::quillane_toolkit) with a SameMajorVersion version file, relocatable quillane.pc
# and quillane-toolkit.pc, the licence (MIT), and the quillane command when it is built. Every
# version number in these files comes from project(VERSION).
include_guard(GLOBAL)
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(QUILLANE_PACKAGE_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/Quillane")

install(TARGETS quillane quillane_toolkit EXPORT QuillaneTargets
  RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT Runtime
  LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT Runtime NAMELINK_COMPONENT Development
  ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT Development
  INCLUDES DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}")
install(FILES "${PROJECT_SOURCE_DIR}/include/quillane.h"
              "${PROJECT_SOURCE_DIR}/include/quillane_toolkit.h"
              "${PROJECT_BINARY_DIR}/include/quillane_version.h"
        DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}" COMPONENT Development)

install(EXPORT QuillaneTargets NAMESPACE Quillane:: FILE QuillaneTargets.cmake
        DESTINATION "${QUILLANE_PACKAGE_DIR}" COMPONENT Development)
configure_package_config_file("${PROJECT_SOURCE_DIR}/cmake/QuillaneConfig.cmake.in"
  "${PROJECT_BINARY_DIR}/package/QuillaneConfig.cmake"
  INSTALL_DESTINATION "${QUILLANE_PACKAGE_DIR}")
write_basic_package_version_file("${PROJECT_BINARY_DIR}/package/QuillaneConfigVersion.cmake"
  VERSION "${PROJECT_VERSION}" COMPATIBILITY SameMajorVersion)
install(FILES "${PROJECT_BINARY_DIR}/package/QuillaneConfig.cmake"
              "${PROJECT_BINARY_DIR}/package/QuillaneConfigVersion.cmake"
        DESTINATION "${QUILLANE_PACKAGE_DIR}" COMPONENT Development)

# pkg-config: the prefix is found from the .pc file's own place, so an installed tree may be
# moved (or installed with cmake --install --prefix) and still resolve.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(QUILLANE_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
  file(RELATIVE_PATH QUILLANE_PC_UP "/root/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/root")
  string(REGEX REPLACE "/$" "" QUILLANE_PC_UP "${QUILLANE_PC_UP}")
  set(QUILLANE_PC_PREFIX "\${pcfiledir}/${QUILLANE_PC_UP}")
endif()
configure_file("${PROJECT_SOURCE_DIR}/cmake/quillane.pc.in" "${PROJECT_BINARY_DIR}/package/quillane.pc"
               @ONLY)
configure_file("${PROJECT_SOURCE_DIR}/cmake/quillane-toolkit.pc.in"
               "${PROJECT_BINARY_DIR}/package/quillane-toolkit.pc" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/package/quillane.pc"
              "${PROJECT_BINARY_DIR}/package/quillane-toolkit.pc"
        DESTINATION "${CMAKE_INSTALL_LIBDIR}/pkgconfig" COMPONENT Development)

install(FILES "${PROJECT_SOURCE_DIR}/LICENSE"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/quillane" COMPONENT Runtime)

if(TARGET quillane_cli)
  install(TARGETS quillane_cli RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT Runtime)
  install(FILES "${PROJECT_SOURCE_DIR}/data/macrodata.csv" "${PROJECT_SOURCE_DIR}/data/README.md"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/quillane" COMPONENT Runtime)
endif()
