# Installs the desktop entry; run by `cmake --install` and by CPack. Under the prefix /usr, as in
# the package, it starts taktische-zeit from the PATH. Under any other prefix it names the
# installed program by its absolute path: the bin folder of a prefix such as ~/.local need not
# be on the PATH that the desktop starts programs with (Debian adds ~/.local/bin at a login
# only if it existed then).
#
# Set before: entry_source (the entry with Exec=taktische-zeit), entry_written (where to write
# the entry for another prefix), bin_dir and applications_dir (relative to the prefix).

set(entry "${entry_source}")
if(NOT CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    # Quoted as the desktop entry format wants an argument: \ " ` $ escaped inside the quotes,
    # then every \ doubled for the string the value is, and % doubled for the field codes.
    set(program "${CMAKE_INSTALL_PREFIX}/${bin_dir}/taktische-zeit")
    string(REGEX REPLACE "([\\\\\"`$])" "\\\\\\1" program "${program}")
    string(REPLACE "\\" "\\\\" program "${program}")
    string(REPLACE "%" "%%" program "${program}")
    file(READ "${entry_source}" contents)
    string(REPLACE "\nExec=taktische-zeit\n" "\nExec=\"${program}\"\n" contents "${contents}")
    get_filename_component(folder "${entry_written}" DIRECTORY)
    file(MAKE_DIRECTORY "${folder}")
    file(WRITE "${entry_written}" "${contents}")
    set(entry "${entry_written}")
endif()
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${applications_dir}" TYPE FILE FILES "${entry}")
