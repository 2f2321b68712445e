# Configures the project as CMake would for macOS with its default options, as a plain
# `cmake -S . -B build` there does, without compiling (there is no Apple toolchain here), and
# reads from CMake's file API which sources and libraries each target would use there: none of
# the X11 code or the X library (so neither the tests nor the benchmarks, which run on Xvfb),
# and the macOS counterparts (the measuring font among them) in their place.
#
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -DTAKTISCHE_ZEIT_TK=... -P apple_build_check.cmake

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/.cmake/api/v1/query)
file(TOUCH ${WORK_DIR}/.cmake/api/v1/query/codemodel-v2)
execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR} -DCMAKE_SYSTEM_NAME=Darwin
        -DCMAKE_CXX_COMPILER_WORKS=ON -DTAKTISCHE_ZEIT_TK=${TAKTISCHE_ZEIT_TK}
    RESULT_VARIABLE configured OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT configured EQUAL 0)
    message(FATAL_ERROR "configuring for macOS failed:\n${log}")
endif()

set(reply ${WORK_DIR}/.cmake/api/v1/reply)
file(GLOB index ${reply}/index-*.json)
file(READ ${index} index)
string(JSON codemodel GET ${index} reply codemodel-v2 jsonFile)
file(READ ${reply}/${codemodel} codemodel)
string(JSON targets GET ${codemodel} configurations 0 targets)
string(JSON target_count LENGTH ${targets})

set(failures 0)
set(all_sources "")
math(EXPR last "${target_count} - 1")
foreach(i RANGE ${last})
    string(JSON name GET ${targets} ${i} name)
    string(JSON target_file GET ${targets} ${i} jsonFile)
    file(READ ${reply}/${target_file} target)
    set(uses "")
    string(JSON source_count ERROR_VARIABLE none LENGTH ${target} sources)
    if(source_count GREATER 0)
        math(EXPR last_source "${source_count} - 1")
        foreach(j RANGE ${last_source})
            string(JSON path GET ${target} sources ${j} path)
            list(APPEND uses ${path})
            list(APPEND all_sources ${path})
        endforeach()
    endif()
    string(JSON fragment_count ERROR_VARIABLE none LENGTH ${target} link commandFragments)
    if(fragment_count GREATER 0)
        math(EXPR last_fragment "${fragment_count} - 1")
        foreach(j RANGE ${last_fragment})
            string(JSON fragment GET ${target} link commandFragments ${j} fragment)
            list(APPEND uses ${fragment})
        endforeach()
    endif()
    foreach(use IN LISTS uses)
        if(use MATCHES "x11|X11|xft|Xft|timerfd|seccomp|_linux")
            message(SEND_ERROR "${name} would use ${use} on macOS")
            math(EXPR failures "${failures} + 1")
        endif()
    endforeach()
    if(name STREQUAL "taktische-zeit-packaged")
        string(JSON artifact GET ${target} artifacts 0 path)
        if(NOT artifact MATCHES "taktische-zeit\\.app/Contents/MacOS/taktische-zeit$")
            message(SEND_ERROR "the packaged build is no application bundle: ${artifact}")
            math(EXPR failures "${failures} + 1")
        endif()
        if(NOT uses MATCHES "-framework CoreFoundation")
            message(SEND_ERROR "the packaged build does not link Core Foundation")
            math(EXPR failures "${failures} + 1")
        endif()
    endif()
endforeach()
foreach(expected window_system_errors_aqua.cpp x_resource_files_aqua.cpp
        font_library_density_aqua.cpp icon_limit_aqua.cpp font_drawing_aqua.cpp
        made_up_sizes_aqua.cpp lost_connection_aqua.cpp monotonic_timer_kqueue.cpp
        packaged_resource_directory_bundle.cpp regular_file_stat.cpp font_measuring_tk.cpp
        event_notifier_tcl.cpp confinement_none.cpp assets/tolvi.png)
    if(NOT all_sources MATCHES "${expected}")
        message(SEND_ERROR "no target would build ${expected} on macOS")
        math(EXPR failures "${failures} + 1")
    endif()
endforeach()
if(failures GREATER 0)
    message(FATAL_ERROR "${failures} failed")
endif()
message(STATUS "${target_count} targets configured for macOS: no X11 source or library")
