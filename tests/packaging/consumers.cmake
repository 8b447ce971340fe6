# One step of the install and consumer tests (see CMakeLists.txt beside this
# file). cmake -DSTEP=install|find_package|pkg_config|subdirectory
#   -DBUILD_DIR=<bcxlib build> -DPREFIX=<install prefix> -DSOURCE_DIR=<bcxlib source>
#   -DWORK_DIR=<scratch> -DCONFIG=<build type> -DC_COMPILER=<cc> -DLIBDIR=<lib dir>
#   -DWITH_TOOL=0|1 -P consumers.cmake
cmake_minimum_required(VERSION 3.25)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    string(REPLACE ";" " " cmd "${ARGN}")
    message(FATAL_ERROR "failed (${rc}): ${cmd}\n${out}\n${err}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

# A host program built in this step must print exactly "ok".
function(expect_ok exe)
  run("${exe}")
  if(NOT run_output STREQUAL "ok\n")
    message(FATAL_ERROR "${exe} printed:\n${run_output}")
  endif()
endfunction()

function(expect_equal what got want)
  if(NOT got STREQUAL want)
    message(FATAL_ERROR "${what}: got '${got}', want '${want}'")
  endif()
endfunction()

# The version as the header states it, read here independently of the build.
file(STRINGS "${SOURCE_DIR}/include/bcxlib.h" _lines REGEX "^#define BCX_VERSION_")
foreach(part MAJOR MINOR PATCH)
  if(NOT _lines MATCHES "BCX_VERSION_${part} ([0-9]+)")
    message(FATAL_ERROR "bcxlib.h has no BCX_VERSION_${part}")
  endif()
  set(${part} "${CMAKE_MATCH_1}")
endforeach()
set(VERSION "${MAJOR}.${MINOR}.${PATCH}")
set(consumer_src "${SOURCE_DIR}/tests/packaging/consumer")
# The consumer takes every export's address; the names come from the list
# (the consumer's CMake project finds it by itself).
set(export_list "${SOURCE_DIR}/src/frame/exports.inc")

if(STEP STREQUAL "install")
  file(REMOVE_RECURSE "${PREFIX}")
  set(config_arg "")
  if(CONFIG)
    set(config_arg --config "${CONFIG}")
  endif()
  run("${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}" ${config_arg})

  # Exactly these files, nothing more.
  set(want
    "include/bcxlib.h"
    "${LIBDIR}/libbcxlib.so.${VERSION}" "${LIBDIR}/libbcxlib.so.${MAJOR}" "${LIBDIR}/libbcxlib.so"
    "${LIBDIR}/libbcxlib.a"
    "${LIBDIR}/cmake/bcxlib/bcxlibConfig.cmake" "${LIBDIR}/cmake/bcxlib/bcxlibConfigVersion.cmake"
    "${LIBDIR}/cmake/bcxlib/bcxlibTargets.cmake" "${LIBDIR}/cmake/bcxlib/bcxlibTargets-CONFIG.cmake"
    "${LIBDIR}/pkgconfig/bcxlib.pc")
  if(WITH_TOOL)
    list(APPEND want "bin/bcx")
  endif()
  file(GLOB_RECURSE got LIST_DIRECTORIES false RELATIVE "${PREFIX}" "${PREFIX}/*")
  list(TRANSFORM got REPLACE "bcxlibTargets-[a-z]+\\.cmake$" "bcxlibTargets-CONFIG.cmake")
  list(SORT got)
  list(SORT want)
  expect_equal("installed files" "${got}" "${want}")

  # The shared library: linker name -> soname -> real file, the soname of
  # the header's major version, and no build-tree search path left in it.
  file(READ_SYMLINK "${PREFIX}/${LIBDIR}/libbcxlib.so" link)
  expect_equal("libbcxlib.so points to" "${link}" "libbcxlib.so.${MAJOR}")
  file(READ_SYMLINK "${PREFIX}/${LIBDIR}/libbcxlib.so.${MAJOR}" link)
  expect_equal("libbcxlib.so.${MAJOR} points to" "${link}" "libbcxlib.so.${VERSION}")
  find_program(READELF readelf REQUIRED)
  run("${READELF}" -d "${PREFIX}/${LIBDIR}/libbcxlib.so.${VERSION}")
  string(REGEX MATCH "Library soname: \\[([^]]*)\\]" ignored "${run_output}")
  expect_equal("SONAME" "${CMAKE_MATCH_1}" "libbcxlib.so.${MAJOR}")
  file(READ_ELF "${PREFIX}/${LIBDIR}/libbcxlib.so.${VERSION}" RUNPATH runpath RPATH rpath)
  expect_equal("RUNPATH/RPATH" "${runpath}${rpath}" "")

  # The package version file: the header's version, SameMajorVersion rules.
  set(version_file "${PREFIX}/${LIBDIR}/cmake/bcxlib/bcxlibConfigVersion.cmake")
  math(EXPR next_major "${MAJOR} + 1")
  set(cases "${MAJOR}=TRUE" "${MAJOR}.${MINOR}=TRUE" "${VERSION}=TRUE" "${MAJOR}.${MINOR}.99999=FALSE"
            "${next_major}=FALSE")
  if(MAJOR GREATER 0)
    math(EXPR prev_major "${MAJOR} - 1")
    list(APPEND cases "${prev_major}.99=FALSE")
  endif()
  foreach(case IN LISTS cases)
    string(REPLACE "=" ";" case "${case}")
    list(GET case 0 PACKAGE_FIND_VERSION)
    list(GET case 1 want_compatible)
    string(REPLACE "." ";" parts "${PACKAGE_FIND_VERSION}.0.0")
    list(GET parts 0 PACKAGE_FIND_VERSION_MAJOR)
    list(GET parts 1 PACKAGE_FIND_VERSION_MINOR)
    list(GET parts 2 PACKAGE_FIND_VERSION_PATCH)
    unset(PACKAGE_VERSION_COMPATIBLE)
    include("${version_file}")
    expect_equal("package version" "${PACKAGE_VERSION}" "${VERSION}")
    if(PACKAGE_VERSION_COMPATIBLE)
      set(got_compatible TRUE)
    else()
      set(got_compatible FALSE)
    endif()
    expect_equal("find_package(bcxlib ${PACKAGE_FIND_VERSION}) accepts ${VERSION}" "${got_compatible}"
                 "${want_compatible}")
  endforeach()

  file(STRINGS "${PREFIX}/${LIBDIR}/pkgconfig/bcxlib.pc" pc_version REGEX "^Version:")
  expect_equal("bcxlib.pc" "${pc_version}" "Version: ${VERSION}")

elseif(STEP STREQUAL "find_package")
  set(dir "${WORK_DIR}/find_package")
  file(REMOVE_RECURSE "${dir}")
  run("${CMAKE_COMMAND}" -S "${consumer_src}" -B "${dir}" -DBCX_USE=package "-DCMAKE_PREFIX_PATH=${PREFIX}"
      "-DCMAKE_C_COMPILER=${C_COMPILER}" -DCMAKE_FIND_PACKAGE_NO_PACKAGE_REGISTRY=ON)
  run("${CMAKE_COMMAND}" --build "${dir}")
  expect_ok("${dir}/consumer_shared")
  expect_ok("${dir}/consumer_static")
  # The shared host runs the installed library, not the build tree's.
  file(READ_ELF "${dir}/consumer_shared" RUNPATH runpath)
  expect_equal("consumer RUNPATH" "${runpath}" "${PREFIX}/${LIBDIR}")

elseif(STEP STREQUAL "pkg_config")
  find_program(PKG_CONFIG NAMES pkg-config pkgconf REQUIRED)
  set(dir "${WORK_DIR}/pkg_config")
  file(REMOVE_RECURSE "${dir}")
  file(MAKE_DIRECTORY "${dir}")
  set(ENV{PKG_CONFIG_PATH} "${PREFIX}/${LIBDIR}/pkgconfig")
  run("${PKG_CONFIG}" --modversion bcxlib)
  string(STRIP "${run_output}" pc_version)
  expect_equal("pkg-config --modversion" "${pc_version}" "${VERSION}")
  run("${PKG_CONFIG}" --variable=libdir bcxlib)
  string(STRIP "${run_output}" pc_libdir)
  expect_equal("pkg-config libdir" "${pc_libdir}" "${PREFIX}/${LIBDIR}")

  # Shared: cc consumer.c $(pkg-config --cflags --libs bcxlib)
  run("${PKG_CONFIG}" --cflags --libs bcxlib)
  separate_arguments(flags UNIX_COMMAND "${run_output}")
  run("${C_COMPILER}" -std=c99 -Wall -Wextra -pedantic -Werror "-DBCX_EXPECT_VERSION=\"${pc_version}\""
      "-DBCX_EXPORT_LIST=\"${export_list}\"" "${consumer_src}/consumer.c" ${flags} "-Wl,-rpath,${pc_libdir}" -o "${dir}/consumer_shared")
  expect_ok("${dir}/consumer_shared")
  # Static: cc -static consumer.c $(pkg-config --static --cflags --libs bcxlib)
  run("${PKG_CONFIG}" --static --cflags --libs bcxlib)
  separate_arguments(flags UNIX_COMMAND "${run_output}")
  run("${C_COMPILER}" -std=c99 -static "-DBCX_EXPECT_VERSION=\"${pc_version}\""
      "-DBCX_EXPORT_LIST=\"${export_list}\"" "${consumer_src}/consumer.c" ${flags} -o "${dir}/consumer_static")
  expect_ok("${dir}/consumer_static")

elseif(STEP STREQUAL "subdirectory")
  set(dir "${WORK_DIR}/subdirectory")
  file(REMOVE_RECURSE "${dir}")
  run("${CMAKE_COMMAND}" -S "${consumer_src}" -B "${dir}" -DBCX_USE=subdirectory "-DBCX_SOURCE_DIR=${SOURCE_DIR}"
      "-DCMAKE_C_COMPILER=${C_COMPILER}")
  run("${CMAKE_COMMAND}" --build "${dir}" --parallel)
  expect_ok("${dir}/consumer_shared")
  expect_ok("${dir}/consumer_static")
  # A project that adds bcxlib gets no install rules of bcxlib's own.
  if(EXISTS "${dir}/bcxlib/CPackConfig.cmake")
    message(FATAL_ERROR "bcxlib added CPack rules to the host project")
  endif()

else()
  message(FATAL_ERROR "unknown STEP '${STEP}'")
endif()
