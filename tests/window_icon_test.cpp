// The window icon in the test's own interpreter, where a failure can be arranged at any step.

#include "resources/resource_path.h"
#include "resources/window_icon.h"
#include "toolkit/interp.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// The icon is read and decoded, then refused, and the image made for it cannot be deleted
// either: the warning gives the refusal, and the failed deletion is said apart from it.
TEST(WindowIcon, AFailedImageDeleteKeepsTheReason)
{
    tk::Interp interp("taktische-zeit");
    resources::set_resource_directory([] { return fs::path(GOOD_ICON).parent_path(); });
    tk::Command take_image_away(interp, "test_take_image_away", [&](auto) {
        interp.eval({ "rename", "image", "test_image_away" });
    });
    interp.eval({ "trace", "add", "execution", "wm", "leave", take_image_away.name() });
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    resources::set_window_icon(interp, ".no_such_window");
    std::string const warning = testing::internal::GetCapturedStdout();
    std::string const errors = testing::internal::GetCapturedStderr();
    interp.eval({ "trace", "remove", "execution", "wm", "leave", take_image_away.name() });
    interp.eval({ "rename", "test_image_away", "image" });
    resources::set_resource_directory(resources::working_directory);

    EXPECT_EQ(
        warning, "⚠️ Fehler beim Laden des Icons: bad window path name \".no_such_window\"\n");
    EXPECT_EQ(errors, "taktische-zeit: invalid command name \"image\"\n");
}

}
