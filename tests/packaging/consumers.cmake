# One step of the install and consumer tests (see CMakeLists.txt beside this
# file). cmake -DSTEP=install|find_package|pkg_config|subdirectory|fetchcontent|fetchcontent_shared|kinds|vendored
#   -DBUILD_DIR=<bcxlib build> -DPREFIX=<install prefix> -DSOURCE_DIR=<bcxlib source>
#   -DWORK_DIR=<scratch> -DCONFIG=<build type> -DC_COMPILER=<cc> -DCXX_COMPILER=<c++>
#   -DLIBDIR=<lib dir> -DWITH_TOOL=0|1 -DWITH_MAN=0|1 [-DKIND=OFF|ON] -P consumers.cmake
cmake_minimum_required(VERSION 3.21)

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

# The shared libraries a program asks the loader for (DT_NEEDED), and what
# ldd resolves them to.
function(needed_libraries exe out_var)
  find_program(READELF readelf REQUIRED)
  run("${READELF}" -d "${exe}")
  string(REGEX MATCHALL "Shared library: \\[[^]]*\\]" needed "${run_output}")
  list(TRANSFORM needed REPLACE "Shared library: \\[([^]]*)\\]" "\\1")
  set(${out_var} "${needed}" PARENT_SCOPE)
endfunction()

function(expect_static_link exe)
  needed_libraries("${exe}" needed)
  if(needed MATCHES "bcxlib")
    message(FATAL_ERROR "${exe} is linked with the shared library: needs ${needed}")
  endif()
  find_program(LDD ldd)
  if(LDD)
    run("${LDD}" "${exe}")
    if(run_output MATCHES "bcxlib")
      message(FATAL_ERROR "ldd ${exe}:\n${run_output}")
    endif()
  endif()
endfunction()

function(expect_shared_link exe)
  needed_libraries("${exe}" needed)
  if(NOT "libbcxlib.so.${MAJOR}" IN_LIST needed)
    message(FATAL_ERROR "${exe} does not load libbcxlib.so.${MAJOR}: needs ${needed}")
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


# The installed files, relative to the prefix, for the libraries given.
function(expected_files out_var)
  set(want "include/bcxlib.h" "share/doc/bcxlib/LICENSE"
    "${LIBDIR}/cmake/bcxlib/bcxlibConfig.cmake" "${LIBDIR}/cmake/bcxlib/bcxlibConfigVersion.cmake"
    "${LIBDIR}/cmake/bcxlib/bcxlibTargets.cmake" "${LIBDIR}/cmake/bcxlib/bcxlibTargets-CONFIG.cmake"
    "${LIBDIR}/pkgconfig/bcxlib.pc")
  if("shared" IN_LIST ARGN)
    list(APPEND want "${LIBDIR}/libbcxlib.so.${VERSION}" "${LIBDIR}/libbcxlib.so.${MAJOR}" "${LIBDIR}/libbcxlib.so")
  endif()
  if("static" IN_LIST ARGN)
    list(APPEND want "${LIBDIR}/libbcxlib.a" "${LIBDIR}/pkgconfig/bcxlib-static.pc")
  endif()
  if("tool" IN_LIST ARGN)
    list(APPEND want "bin/bcx")
  endif()
  if("man" IN_LIST ARGN)
    list(APPEND want "share/man/man1/bcx.1")
  endif()
  list(SORT want)
  set(${out_var} "${want}" PARENT_SCOPE)
endfunction()

function(installed_files prefix out_var)
  file(GLOB_RECURSE got LIST_DIRECTORIES false RELATIVE "${prefix}" "${prefix}/*")
  list(TRANSFORM got REPLACE "bcxlibTargets-[a-z]+\\.cmake$" "bcxlibTargets-CONFIG.cmake")
  list(SORT got)
  set(${out_var} "${got}" PARENT_SCOPE)
endfunction()

if(STEP STREQUAL "install")
  # Installed in one place, then moved: everything below runs in the new place.
  set(first "${PREFIX}.first")
  file(REMOVE_RECURSE "${PREFIX}" "${first}")
  set(config_arg "")
  if(CONFIG)
    set(config_arg --config "${CONFIG}")
  endif()
  run("${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${first}" ${config_arg})
  file(RENAME "${first}" "${PREFIX}")

  # Exactly these files, nothing more.
  set(kinds shared static)
  if(WITH_TOOL)
    list(APPEND kinds tool)
  endif()
  if(WITH_MAN)
    list(APPEND kinds man)
  endif()
  expected_files(want ${kinds})
  installed_files("${PREFIX}" got)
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

  if(WITH_TOOL)
    # bcx carries the library in itself: it loads no libbcxlib, needs no run
    # path, and runs from the moved tree with nothing in the environment.
    expect_static_link("${PREFIX}/bin/bcx")
    file(READ_ELF "${PREFIX}/bin/bcx" RUNPATH runpath RPATH rpath)
    expect_equal("bcx RUNPATH" "${runpath}${rpath}" "")
    set(ENV{LD_LIBRARY_PATH} "")
    run("${PREFIX}/bin/bcx" complete ean13 400638133393)
    expect_equal("moved bin/bcx complete ean13 400638133393" "${run_output}" "4006381333931\n")
  endif()
  if(WITH_MAN)
    file(STRINGS "${PREFIX}/share/man/man1/bcx.1" title REGEX "^\\.TH ")
    if(NOT title MATCHES "^\\.TH BCX \"1\" \"[^\"]+\" \"bcx ${VERSION}\" ")
      message(FATAL_ERROR "bcx.1 is not the man page of bcx ${VERSION}: ${title}")
    endif()
  endif()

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

  foreach(pc bcxlib bcxlib-static)
    file(STRINGS "${PREFIX}/${LIBDIR}/pkgconfig/${pc}.pc" pc_version REGEX "^Version:")
    expect_equal("${pc}.pc" "${pc_version}" "Version: ${VERSION}")
  endforeach()

elseif(STEP STREQUAL "find_package")
  set(dir "${WORK_DIR}/find_package")
  file(REMOVE_RECURSE "${dir}")
  run("${CMAKE_COMMAND}" -S "${consumer_src}" -B "${dir}" -DBCX_USE=package "-DCMAKE_PREFIX_PATH=${PREFIX}"
      "-DBCX_COMPONENTS=shared;static" "-DCMAKE_C_COMPILER=${C_COMPILER}" -DCMAKE_FIND_PACKAGE_NO_PACKAGE_REGISTRY=ON)
  run("${CMAKE_COMMAND}" --build "${dir}")
  expect_ok("${dir}/consumer_default")
  expect_ok("${dir}/consumer_static")
  expect_shared_link("${dir}/consumer_default")
  expect_static_link("${dir}/consumer_static")
  # The shared host runs the installed (moved) library, not the build tree's.
  file(READ_ELF "${dir}/consumer_default" RUNPATH runpath)
  list(REMOVE_ITEM runpath "")  # the empty entry of CMake's room for an install-time path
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
  # The files lie in the moved tree; their directories are found from there.
  foreach(var libdir includedir)
    run("${PKG_CONFIG}" --variable=${var} bcxlib)
    string(STRIP "${run_output}" pc_${var})
    file(REAL_PATH "${pc_${var}}" pc_${var})
  endforeach()
  expect_equal("pkg-config libdir" "${pc_libdir}" "${PREFIX}/${LIBDIR}")
  expect_equal("pkg-config includedir" "${pc_includedir}" "${PREFIX}/include")

  set(cc "${C_COMPILER}" -std=c99 -Wall -Wextra -pedantic -Werror "-DBCX_EXPECT_VERSION=\"${pc_version}\""
         "-DBCX_EXPORT_LIST=\"${export_list}\"" "${consumer_src}/consumer.c")
  # Shared: cc consumer.c $(pkg-config --cflags --libs bcxlib)
  run("${PKG_CONFIG}" --cflags --libs bcxlib)
  separate_arguments(flags UNIX_COMMAND "${run_output}")
  run(${cc} ${flags} "-Wl,-rpath,${pc_libdir}" -o "${dir}/consumer_shared")
  expect_ok("${dir}/consumer_shared")
  expect_shared_link("${dir}/consumer_shared")
  # Static, the shared library lying beside: cc consumer.c $(pkg-config
  # --static --cflags --libs bcxlib-static) takes the library into the program.
  run("${PKG_CONFIG}" --static --cflags --libs bcxlib-static)
  separate_arguments(flags UNIX_COMMAND "${run_output}")
  run(${cc} ${flags} -o "${dir}/consumer_static")
  expect_ok("${dir}/consumer_static")
  expect_static_link("${dir}/consumer_static")
  # And a wholly static program with the same flags.
  run(${cc} -static ${flags} -o "${dir}/consumer_all_static")
  expect_ok("${dir}/consumer_all_static")
  needed_libraries("${dir}/consumer_all_static" needed)
  expect_equal("libraries the -static program needs" "${needed}" "")

elseif(STEP STREQUAL "subdirectory")
  # add_subdirectory without BCX_INSTALL and without BUILD_SHARED_LIBS: the
  # static library alone, so the host's installed programs hold bcxlib and
  # run from the install with nothing of bcxlib's installed beside them.
  set(dir "${WORK_DIR}/subdirectory")
  file(REMOVE_RECURSE "${dir}")
  run("${CMAKE_COMMAND}" -S "${consumer_src}" -B "${dir}" -DBCX_USE=subdirectory "-DBCX_SOURCE_DIR=${SOURCE_DIR}"
      "-DCMAKE_C_COMPILER=${C_COMPILER}" "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}")
  run("${CMAKE_COMMAND}" --build "${dir}" --parallel)
  run("${CMAKE_COMMAND}" --install "${dir}" --prefix "${dir}/installed")
  installed_files("${dir}/installed" got)
  expect_equal("installed by the host project" "${got}" "bin/consumer_default;bin/consumer_static")
  set(ENV{LD_LIBRARY_PATH} "")
  foreach(exe consumer_default consumer_static)
    expect_ok("${dir}/installed/bin/${exe}")
    expect_static_link("${dir}/installed/bin/${exe}")
  endforeach()

elseif(STEP STREQUAL "fetchcontent_shared")
  # FetchContent without BCX_INSTALL, the host asking for BUILD_SHARED_LIBS:
  # the shared library alone, installed with the host's program (the
  # library's files, no header, link or package files), which runs from the
  # install through its own run path.
  set(dir "${WORK_DIR}/fetchcontent-shared")
  file(REMOVE_RECURSE "${dir}")
  run("${CMAKE_COMMAND}" -S "${consumer_src}" -B "${dir}" -DBCX_USE=fetchcontent -DBCX_FETCH_INSTALL=OFF
      "-DBCX_SOURCE_DIR=${SOURCE_DIR}" -DBUILD_SHARED_LIBS=ON "-DCMAKE_INSTALL_LIBDIR=${LIBDIR}"
      "-DCMAKE_C_COMPILER=${C_COMPILER}" "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}")
  run("${CMAKE_COMMAND}" --build "${dir}" --parallel)
  run("${CMAKE_COMMAND}" --install "${dir}" --prefix "${dir}/installed")
  installed_files("${dir}/installed" got)
  set(want bin/consumer_default "${LIBDIR}/libbcxlib.so.${MAJOR}" "${LIBDIR}/libbcxlib.so.${VERSION}")
  list(SORT want)
  expect_equal("installed by the host project" "${got}" "${want}")
  set(ENV{LD_LIBRARY_PATH} "")
  expect_ok("${dir}/installed/bin/consumer_default")
  expect_shared_link("${dir}/installed/bin/consumer_default")
  find_program(LDD ldd REQUIRED)
  run("${LDD}" "${dir}/installed/bin/consumer_default")
  string(REGEX MATCH "libbcxlib.so.${MAJOR} => ([^ \n]+)" loaded "${run_output}")
  file(REAL_PATH "${CMAKE_MATCH_1}" loaded)
  file(REAL_PATH "${dir}/installed/${LIBDIR}/libbcxlib.so.${MAJOR}" installed)
  expect_equal("the library the installed program loads" "${loaded}" "${installed}")

elseif(STEP STREQUAL "fetchcontent")
  # FetchContent with BCX_INSTALL=ON: bcxlib's install rules (of the static
  # library, the host asking for no shared one) join the host's, and the
  # host's CPack settings stay its own.
  foreach(first OFF ON)  # the host includes CPack after, then before, adding bcxlib
    set(dir "${WORK_DIR}/fetchcontent-${first}")
    file(REMOVE_RECURSE "${dir}")
    run("${CMAKE_COMMAND}" -S "${consumer_src}" -B "${dir}" -DBCX_USE=fetchcontent "-DBCX_SOURCE_DIR=${SOURCE_DIR}"
        -DBCX_CPACK_FIRST=${first} "-DCMAKE_C_COMPILER=${C_COMPILER}" "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}")
    file(STRINGS "${dir}/CPackConfig.cmake" settings REGEX "^set\\(CPACK_(PACKAGE_NAME|PACKAGE_VENDOR|GENERATOR) ")
    expect_equal("the host's CPack settings (CPack first: ${first})" "${settings}"
                 "set(CPACK_GENERATOR \"TGZ\");set(CPACK_PACKAGE_NAME \"bcx-consumer\");set(CPACK_PACKAGE_VENDOR \"consumer vendor\")")
  endforeach()
  run("${CMAKE_COMMAND}" --build "${dir}" --parallel)
  expect_ok("${dir}/consumer_default")
  run("${CMAKE_COMMAND}" --install "${dir}" --prefix "${dir}/installed")
  installed_files("${dir}/installed" got)
  expected_files(want static)
  list(APPEND want bin/consumer_default bin/consumer_static)
  list(SORT want)
  expect_equal("installed by the host project" "${got}" "${want}")
  set(ENV{LD_LIBRARY_PATH} "")
  expect_ok("${dir}/installed/bin/consumer_default")

elseif(STEP STREQUAL "kinds")
  # A plain configure (no build type, no preset) with BUILD_SHARED_LIBS=KIND:
  # an optimised build of that one library, installed with a CMake package
  # and pkg-config files that name only it.
  set(dir "${WORK_DIR}/kind-${KIND}")
  set(prefix "${dir}/prefix")
  file(REMOVE_RECURSE "${dir}")
  run("${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${dir}/build" -DBUILD_SHARED_LIBS=${KIND} -DBCX_BUILD_TOOLS=OFF
      "-DCMAKE_C_COMPILER=${C_COMPILER}" "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
      "-DCMAKE_INSTALL_LIBDIR=${LIBDIR}")
  file(READ "${dir}/build/compile_commands.json" commands)
  if(NOT commands MATCHES "-O2")
    message(FATAL_ERROR "a plain build does not compile with -O2:\n${commands}")
  endif()
  run("${CMAKE_COMMAND}" --build "${dir}/build" --parallel)
  run("${CMAKE_COMMAND}" --install "${dir}/build" --prefix "${prefix}")
  if(KIND)
    set(kind shared)
    set(other static)
  else()
    set(kind static)
    set(other shared)
  endif()
  expected_files(want ${kind})
  installed_files("${prefix}" got)
  expect_equal("installed files" "${got}" "${want}")

  set(consumer "${dir}/consumer")
  run("${CMAKE_COMMAND}" -S "${consumer_src}" -B "${consumer}" -DBCX_USE=package "-DCMAKE_PREFIX_PATH=${prefix}"
      "-DBCX_COMPONENTS=${kind}" "-DCMAKE_C_COMPILER=${C_COMPILER}" -DCMAKE_FIND_PACKAGE_NO_PACKAGE_REGISTRY=ON)
  run("${CMAKE_COMMAND}" --build "${consumer}")
  expect_ok("${consumer}/consumer_default")
  if(KIND)
    expect_shared_link("${consumer}/consumer_default")
    if(EXISTS "${consumer}/consumer_static")
      message(FATAL_ERROR "bcxlib::bcxlib-static is there in a shared-only install")
    endif()
  else()
    expect_static_link("${consumer}/consumer_default")
    expect_ok("${consumer}/consumer_static")
  endif()
  # Asking for the kind that was not built fails.
  execute_process(COMMAND "${CMAKE_COMMAND}" -S "${consumer_src}" -B "${dir}/consumer-${other}" -DBCX_USE=package
                          "-DCMAKE_PREFIX_PATH=${prefix}" "-DBCX_COMPONENTS=${other}" -DCMAKE_FIND_PACKAGE_NO_PACKAGE_REGISTRY=ON
                  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(rc EQUAL 0 OR NOT err MATCHES "bcxlib")
    message(FATAL_ERROR "find_package(bcxlib COMPONENTS ${other}) succeeded in a ${kind}-only install:\n${err}")
  endif()

elseif(STEP STREQUAL "vendored")
  # The tree as a project vendors it, without debian/ (nor .git or build
  # trees): a plain configure of it as a project of its own succeeds.
  set(dir "${WORK_DIR}/vendored")
  file(REMOVE_RECURSE "${dir}")
  file(GLOB entries LIST_DIRECTORIES true RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*")
  list(FILTER entries EXCLUDE REGEX "^(debian|\\.git|build.*|obj-.*)$")
  foreach(entry IN LISTS entries)
    file(COPY "${SOURCE_DIR}/${entry}" DESTINATION "${dir}/tree")
  endforeach()
  if(EXISTS "${dir}/tree/debian" OR NOT EXISTS "${dir}/tree/CMakeLists.txt")
    message(FATAL_ERROR "the vendored copy in ${dir}/tree is not the tree without debian/")
  endif()
  run("${CMAKE_COMMAND}" -S "${dir}/tree" -B "${dir}/build" "-DCMAKE_C_COMPILER=${C_COMPILER}"
      "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}")
  if(NOT EXISTS "${dir}/build/CPackConfig.cmake")
    message(FATAL_ERROR "configuring the vendored tree wrote no CPack configuration")
  endif()

else()
  message(FATAL_ERROR "unknown STEP '${STEP}'")
endif()
