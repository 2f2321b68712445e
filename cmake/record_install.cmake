# Run as the last step of `cmake --install`: keeps the list of the files it installed in
# installed_files and of the folders it made in installed_folders (set before), for the
# uninstall target. The folders are those cmake/note_folders_to_make.cmake noted at the first
# step and those an earlier install into the same prefix made, that are there now. An install under DESTDIR, as CPack's (which rewrites
# install_manifest.txt with paths it did not install to), is not recorded.
if("$ENV{DESTDIR}" STREQUAL "")
    list(JOIN CMAKE_INSTALL_MANIFEST_FILES "\n" files)
    file(WRITE "${installed_files}" "${files}\n")
    # A folder an earlier install into this prefix made stays the install's when it installs
    # again.
    set(made "")
    set(candidates ${folders_to_make})
    if(EXISTS "${installed_folders}")
        file(STRINGS "${installed_folders}" earlier)
        foreach(folder IN LISTS earlier)
            string(FIND "${folder}" "${CMAKE_INSTALL_PREFIX}/" at)
            if(at EQUAL 0)
                list(APPEND candidates "${folder}")
            endif()
        endforeach()
    endif()
    list(REMOVE_DUPLICATES candidates)
    foreach(folder IN LISTS candidates)
        if(IS_DIRECTORY "${folder}")
            list(APPEND made "${folder}")
        endif()
    endforeach()
    list(JOIN made "\n" made)
    file(WRITE "${installed_folders}" "${made}\n")
endif()
