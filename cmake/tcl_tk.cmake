# Finds the Tcl and Tk the clock builds on, a pair of the same version, 8.6 or 9.0, and makes
# the imported targets PkgConfig::TCL and PkgConfig::TK, which link that one Tcl and no other.

set(TAKTISCHE_ZEIT_TK 8.6 CACHE STRING "The Tcl/Tk to build on: 8.6 or 9.0")
set_property(CACHE TAKTISCHE_ZEIT_TK PROPERTY STRINGS 8.6 9.0)
set(tk_version ${TAKTISCHE_ZEIT_TK})
set(install_hint "Install Tcl/Tk ${tk_version} (on Debian tcl${tk_version}-dev and \
tk${tk_version}-dev), point PKG_CONFIG_PATH at its pkg-config files, or choose the other \
version with -DTAKTISCHE_ZEIT_TK=8.6 or 9.0.")
if(NOT tk_version MATCHES "^(8\\.6|9\\.0)$")
    message(FATAL_ERROR "Taktische Zeit builds on Tcl/Tk 8.6 or 9.0, not on "
        "TAKTISCHE_ZEIT_TK=${tk_version}.")
endif()

# Debian names the pkg-config files after their version; other systems use the plain names
# "tcl" and "tk" for whichever version they have, so the version is checked.
macro(find_tcl_tk_module prefix name)
    pkg_search_module(${prefix} IMPORTED_TARGET ${name}${tk_version} ${name})
    if(NOT ${prefix}_FOUND)
        message(FATAL_ERROR "Taktische Zeit is set to build on Tcl/Tk ${tk_version} "
            "(TAKTISCHE_ZEIT_TK); pkg-config finds neither ${name}${tk_version} nor ${name}. "
            "${install_hint}")
    endif()
    string(REPLACE "." "\\." version_pattern ${tk_version})
    if(NOT ${prefix}_VERSION MATCHES "^${version_pattern}(\\.|$)")
        message(FATAL_ERROR "Taktische Zeit is set to build on Tcl and Tk ${tk_version} "
            "(TAKTISCHE_ZEIT_TK), a pair of the same version; pkg-config found "
            "${${prefix}_MODULE_NAME} ${${prefix}_VERSION}. ${install_hint}")
    endif()
endmacro()

find_tcl_tk_module(TCL tcl)
# Tk's pkg-config file asks for a plain "tcl", which need not be the Tcl found above: Debian's
# tk9.0 asks for "tcl", which is Tcl 8.6 there, or missing. Here "tcl" is the Tcl found above.
if(NOT TCL_MODULE_NAME STREQUAL "tcl")
    set(tcl_alias_directory ${CMAKE_BINARY_DIR}/tcl_tk_pkgconfig)
    file(WRITE ${tcl_alias_directory}/tcl.pc "Name: tcl\n"
        "Description: the Tcl that pkg-config names ${TCL_MODULE_NAME}\n"
        "Version: ${TCL_VERSION}\nRequires: ${TCL_MODULE_NAME}\n")
    set(pkg_config_path ${tcl_alias_directory})
    if(DEFINED ENV{PKG_CONFIG_PATH})
        if(NOT "$ENV{PKG_CONFIG_PATH}" STREQUAL "")
            string(APPEND pkg_config_path ":$ENV{PKG_CONFIG_PATH}")
        endif()
    endif()
    set(ENV{PKG_CONFIG_PATH} "${pkg_config_path}")
endif()
find_tcl_tk_module(TK tk)

# A Tk whose own pkg-config file names a Tcl library would bring a second Tcl into the program,
# and two Tcl libraries in one process refuse each other at start.
foreach(library IN LISTS TK_LIBRARIES)
    if(library MATCHES "^tcl(stub)?[0-9.]*$" AND NOT library IN_LIST TCL_LIBRARIES)
        message(FATAL_ERROR "Tk ${TK_VERSION} (${TK_MODULE_NAME}) links the Tcl library "
            "${library}, which is not the Tcl ${TCL_VERSION} found (${TCL_MODULE_NAME}: "
            "${TCL_LIBRARIES}).")
    endif()
endforeach()
message(STATUS "Building on Tcl ${TCL_VERSION} and Tk ${TK_VERSION} (TAKTISCHE_ZEIT_TK="
    "${tk_version}; 8.6 or 9.0)")
