# The clock measured side by side with others (scripts/measure compare), and the minimal Xft
# clocks among them.
pkg_check_modules(SIDE_BY_SIDE REQUIRED IMPORTED_TARGET x11 xft fontconfig xtst xdamage)
add_executable(xft_clock xft_clock.cpp)
target_link_libraries(xft_clock PRIVATE PkgConfig::SIDE_BY_SIDE)
add_executable(side_by_side side_by_side.cpp)
target_link_libraries(side_by_side PRIVATE PkgConfig::SIDE_BY_SIDE)
