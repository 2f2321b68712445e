# The uninstall target removes every file that installing the build into the prefix put there,
# and the program's own folders; the shared folders may stay behind, empty.
#
#   cmake -DBUILD_DIR=... -DPREFIX=... -P uninstall_check.cmake

execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target uninstall
    RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the uninstall target failed:\n${log}")
endif()
file(GLOB_RECURSE left LIST_DIRECTORIES false ${PREFIX}/*)
foreach(folder share/taktische-zeit share/doc/taktische-zeit)
    if(EXISTS ${PREFIX}/${folder})
        list(APPEND left ${PREFIX}/${folder})
    endif()
endforeach()
if(left)
    list(JOIN left "\n  " left)
    message(FATAL_ERROR "left after uninstalling:\n  ${left}\nthe uninstall target said:\n${log}")
endif()
message(STATUS "uninstalled: nothing of the program's left in ${PREFIX}")
