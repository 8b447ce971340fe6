# The Windows builds of the library (MinGW-w64), used by src/CMakeLists.txt
# when the target is Windows: bcxlib.dll for 32-bit (x86) and for 64-bit
# (x64) hosts, from the same sources.
#
# bcxlib.dll (no "lib" prefix) comes with two import libraries and, beside
# them, bcxlib.def for hosts that make their own import library:
#   libbcxlib.dll.a  for GNU linkers, made from bcxlib.def by dlltool, as a
#                    host would make it: the one the linker writes beside the
#                    DLL names each function after its export name, so that
#                    a C caller's reference to bcxGetEvenSum@4 would not find
#                    it;
#   bcxlib.lib       for Microsoft's linker and lld-link, made by lld-link
#                    from the definition in Microsoft's form
#                    (bcx_write_import_definition; on x86 also shipped, as
#                    bcxlib-msvc.def). Its members are short import
#                    descriptions, which a /SAFESEH link accepts (dlltool's
#                    objects carry no SafeSEH marking, so such a link refuses
#                    them), and on x86 each binds the caller's
#                    _bcxGetEvenSum@4 to the export of that very name.
#
# Exports: the module-definition file alone decides them. On x86 it lists
# each function under its stdcall-decorated name only; on x64, which has one
# calling convention and no decoration, under its plain name. Nothing is
# marked dllexport and the linker gets none of --kill-at,
# --add-stdcall-alias or --export-all-symbols: each of those adds names that
# do not belong.
#
# Start-up: the entry point is the library's own DllMain, linked without the
# C runtime's start-up code, so loading the DLL runs nothing but that
# function. libgcc and libstdc++ are linked statically (what little of them
# the code uses), so the DLL imports from Windows' own DLLs only.
#
# Code generation (x86): floating-point work in SSE2, the x87 unit only
# handing a double result back as the calling convention requires, so a host
# that has set the x87 control word to another precision or rounding cannot
# change a result; the stack is realigned where the code needs more than the
# 4 bytes that Windows callers guarantee. x64 does all of that by its calling
# convention. The objects have no C++ exception tables (src/CMakeLists.txt),
# so no unwinder or C++ runtime start-up gets linked in either; x64 keeps its
# unwind tables, which the fault guard's handler needs to be found.
#
# Hardening: the image may be loaded at any address (DYNAMICBASE, and on x64
# HIGH_ENTROPY_VA for a 64-bit address space) and its data is not
# executable (NX_COMPAT). On x86 the image has a SafeSEH table that lists the
# fault guard's handler alone (src/frame/load_config_x86.S); GNU ld links
# the structure, and pe_load_config.py points the image's directory at it.

function(bcx_windows_library objects dll)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(bits 32)
    set(entry _DllMain@12)
    target_compile_options(${objects} PRIVATE -msse2 -mfpmath=sse -mincoming-stack-boundary=2)
  else()
    set(bits 64)
    set(entry DllMain)
  endif()

  # The entry point, the version resource and the x86 load configuration
  # (src/frame/CMakeLists.txt): the DLL's alone, not the static library's.
  target_sources(${dll} PRIVATE $<TARGET_OBJECTS:bcx_dll_frame>)
  bcx_warnings(${dll})

  set(def "${CMAKE_CURRENT_BINARY_DIR}/bcxlib.def")
  bcx_write_module_definition("${def}" ${bits})
  target_sources(${dll} PRIVATE "${def}")
  set_target_properties(${dll} PROPERTIES
    PREFIX ""
    IMPORT_PREFIX "lib"
    IMPORT_SUFFIX ".dll.a")
  target_link_options(${dll} PRIVATE
    -static -nostartfiles
    "LINKER:--entry=${entry}"
    "LINKER:--disable-auto-import"
    "LINKER:--disable-runtime-pseudo-reloc"
    "LINKER:--dynamicbase"
    "LINKER:--nxcompat"
    "LINKER:--pdb=$<TARGET_FILE_DIR:${dll}>/bcxlib.pdb")
  if(bits EQUAL 32)
    target_link_options(${dll} PRIVATE "LINKER:--disable-stdcall-fixup")
  else()
    target_link_options(${dll} PRIVATE "LINKER:--high-entropy-va")
  endif()
  if(bits EQUAL 32)
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    add_custom_command(TARGET ${dll} POST_BUILD
      COMMAND Python3::Interpreter "${PROJECT_SOURCE_DIR}/cmake/pe_load_config.py" $<TARGET_FILE:${dll}> ${CMAKE_NM}
      COMMENT "Pointing the load-configuration directory at the SafeSEH table's structure"
      VERBATIM)
  endif()
  # Debug information in files of its own: bcxlib.pdb from the linker, for
  # Windows debuggers (the image's debug directory names it), and the DWARF
  # data in bcxlib.dll.debug for gdb (a debug link names it); the DLL keeps
  # its symbol table alone.
  add_custom_command(TARGET ${dll} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${dll}> $<TARGET_FILE:${dll}>.debug
    COMMAND ${CMAKE_OBJCOPY} --strip-debug --add-gnu-debuglink=$<TARGET_FILE_NAME:${dll}>.debug
            $<TARGET_FILE:${dll}>
    WORKING_DIRECTORY $<TARGET_FILE_DIR:${dll}>
    COMMENT "Moving the DLL's debug information to bcxlib.dll.debug"
    VERBATIM)
  add_custom_command(TARGET ${dll} POST_BUILD
    COMMAND ${CMAKE_DLLTOOL} --no-leading-underscore -d "${def}" -D $<TARGET_FILE_NAME:${dll}>
            -l $<TARGET_LINKER_FILE:${dll}>
    COMMENT "Making the import library from bcxlib.def"
    VERBATIM)

  find_program(BCX_LLD_LINK NAMES lld-link lld-link-14)
  if(NOT BCX_LLD_LINK)
    message(WARNING "lld-link not found: no bcxlib.lib for Microsoft's linker (.ci/install-deps installs lld)")
    return()
  endif()
  if(bits EQUAL 32)
    set(msvc_def "${CMAKE_CURRENT_BINARY_DIR}/bcxlib-msvc.def")
    bcx_write_import_definition("${msvc_def}" ${bits})
    set(machine x86)
  else()
    set(msvc_def "${def}")
    set(machine x64)
  endif()
  set(lib "${CMAKE_CURRENT_BINARY_DIR}/bcxlib.lib")
  # With a definition and no objects, lld-link writes the import library alone.
  add_custom_command(TARGET ${dll} POST_BUILD
    COMMAND ${BCX_LLD_LINK} /nologo "/def:${msvc_def}" /machine:${machine} "/out:bcxlib-implib-only.dll"
            "/implib:${lib}"
    COMMENT "Making bcxlib.lib for Microsoft's linker"
    VERBATIM)
  set_property(TARGET ${dll} PROPERTY BCX_MSVC_IMPORT_LIBRARY "${lib}")
  set_property(TARGET ${dll} PROPERTY BCX_MSVC_DEFINITION "${msvc_def}")
endfunction()
