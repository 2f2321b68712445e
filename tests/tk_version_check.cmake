# Configuring stops with a clear message when pkg-config offers a Tcl and Tk other than 8.6,
# as it may by the names "tcl" and "tk" on systems that do not name them after their version.
#
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -P tk_version_check.cmake

file(REMOVE_RECURSE ${WORK_DIR})
foreach(library tcl tk)
    file(WRITE ${WORK_DIR}/pkgconfig/${library}.pc
        "Name: ${library}\nDescription: ${library} 9\nVersion: 9.0.1\nLibs: -l${library}9.0\n")
endforeach()
set(ENV{PKG_CONFIG_LIBDIR} ${WORK_DIR}/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/build -DBUILD_TESTING=OFF
    RESULT_VARIABLE configured OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(configured EQUAL 0)
    message(FATAL_ERROR "configuring with Tcl/Tk 9.0.1 succeeded:\n${log}")
endif()
string(REGEX REPLACE "[ \n]+" " " message "${log}")
if(NOT message MATCHES "needs Tcl and Tk 8.6; pkg-config found tcl 9.0.1")
    message(FATAL_ERROR "configuring failed without saying why:\n${log}")
endif()
message(STATUS "Tcl/Tk 9.0.1 refused: ${CMAKE_MATCH_0}")
