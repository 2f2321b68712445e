# Checks up front that the libraries of the tests and the benchmarks are there, so that a missing
# one is named with the Debian package to install, not only as a pkg-config module or a CMake
# package (each is still found where it is used).

# The Debian package that brings each pkg-config module or CMake package.
set(debian_package_x11 libx11-dev)
set(debian_package_xft libxft-dev)
set(debian_package_fontconfig libfontconfig-dev)
set(debian_package_xdamage libxdamage-dev)
set(debian_package_xtst libxtst-dev)
set(debian_package_GTest libgtest-dev)
set(debian_package_benchmark libbenchmark-dev)

# required_for(PURPOSE OPTION [MODULES module...] [PACKAGES package...]): stops the configure
# when one of the pkg-config modules or CMake packages is missing, saying that PURPOSE needs
# it, which Debian packages bring the missing ones, and that OPTION=OFF leaves PURPOSE out.
function(required_for purpose option)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "MODULES;PACKAGES")
    set(missing)
    list(REMOVE_DUPLICATES arg_MODULES)
    foreach(module IN LISTS arg_MODULES)
        execute_process(COMMAND ${PKG_CONFIG_EXECUTABLE} --exists ${module}
            RESULT_VARIABLE absent)
        if(absent)
            list(APPEND missing ${module})
        endif()
    endforeach()
    foreach(package IN LISTS arg_PACKAGES)
        find_package(${package} QUIET)
        if(NOT ${package}_FOUND)
            list(APPEND missing ${package})
        endif()
    endforeach()
    if(NOT missing)
        return()
    endif()
    set(debian_packages)
    foreach(name IN LISTS missing)
        list(APPEND debian_packages ${debian_package_${name}})
    endforeach()
    list(JOIN missing ", " missing)
    string(REGEX REPLACE ", ([^,]*)$" " and \\1" missing "${missing}")
    list(JOIN debian_packages " " debian_packages)
    message(FATAL_ERROR "${purpose} need ${missing}, which this machine lacks. On Debian: "
        "sudo apt-get install ${debian_packages} (scripts/common.sh names every package that "
        "building and testing take), or configure with -D${option}=OFF.")
endfunction()
