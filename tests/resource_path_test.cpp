// Where resources are looked for, and the icon step when the place itself is unknown.

#include "resources/resource_path.h"
#include "resources/window_icon.h"
#include "support/scratch_folder.h"
#include "toolkit/interp.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

class ResourcePath : public testing::Test {
protected:
    void SetUp() override
    {
        // Saved before the change, since TearDown needs it to go back.
        previous = fs::current_path();
        fs::current_path(scratch);
        fs::copy_file(GOOD_ICON, scratch / "tolvi.png");
    }
    void TearDown() override
    {
        // The directory function outlives the test object, so a test's own function would
        // otherwise still answer in the next test.
        resources::set_resource_directory(resources::working_directory);
        fs::current_path(previous);
    }

    // What the icon step writes to standard output.
    std::string icon_step_output()
    {
        testing::internal::CaptureStdout();
        resources::set_window_icon(interp, ".");
        return testing::internal::GetCapturedStdout();
    }

    tk::Interp interp { "taktische-zeit" };
    ScratchFolder scratch_folder { "resource_path_test" };
    // A reference into scratch_folder, so it must stay declared after it.
    fs::path const& scratch = scratch_folder.path;
    fs::path previous;
};

TEST_F(ResourcePath, TheWorkingDirectoryUnlessPackaged)
{
    EXPECT_EQ(resources::resource_path("tolvi.png"), scratch / "tolvi.png");
    resources::set_resource_directory([] { return fs::path("/opt/taktische-zeit/share"); });
    EXPECT_EQ(
        resources::resource_path("tolvi.png"), fs::path("/opt/taktische-zeit/share/tolvi.png"));
    // The quoted path shows that only the packaged place was tried, although the working directory
    // holds a tolvi.png.
    EXPECT_EQ(icon_step_output(),
        "⚠️ Fehler beim Laden des Icons: couldn't open "
        "\"/opt/taktische-zeit/share/tolvi.png\": "
        "no such file or directory\n");
}

TEST_F(ResourcePath, NoPackagedFolderWarnsAndReadsNothingElse)
{
    // As a bundle without a resources directory: the icon in the working directory is not
    // taken in its place.
    resources::set_resource_directory([]() -> fs::path {
        throw std::runtime_error("the application bundle has no resources directory");
    });
    // Taken before the icon step, so that images which already exist do not count as loaded by it.
    std::string images = std::string(interp.eval({ "image", "names" }).text());
    EXPECT_EQ(icon_step_output(),
        "⚠️ Fehler beim Laden des Icons: the application bundle has no resources directory\n");
    EXPECT_EQ(std::string(interp.eval({ "image", "names" }).text()), images)
        << "no image was loaded";
}

}
