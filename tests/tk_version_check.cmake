# Configuring accepts Tcl and Tk 8.6 or 9.0 as a pair of the version TAKTISCHE_ZEIT_TK asks
# for, links that one Tcl and no other, and stops with a clear message on anything else. Each
# case configures with pkg-config seeing only the files the case names. The cases of Tcl and Tk
# configure the build's lookup of them alone (cmake/tcl_tk.cmake, in a project of its own that
# includes it as the top CMakeLists.txt does, and looks for no compiler). The last configures the
# whole project with the tests, and so names the Debian packages of the tests' libraries it
# lacks.
#
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -P tk_version_check.cmake

cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK_DIR})
set(failures 0)
set(project ${WORK_DIR}/tcl_tk_lookup)
file(WRITE ${project}/CMakeLists.txt "cmake_minimum_required(VERSION 3.25)
project(tcl_tk_lookup LANGUAGES NONE)
find_package(PkgConfig REQUIRED)
include(${SOURCE_DIR}/cmake/tcl_tk.cmake)
")
set(options "")

# `asked` is the TAKTISCHE_ZEIT_TK given ("" for none), `expected` either "links LIBRARY" (the
# one Tcl library the program must link) or "refuses PATTERN" (what the message must say), and
# each further argument a pkg-config file "name|version|Requires|Libs", its library named after
# the major and minor version unless Libs is given.
function(check_case case asked expected)
    set(directory ${WORK_DIR}/${case})
    file(WRITE ${directory}/pkgconfig/x11.pc
        "Name: x11\nDescription: X\nVersion: 1.8\nLibs: -lX11\n")
    file(WRITE ${directory}/pkgconfig/xft.pc
        "Name: xft\nDescription: Xft\nVersion: 2.3\nLibs: -lXft\n")
    file(WRITE ${directory}/pkgconfig/fontconfig.pc
        "Name: fontconfig\nDescription: fontconfig\nVersion: 2.14\nLibs: -lfontconfig\n")
    file(WRITE ${directory}/pkgconfig/libseccomp.pc
        "Name: libseccomp\nDescription: seccomp\nVersion: 2.5\nLibs: -lseccomp\n")
    foreach(pc_file IN LISTS ARGN)
        string(REPLACE "|" ";" fields "${pc_file}")
        list(APPEND fields "" "")
        list(GET fields 0 name)
        list(GET fields 1 version)
        list(GET fields 2 requires)
        list(GET fields 3 libs)
        string(REGEX MATCH "^[a-z]+" kind ${name})
        string(REGEX MATCH "^[0-9]+\\.[0-9]+" major_minor ${version})
        if(libs STREQUAL "")
            set(libs "-l${kind}${major_minor}")
        endif()
        file(WRITE ${directory}/pkgconfig/${name}.pc "Name: ${name}\nDescription: ${kind}\n"
            "Version: ${version}\nRequires: ${requires}\nLibs: ${libs}\n")
    endforeach()
    set(ENV{PKG_CONFIG_LIBDIR} ${directory}/pkgconfig)
    set(ENV{PKG_CONFIG_PATH} "")
    set(choice "")
    if(NOT asked STREQUAL "")
        set(choice -DTAKTISCHE_ZEIT_TK=${asked})
    endif()
    execute_process(
        COMMAND ${CMAKE_COMMAND} -S ${project} -B ${directory}/build ${options} ${choice}
        RESULT_VARIABLE configured OUTPUT_VARIABLE log ERROR_VARIABLE log)
    string(REGEX REPLACE "[ \n]+" " " said "${log}")

    if(expected MATCHES "^refuses (.*)")
        set(pattern ${CMAKE_MATCH_1})
        if(configured EQUAL 0)
            set(failure "configuring succeeded")
        elseif(NOT said MATCHES "${pattern}")
            set(failure "configuring failed without saying \"${pattern}\"")
        endif()
    elseif(expected MATCHES "^links (.*)")
        set(tcl ${CMAKE_MATCH_1})
        file(STRINGS ${directory}/build/CMakeCache.txt libraries REGEX "^(TCL|TK)_LIBRARIES:")
        string(REGEX MATCHALL "tcl[0-9.]+" linked "${libraries}")
        list(REMOVE_DUPLICATES linked)
        if(NOT configured EQUAL 0)
            set(failure "configuring failed")
        elseif(NOT linked STREQUAL tcl)
            set(failure "the program links the Tcl libraries \"${linked}\", not ${tcl} alone")
        elseif(NOT said MATCHES "Building on Tcl [0-9.]+ and Tk [0-9.]+")
            set(failure "configuring did not say which Tcl/Tk it chose")
        endif()
    endif()
    if(DEFINED failure)
        message(SEND_ERROR "${case}: ${failure}:\n${log}")
        math(EXPR failures "${failures} + 1")
        set(failures ${failures} PARENT_SCOPE)
    else()
        message(STATUS "${case}: ${expected}")
    endif()
endfunction()

check_case(debian12 "" "links tcl8.6" "tcl8.6|8.6.13" "tk8.6|8.6.13|tcl >= 8.6")
check_case(debian12_asked 8.6 "links tcl8.6"
    "tcl8.6|8.6.13" "tk8.6|8.6.13|tcl >= 8.6" "tcl|8.6.13")
check_case(debian13_9_0 9.0 "links tcl9.0"
    "tcl9.0|9.0.1" "tk9.0|9.0.1|tcl >= 8.6" "tcl8.6|8.6.16" "tk8.6|8.6.16|tcl >= 8.6")
check_case(debian13_9_0_and_plain_8_6 9.0 "links tcl9.0"
    "tcl9.0|9.0.1" "tk9.0|9.0.1|tcl >= 8.6" "tcl|8.6.16" "tcl8.6|8.6.16")
check_case(debian13_8_6_beside_9_0 8.6 "links tcl8.6"
    "tcl9.0|9.0.1" "tk9.0|9.0.1|tcl >= 8.6" "tcl|8.6.16" "tcl8.6|8.6.16" "tk8.6|8.6.16|tcl >= 8.6")
check_case(plain_names_9_0 9.0 "links tcl9.0" "tcl|9.0.1" "tk|9.0.1|tcl >= 9.0")

check_case(plain_9_0_by_default "" "refuses Tcl and Tk 8.6 .*found tcl 9.0.1"
    "tcl|9.0.1" "tk|9.0.1|tcl")
check_case(plain_8_5 8.6 "refuses Tcl and Tk 8.6 .*found tcl 8.5.19" "tcl|8.5.19" "tk|8.5.19|tcl")
check_case(plain_9_1 9.0 "refuses Tcl and Tk 9.0 .*found tcl 9.1.0" "tcl|9.1.0" "tk|9.1.0|tcl")
check_case(tcl_9_0_with_tk_8_6 9.0 "refuses Tcl and Tk 9.0 .*found tk 8.6.16"
    "tcl9.0|9.0.1" "tk|8.6.16|tcl >= 8.6")
check_case(tcl_8_6_with_tk_9_0 8.6 "refuses Tcl and Tk 8.6 .*found tk 9.0.1"
    "tcl8.6|8.6.16" "tk|9.0.1|tcl >= 8.6")
check_case(asked_for_9_1 9.1 "refuses builds on Tcl/Tk 8.6 or 9.0, not on TAKTISCHE_ZEIT_TK=9.1"
    "tcl|9.1.0" "tk|9.1.0|tcl")
check_case(none_installed 9.0 "refuses finds neither tcl9.0 nor tcl" "tk9.0|9.0.1")
check_case(tk_naming_another_tcl 9.0 "refuses links the Tcl library tcl8.6"
    "tcl9.0|9.0.1" "tk9.0|9.0.1||-ltcl9tk9.0 -ltcl8.6")

set(project ${SOURCE_DIR})
set(options -DBUILD_TESTING=ON)
check_case(tests_without_their_libraries "" "refuses sudo apt-get install libxdamage-dev libxtst-dev"
    "tcl8.6|8.6.13" "tk8.6|8.6.13|tcl >= 8.6")

if(failures GREATER 0)
    message(FATAL_ERROR "${failures} cases failed")
endif()
