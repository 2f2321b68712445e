// Tk's library script reads its message catalogues from a folder "msgs" beside it: never from
// one in the working folder, where the clock looks for its icon.

#include "support/running_program.h"
#include "support/scratch_folder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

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
