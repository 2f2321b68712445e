// The icon files as installed: the drawing they are made from, and each rendered size a PNG that
// decodes whole, of its size, transparent around the tile and in the clock's colours. Tk decodes
// them, as it does the window icon; no window is shown.

#include "support/file_contents.h"
#include "toolkit/interp.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace fs = std::filesystem;

namespace {

struct IconFile {
    char const* path; // under the installed prefix
    int size;
};

void PrintTo(IconFile const& file, std::ostream* out)
{
    *out << file.path;
}

// An installed icon file; its instances are named after the icons they hold.
class Installed : public testing::TestWithParam<IconFile> { };

TEST_P(Installed, DecodesWholeAndClearAround)
{
    auto [path, size] = GetParam();
    tk::Interp interp("icon-files-test");
    tk::Obj image = interp.eval({ "image", "create", "photo", "-file",
        (fs::path(INSTALLED_PREFIX) / path).string(), "-format", "png" });
    EXPECT_EQ(interp.eval_int({ "image", "width", image }), size);
    EXPECT_EQ(interp.eval_int({ "image", "height", image }), size);

    auto transparent = [&](int x, int y) {
        return interp.eval_int({ image, "transparency", "get", x, y }) == 1;
    };
    // The corners around the rounded tile are clear; the tile is not.
    for (auto [x, y] :
        { std::pair { 0, 0 }, { size - 1, 0 }, { 0, size - 1 }, { size - 1, size - 1 } })
        EXPECT_TRUE(transparent(x, y)) << x << ',' << y;
    EXPECT_FALSE(transparent(size / 2, size / 2));
    EXPECT_FALSE(transparent(size / 8, size / 2)) << "the tile's left side";

    // The lime ring and the yellow hands, in pixels of nearly their full colour (at the edges
    // of a shape they blend into the black).
    int lime = 0, yellow = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (transparent(x, y))
                continue;
            std::istringstream colour(std::string(interp.eval({ image, "get", x, y }).text()));
            int red, green, blue;
            colour >> red >> green >> blue;
            lime += red < 64 && green > 192 && blue < 64;
            yellow += red > 192 && green > 192 && blue < 64;
        }
    }
    EXPECT_GT(lime, size) << "the ring";
    EXPECT_GT(yellow, size / 2) << "the hands";
}

std::string size_name(testing::TestParamInfo<IconFile> const& info)
{
    return std::to_string(info.param.size) + "px";
}

INSTANTIATE_TEST_SUITE_P(IconTheme, Installed,
    testing::Values(IconFile { "share/icons/hicolor/16x16/apps/taktische-zeit.png", 16 },
        IconFile { "share/icons/hicolor/24x24/apps/taktische-zeit.png", 24 },
        IconFile { "share/icons/hicolor/32x32/apps/taktische-zeit.png", 32 },
        IconFile { "share/icons/hicolor/48x48/apps/taktische-zeit.png", 48 },
        IconFile { "share/icons/hicolor/64x64/apps/taktische-zeit.png", 64 },
        IconFile { "share/icons/hicolor/128x128/apps/taktische-zeit.png", 128 },
        IconFile { "share/icons/hicolor/256x256/apps/taktische-zeit.png", 256 },
        IconFile { "share/icons/hicolor/512x512/apps/taktische-zeit.png", 512 }),
    size_name);
INSTANTIATE_TEST_SUITE_P(WindowIcon, Installed,
    testing::Values(IconFile { "share/taktische-zeit/tolvi.png", WINDOW_ICON_SIZE }), size_name);

TEST(InstalledDrawing, IsTheIconsOneSource)
{
    fs::path installed
        = fs::path(INSTALLED_PREFIX) / "share/icons/hicolor/scalable/apps/taktische-zeit.svg";
    ASSERT_TRUE(fs::is_regular_file(installed));
    EXPECT_EQ(file_contents(installed), file_contents(DRAWING));
}

}
