#include "resources/window_icon.h"

#include "resources/icon_file.h"
#include "resources/icon_memory.h"
#include "resources/regular_file.h"
#include "resources/resource_path.h"
#include "toolkit/entry_from_c.h"
#include "toolkit/icon_limit.h"
#include "toolkit/report.h"
#include "toolkit/request_trap.h"

#include <new>
#include <stdexcept>

namespace resources {

namespace fs = std::filesystem;

// Tk's words when it reads a photo image from a file, for the failures whose words differ from
// those it has for the same data given as bytes, told apart by Tk's error codes.
static std::string in_words_of_reading_a_file(tk::Error const& error, fs::path const& icon_path)
{
    std::string const reason = error.what();
    if (error.has_code({ "TK", "IMAGE", "PHOTO", "UNRECOGNIZED_DATA" }))
        return "couldn't recognize data in image file \"" + icon_path.string() + "\"";
    if (error.has_code({ "TK", "IMAGE", "PNG", "EARLY_END" }))
        return "unexpected end of file";
    // Tk's PNG reader says nothing of some damaged data, and gives no error code of its own for
    // it: only the empty message tells.
    if (reason.empty())
        return "the image data in \"" + icon_path.string() + "\" is damaged";
    return reason;
}

// Decodes the PNG image in `png`, read from `icon_path`, as a photo image. Nothing of it is
// decoded unless it begins with a sane header, declares an image the window system takes as an
// icon, and the memory for decoding and keeping it can be had.
static tk::Obj decode_icon(tk::Interp& interp, std::string const& png, fs::path const& icon_path)
{
    auto header = png_header(png);
    if (!header)
        throw std::runtime_error(
            "couldn't recognize data in image file \"" + icon_path.string() + "\"");
    std::uint64_t const pixels = std::uint64_t(header->width) * header->height;
    std::uint64_t const largest = tk::largest_icon_pixels(interp);
    std::string const size = std::to_string(header->width) + "x" + std::to_string(header->height);
    if (pixels > largest)
        throw std::runtime_error("the image in \"" + icon_path.string() + "\" is " + size
            + " pixels, more than the window system takes as an icon (" + std::to_string(largest)
            + " pixels)");
    std::uint64_t const needed = icon_memory_needed(*header, png.size());
    if (!memory_available(needed))
        throw std::runtime_error("not enough free memory for the image in \"" + icon_path.string()
            + "\" (" + size + " pixels): decoding and keeping it, with the rest of the start, "
            + "takes " + std::to_string((needed + (1 << 20) - 1) >> 20) + " MiB");
    try {
        return interp.eval(
            { "image", "create", "photo", "-format", "png", "-data", tk::Obj::bytes(png) });
    } catch (tk::Error const& error) {
        throw std::runtime_error(in_words_of_reading_a_file(error, icon_path));
    }
}

// Gives `icon_image` to the window as its icon and that of every later top-level window. An
// icon the X server refuses comes back as an X error, caught here to say why.
static void give_icon(tk::Interp& interp, std::string const& window, tk::Obj const& icon_image)
{
    tk::RequestTrap refusal(interp);
    try {
        interp.eval({ "wm", "iconphoto", window, "-default", icon_image });
    } catch (tk::Error const& error) {
        // Tk says nothing when it gets no memory for the icon's property.
        throw std::runtime_error(*error.what() ? error.what()
                                               : "not enough free memory for "
                                                 "the window's icon");
    }
    if (auto error = refusal.check())
        throw std::runtime_error("the X server refused it: " + *error);
}

static void load_icon(tk::Interp& interp, std::string const& window)
{
    fs::path icon_path = resource_path("tolvi.png");
    // Read once: every decision is made on these bytes, and Tk decodes these bytes.
    std::string png = read_regular_file(icon_path, largest_icon_file);
    tk::Obj icon_image = decode_icon(interp, png, icon_path);
    try {
        give_icon(interp, window, icon_image);
    } catch (...) {
        // The reason the icon failed goes on; should the image not go either, that is said
        // apart from it.
        tk::guard_entry_from_c(
            [&] {
                interp.eval({ "image", "delete", icon_image });
            },
            interp.report());
        throw;
    }
}

void set_window_icon(tk::Interp& interp, std::string const& window)
{
    std::string reason;
    try {
        load_icon(interp, window);
        return;
    } catch (std::bad_alloc const&) {
        reason = "not enough free memory";
    } catch (std::exception const& error) {
        reason = *error.what() ? error.what() : "no reason given";
    }
    // Written now, where standard output takes it: the line belongs to now. A reader that has
    // stopped reading gets it once it reads again, and the start goes on.
    tk::write_to_standard_output(
        "⚠️ Fehler beim Laden des Icons: " + reason + "\n", interp.report());
}

}
