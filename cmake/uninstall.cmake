# Removes the files that the last `cmake --install` of a build put in place, as the list that
# cmake/record_install.cmake kept names them, then the folders that installing made (the list
# INSTALLED_FOLDERS) and the program's own folders, each where it is empty then: a folder that
# holds anything else stays, and so do the folders that were there before.
#
#   cmake -DINSTALLED_FILES=.../installed_files.txt -DINSTALLED_FOLDERS=.../installed_folders.txt
#       -P uninstall.cmake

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
# share/taktische-zeit and share/doc/taktische-zeit, and the folders installing made; those
# inside others first, so that a folder holding only empty folders made with it goes too.
if(EXISTS "${INSTALLED_FOLDERS}")
    file(STRINGS "${INSTALLED_FOLDERS}" made)
    list(APPEND own_folders ${made})
endif()
list(REMOVE_DUPLICATES own_folders)
list(SORT own_folders ORDER DESCENDING)
foreach(folder IN LISTS own_folders)
    file(GLOB left LIST_DIRECTORIES true "${folder}/*" "${folder}/.*")
    if(NOT left AND IS_DIRECTORY "${folder}")
        message(STATUS "Removing ${folder}")
        file(REMOVE_RECURSE "${folder}")
    endif()
endforeach()
file(REMOVE "${INSTALLED_FILES}" "${INSTALLED_FOLDERS}")
