# Installation and release packages:
#   - cmake --install: the header, the shared and the static library under
#     GNUInstallDirs (or the one BUILD_SHARED_LIBS asks for), the CMake
#     package (cmake/bcxlibConfig.cmake.in), bcxlib.pc and bcxlib-static.pc
#     for pkg-config, the bcx command and its man page where they are built;
#     the licence in the documentation directory;
#   - on Windows: bcxlib.dll and bcxlib.pdb, its import libraries
#     (libbcxlib.dll.a for GNU linkers, bcxlib.lib for Microsoft's), the
#     module-definition files, the header, a CMake package
#     (cmake/bcxlibConfigWindows.cmake.in) and bcxlib.pc;
#   - CPack (top-level builds only): a .zip of the Windows build, a .tar.gz
#     of the Linux one. The Debian packages are built from debian/.
# Components: Runtime (what a host loads), Development (what a build links
# and includes), Tools (the bcx command).
include(CMakePackageConfigHelpers)

install(FILES "${PROJECT_SOURCE_DIR}/include/bcxlib.h"
        DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}" COMPONENT Development)

if(WIN32)
  install(TARGETS bcxlib
          RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT Runtime
          ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT Development)
  # The linker's debug information, beside the DLL, whose debug directory
  # names it (cmake/BcxWindows.cmake).
  install(FILES "$<TARGET_FILE_DIR:bcxlib>/bcxlib.pdb" DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT Development)
  # The module-definition file the DLL is linked with, for hosts that make
  # their own import library.
  get_target_property(_sources bcxlib SOURCES)
  list(FILTER _sources INCLUDE REGEX "\\.def$")
  if(_sources)
    install(FILES ${_sources} DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT Development)
  endif()
  # For Windows developers: the licence, a short read-me and the API
  # reference.
  install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION . COMPONENT Development)
  install(FILES "${PROJECT_SOURCE_DIR}/docs/README-Windows.txt" DESTINATION . COMPONENT Development)
  install(FILES "${PROJECT_SOURCE_DIR}/docs/api.md" DESTINATION docs COMPONENT Development)
  # bcxlib.lib for Microsoft's linker, and on x86 the definition it is made
  # from (cmake/BcxWindows.cmake).
  get_target_property(_msvc_lib bcxlib BCX_MSVC_IMPORT_LIBRARY)
  get_target_property(_msvc_def bcxlib BCX_MSVC_DEFINITION)
  if(_msvc_lib)
    install(FILES "${_msvc_lib}" DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT Development)
    if(NOT _msvc_def IN_LIST _sources)
      install(FILES "${_msvc_def}" DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT Development)
    endif()
  endif()
  # The CMake package: bcxlib::bcxlib on the DLL and the import library of
  # the consumer's toolchain, written by hand, for the DLL's two import
  # libraries are no target's own.
  set(BCX_CMAKE_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/bcxlib")
  configure_package_config_file("${CMAKE_CURRENT_LIST_DIR}/bcxlibConfigWindows.cmake.in"
                                "${PROJECT_BINARY_DIR}/bcxlibConfig.cmake"
                                INSTALL_DESTINATION "${BCX_CMAKE_DIR}" NO_SET_AND_CHECK_MACRO)
  write_basic_package_version_file("${PROJECT_BINARY_DIR}/bcxlibConfigVersion.cmake"
                                   COMPATIBILITY SameMajorVersion)
  install(FILES "${PROJECT_BINARY_DIR}/bcxlibConfig.cmake" "${PROJECT_BINARY_DIR}/bcxlibConfigVersion.cmake"
          DESTINATION "${BCX_CMAKE_DIR}" COMPONENT Development)
else()
  set(BCX_CMAKE_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/bcxlib")
  set(_targets "")
  if(BCX_SHARED)
    list(APPEND _targets bcxlib)
  endif()
  if(BCX_STATIC)
    list(APPEND _targets bcxlib_static)
  endif()
  install(TARGETS ${_targets} EXPORT bcxlibTargets
          LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT Runtime NAMELINK_COMPONENT Development
          ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT Development
          RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT Runtime)
  # A stripped install (cmake --install --strip, and CPack) drops the static
  # library's debug information too, as it does the shared library's.
  if(CMAKE_STRIP AND BCX_STATIC)
    install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-debug
                  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/$<TARGET_FILE_NAME:bcxlib_static>\"
                  COMMAND_ERROR_IS_FATAL ANY)
endif()" COMPONENT Development)
  endif()
  install(EXPORT bcxlibTargets NAMESPACE bcxlib:: FILE bcxlibTargets.cmake
          DESTINATION "${BCX_CMAKE_DIR}" COMPONENT Development)
  configure_package_config_file("${CMAKE_CURRENT_LIST_DIR}/bcxlibConfig.cmake.in"
                                "${PROJECT_BINARY_DIR}/bcxlibConfig.cmake"
                                INSTALL_DESTINATION "${BCX_CMAKE_DIR}" NO_SET_AND_CHECK_MACRO)
  write_basic_package_version_file("${PROJECT_BINARY_DIR}/bcxlibConfigVersion.cmake"
                                   COMPATIBILITY SameMajorVersion)
  install(FILES "${PROJECT_BINARY_DIR}/bcxlibConfig.cmake" "${PROJECT_BINARY_DIR}/bcxlibConfigVersion.cmake"
          DESTINATION "${BCX_CMAKE_DIR}" COMPONENT Development)

  if(TARGET bcx)
    install(TARGETS bcx RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT Tools)
    get_target_property(_man bcx BCX_MAN_PAGE)
    if(_man)
      install(FILES "${_man}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1" COMPONENT Tools)
    endif()
  endif()
  # bcxlib's own documentation directory, also when a parent project adds
  # this tree (CMAKE_INSTALL_DOCDIR is then the parent's).
  install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/doc/bcxlib"
          COMPONENT Development)
endif()

# pkg-config (MinGW's too): bcxlib.pc links the shared library where there
# is one (on Windows the DLL through libbcxlib.dll.a);
# bcxlib-static.pc names the static library by its file, so that a link
# through it is static whatever lies beside it. Their prefix is found from
# where they lie (${pcfiledir}), so an installed tree may be moved; a
# distribution's build, whose files stay where they are installed (and are
# found under a sysroot by PKG_CONFIG_SYSROOT_DIR), may write the prefix
# itself instead (BCX_RELOCATABLE_PC=OFF).
option(BCX_RELOCATABLE_PC "pkg-config files find their prefix from where they lie" ON)
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}" OR NOT BCX_RELOCATABLE_PC)
  set(BCX_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
  file(RELATIVE_PATH _up "/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/")
  string(REGEX REPLACE "/$" "" BCX_PC_PREFIX "\${pcfiledir}/${_up}")
endif()
foreach(_dir LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${_dir}}")
    set(BCX_PC_${_dir} "${CMAKE_INSTALL_${_dir}}")
  else()
    set(BCX_PC_${_dir} "\${prefix}/${CMAKE_INSTALL_${_dir}}")
  endif()
endforeach()
set(_pc_files bcxlib)
if(BCX_STATIC AND NOT WIN32)
  list(APPEND _pc_files bcxlib-static)
endif()
foreach(_pc IN LISTS _pc_files)
  configure_file("${CMAKE_CURRENT_LIST_DIR}/${_pc}.pc.in" "${PROJECT_BINARY_DIR}/${_pc}.pc" @ONLY)
  install(FILES "${PROJECT_BINARY_DIR}/${_pc}.pc"
          DESTINATION "${CMAKE_INSTALL_LIBDIR}/pkgconfig" COMPONENT Development)
endforeach()

# A project that adds this tree (add_subdirectory, FetchContent) with
# BCX_INSTALL=ON gets the install rules above and keeps its own CPack
# settings: CPack writes its configuration for the top-level build.
if(NOT PROJECT_IS_TOP_LEVEL)
  return()
endif()

# ---- CPack -------------------------------------------------------------------
set(CPACK_PACKAGE_NAME bcxlib)
set(CPACK_PACKAGE_VENDOR "The bcxlib developers")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${BCX_CONTACT}")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}/packages")
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(CPACK_PACKAGE_FILE_NAME "bcxlib-${PROJECT_VERSION}-win64")
  else()
    set(CPACK_PACKAGE_FILE_NAME "bcxlib-${PROJECT_VERSION}-win32")
  endif()
else()
  # The Debian packages come from debian/ (dpkg-buildpackage); CPack makes
  # a plain archive of the installed tree.
  set(CPACK_GENERATOR TGZ)
endif()
include(CPack)
