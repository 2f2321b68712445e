# Installs the build into the prefix afresh: whatever an earlier run installed there is removed
# first, so that a file the build no longer installs is not found.
#
#   cmake -DBUILD_DIR=... -DPREFIX=... -P install_afresh.cmake

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
    RESULT_VARIABLE installed)
if(NOT installed EQUAL 0)
    message(FATAL_ERROR "installing ${BUILD_DIR} into ${PREFIX} failed")
endif()
