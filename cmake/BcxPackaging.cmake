# Installation and release packages:
#   - cmake --install: the header, the shared and the static library under
#     GNUInstallDirs, the CMake package (find_package(bcxlib CONFIG) gives
#     bcxlib::bcxlib and bcxlib::bcxlib-static) and bcxlib.pc for pkg-config;
#     the bcx command where it is built;
#   - on Windows: bcxlib.dll, its import libraries (libbcxlib.dll.a for GNU
#     linkers, bcxlib.lib for Microsoft's), the module-definition files and
#     the header;
#   - CPack: a .deb on Linux, a .zip of the Windows build.
# Components: Runtime (what a host loads), Development (what a build links
# and includes), Tools (the bcx command).
include(CMakePackageConfigHelpers)

install(FILES "${PROJECT_SOURCE_DIR}/include/bcxlib.h"
        DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}" COMPONENT Development)

if(WIN32)
  install(TARGETS bcxlib
          RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT Runtime
          ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT Development)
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
  # from (cmake/BcxWin32.cmake).
  get_target_property(_msvc_lib bcxlib BCX_MSVC_IMPORT_LIBRARY)
  get_target_property(_msvc_def bcxlib BCX_MSVC_DEFINITION)
  if(_msvc_lib)
    install(FILES "${_msvc_lib}" DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT Development)
    if(NOT _msvc_def IN_LIST _sources)
      install(FILES "${_msvc_def}" DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT Development)
    endif()
  endif()
else()
  set(BCX_CMAKE_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/bcxlib")
  install(TARGETS bcxlib bcxlib_static EXPORT bcxlibTargets
          LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT Runtime NAMELINK_COMPONENT Development
          ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT Development
          RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT Runtime)
  # A stripped install (cmake --install --strip, and CPack) drops the static
  # library's debug information too, as it does the shared library's.
  if(CMAKE_STRIP)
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

  # bcxlib.pc. Its prefix is the one given at install time (cmake --install
  # --prefix, or CPack's /usr), so the file is written while installing.
  foreach(_dir LIBDIR INCLUDEDIR)
    if(IS_ABSOLUTE "${CMAKE_INSTALL_${_dir}}")
      set(BCX_PC_${_dir} "${CMAKE_INSTALL_${_dir}}")
    else()
      set(BCX_PC_${_dir} "\${prefix}/${CMAKE_INSTALL_${_dir}}")
    endif()
  endforeach()
  set(BCX_PC_PREFIX "@BCX_PC_PREFIX@")  # left for install time
  configure_file("${CMAKE_CURRENT_LIST_DIR}/bcxlib.pc.in" "${PROJECT_BINARY_DIR}/bcxlib.pc.in" @ONLY)
  install(CODE "set(BCX_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
configure_file(\"${PROJECT_BINARY_DIR}/bcxlib.pc.in\" \"${PROJECT_BINARY_DIR}/bcxlib.pc\" @ONLY)"
          COMPONENT Development)
  install(FILES "${PROJECT_BINARY_DIR}/bcxlib.pc"
          DESTINATION "${CMAKE_INSTALL_LIBDIR}/pkgconfig" COMPONENT Development)

  if(TARGET bcx)
    install(TARGETS bcx RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT Tools)
  endif()
endif()

# ---- CPack -------------------------------------------------------------------
set(CPACK_PACKAGE_NAME bcxlib)
set(CPACK_PACKAGE_VENDOR "bcxlib")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
if(NOT CPACK_PACKAGE_CONTACT)
  set(CPACK_PACKAGE_CONTACT "bcxlib maintainers")
endif()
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
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION libs)
  set(_contents "the shared and the static library, the header, and the CMake\nand pkg-config files")
  if(TARGET bcx)
    set(_contents "the shared and the static library, the header, the CMake and\npkg-config files, and the bcx command")
  endif()
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
      "A stateless C-ABI library for barcode-printing software: check\ncharacters of EAN-8, EAN-13, UPC-A, SSCC, Standard 2 of 5, Postnet and the\nadd-ons, data screening, and decimal-text arithmetic. Holds\n${_contents}.")
  # Dependencies from the binaries themselves (dpkg-shlibdeps), and a shlibs
  # file so that packages built against this one depend on it correctly.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
endif()
include(CPack)
