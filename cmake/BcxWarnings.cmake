# Warning flags for the project's own targets: bcx_warnings(target).
function(bcx_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 $<$<BOOL:${BCX_WERROR}>:/WX>)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wconversion -Wshadow
                                             $<$<BOOL:${BCX_WERROR}>:-Werror>)
  endif()
endfunction()
