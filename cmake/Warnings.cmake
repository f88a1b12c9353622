# The warnings of the project's own code (never of the third-party libraries, which are built
# with -w). With MOPT_WARNINGS_AS_ERRORS a warning fails the build, so that none lands unseen:
# the scripts that build and test (and CI through them) turn it on; a plain configure leaves it
# off, so that a compiler newer than the one the code was checked with still builds it.

option(MOPT_WARNINGS_AS_ERRORS "Fail the build of the project's own code on any compiler warning" OFF)

function(mopt_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  if(MOPT_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
