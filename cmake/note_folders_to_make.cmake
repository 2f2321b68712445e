# Run as the first step of `cmake --install`: notes in folders_to_make the folders that the
# install is about to make under the prefix, those it would make in an empty one that are not
# there yet, for cmake/record_install.cmake to record. It finds them by installing the build
# (build_dir, set before) once into an empty folder, under DESTDIR, where neither this step nor
# the record runs. An install under DESTDIR, as CPack's, is not recorded.
set(folders_to_make "")
if("$ENV{DESTDIR}" STREQUAL "")
    set(trial "${build_dir}/install_trial")
    file(REMOVE_RECURSE "${trial}")
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env "DESTDIR=${trial}"
            ${CMAKE_COMMAND} --install "${build_dir}" --prefix "${CMAKE_INSTALL_PREFIX}"
        RESULT_VARIABLE tried OUTPUT_VARIABLE log ERROR_VARIABLE log)
    if(NOT tried EQUAL 0)
        message(FATAL_ERROR "installing into ${trial} failed:\n${log}")
    endif()
    file(GLOB_RECURSE folders LIST_DIRECTORIES true RELATIVE "${trial}${CMAKE_INSTALL_PREFIX}"
        "${trial}${CMAKE_INSTALL_PREFIX}/*")
    foreach(folder IN LISTS folders)
        set(path "${CMAKE_INSTALL_PREFIX}/${folder}")
        if(IS_DIRECTORY "${trial}${path}" AND NOT EXISTS "${path}" AND NOT IS_SYMLINK "${path}")
            list(APPEND folders_to_make "${path}")
        endif()
    endforeach()
    file(REMOVE_RECURSE "${trial}")
endif()
