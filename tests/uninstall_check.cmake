# The uninstall target removes every file that installing the build into the prefix put there,
# and every folder that installing made; the folders that were there before stay, with what
# they hold, empty or not.
#
#   cmake -DBUILD_DIR=... -DPREFIX=... -P uninstall_check.cmake

function(uninstall)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target uninstall
        RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "the uninstall target failed:\n${output}")
    endif()
    set(log "${output}" PARENT_SCOPE)
endfunction()

function(install_into_prefix)
    execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
        RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "installing into ${PREFIX} failed:\n${output}")
    endif()
endfunction()

# Everything under the prefix, files and folders, as paths relative to it.
function(what_is_in_prefix result)
    file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE ${PREFIX} ${PREFIX}/*)
    list(SORT entries)
    set(${result} "${entries}" PARENT_SCOPE)
endfunction()

# The prefix that the tests of the installed files used: nothing at all is left in it.
uninstall()
what_is_in_prefix(left)
if(left)
    list(JOIN left "\n  " left)
    message(FATAL_ERROR "left after uninstalling:\n  ${left}\nthe uninstall target said:\n${log}")
endif()

# A prefix that holds folders of its own before, one of them empty, one with another program's
# file: installed twice, as a new build would be, and uninstalled, it is as it was.
file(REMOVE_RECURSE ${PREFIX})
file(MAKE_DIRECTORY ${PREFIX}/share/man ${PREFIX}/share/applications)
file(WRITE ${PREFIX}/share/applications/other-program.desktop "[Desktop Entry]\n")
what_is_in_prefix(before)
install_into_prefix()
install_into_prefix()
uninstall()
what_is_in_prefix(after)
if(NOT after STREQUAL before)
    list(JOIN before "\n  " before)
    list(JOIN after "\n  " after)
    message(FATAL_ERROR "before installing:\n  ${before}\nafter uninstalling:\n  ${after}\n"
        "the uninstall target said:\n${log}")
endif()
file(REMOVE_RECURSE ${PREFIX})
message(STATUS "uninstalled: nothing of the program's left in ${PREFIX}, and what was there stays")
