// Tk's library script reads its message catalogues from a folder "msgs" beside it: never from
// one in the working folder, where the clock looks for its icon. Nor do Tcl and Tk take
// procedures, packages or Tk's library from folders there.

#include "support/running_program.h"
#include "support/scratch_folder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace fs = std::filesystem;

TEST(TkLibrary, ReadsNoMessageCatalogueOfTheWorkingFolder)
{
    ScratchFolder folder("tk_library");
    fs::create_directories(folder.path / "msgs");
    fs::path const marker = folder.path / "read";
    // msgcat reads the catalogue of each locale it prefers, and ROOT.msg for every locale.
    for (char const* name : { "ROOT.msg", "en.msg", "en_us.msg", "de.msg", "de_de.msg", "c.msg" })
        std::ofstream(folder.path / "msgs" / name)
            << "close [open {" << marker.string() << "} w]\n";
    RunningProgram clock(BUILT_PROGRAM, folder.path);
    auto window = clock.wait_for_window();
    ASSERT_TRUE(window) << clock.errors();
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_EQ(clock.close(*window), 0);
}

// Where Tcl, left to itself, would look with the program's file unnamed: "lib" in the working
// folder for procedures (tclIndex), packages (pkgIndex.tcl) and modules (msgcat among them), and
// Tk's library there when it is not found where Tk was installed.
TEST(TkLibrary, RunsNoScriptOfTheWorkingFolder)
{
    ScratchFolder folder("tk_library_scripts");
    fs::path const marker = folder.path / "run";
    auto write = [&](fs::path const& file, std::string const& before = "") {
        fs::create_directories((folder.path / file).parent_path());
        std::ofstream(folder.path / file)
            << before << "close [open {" << marker.string() << "} w]\n";
    };
    write("lib/tclIndex", "# Tcl autoload index file, version 2.0\n");
    write("lib/pkgIndex.tcl");
    for (char const* modules : { "lib/tcl8/8.6", "lib/tcl8/8.5", "lib/tcl9/9.0" })
        write(fs::path(modules) / "msgcat-99.0.tm", "package provide msgcat 99.0\n");
    for (char const* library : { "lib/tk8.6", "lib/tk9.0", "library" })
        write(fs::path(library) / "ttk/cursors.tcl");
    RunningProgram clock(BUILT_PROGRAM, folder.path);
    auto window = clock.wait_for_window();
    ASSERT_TRUE(window) << clock.errors();
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_EQ(clock.close(*window), 0);
}
