# Run as the last step of `cmake --install`: keeps the list of the files it installed in
# installed_files (set before), for the uninstall target. An install under DESTDIR, as CPack's
# (which rewrites install_manifest.txt with paths it did not install to), is not recorded.
if("$ENV{DESTDIR}" STREQUAL "")
    list(JOIN CMAKE_INSTALL_MANIFEST_FILES "\n" files)
    file(WRITE "${installed_files}" "${files}\n")
endif()
