# Removes the files that the last `cmake --install` of a build put in place, as the list that
# cmake/record_install.cmake kept names them, and the program's own folders once empty.
#
#   cmake -DINSTALLED_FILES=.../installed_files.txt -P uninstall.cmake

if(NOT EXISTS "${INSTALLED_FILES}")
    message(FATAL_ERROR "Nothing to uninstall: no ${INSTALLED_FILES}, which cmake --install "
        "writes")
endif()
file(STRINGS "${INSTALLED_FILES}" files)
set(own_folders)
foreach(file IN LISTS files)
    if(EXISTS "${file}" OR IS_SYMLINK "${file}")
        message(STATUS "Removing ${file}")
        file(REMOVE "${file}")
        if(EXISTS "${file}")
            message(FATAL_ERROR "Could not remove ${file}")
        endif()
    else()
        message(STATUS "Gone already: ${file}")
    endif()
    get_filename_component(folder "${file}" DIRECTORY)
    if(folder MATCHES "/taktische-zeit$")
        list(APPEND own_folders "${folder}")
    endif()
endforeach()
# share/taktische-zeit and share/doc/taktische-zeit; the shared folders (bin, the icon theme's)
# stay, empty or not.
list(REMOVE_DUPLICATES own_folders)
foreach(folder IN LISTS own_folders)
    file(GLOB left LIST_DIRECTORIES true "${folder}/*" "${folder}/.*")
    if(NOT left AND IS_DIRECTORY "${folder}")
        message(STATUS "Removing ${folder}")
        file(REMOVE_RECURSE "${folder}")
    endif()
endforeach()
file(REMOVE "${INSTALLED_FILES}")
