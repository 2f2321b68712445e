#pragma once

// The faces that Tk on X11 draws descriptions in, kept from one measuring font to the next.

#include "toolkit/platform/watched_files_inotify.h"

#include <X11/Xft/Xft.h>
#include <string>
#include <utility>
#include <vector>

namespace tk {

// The face Tk draws {family size} in on a screen, kept from one font to the next. It is the
// answer of fontconfig and Xft to the description: the configuration's substitutions
// (FcConfigSubstitute, which applies every rule of the configuration), Xft's defaults for the
// display (XftDefaultSubstitute) and the choice of a face (FcFontMatch, which weighs every font
// of the system); what each costs: docs/performance.md. The answer holds while the
// configuration that gave it is the current one and while the display's Xft defaults are those
// it was found with. Fontconfig makes another configuration current when a program calls
// FcConfigSetCurrent or FcInitReinitialize, and FcInitBringUptoDate does when font files came
// or went since the current one was made: each face is looked up again then. The defaults
// change when the program gives the font library its density, which forgets the display's
// faces (forget_display), and when the display closes, which forgets them too, since another
// display may open at the same address. So it is the face that Tk, asking the same library,
// draws in. With each face Xft's description of the font to open from it is kept
// (XftFontInfo: the file, the pixel size, the rendering options that the face and the display's
// defaults give), which Xft would make again from the face for every font opened. Only a few
// are kept, the most recent first: a steady refresh asks for one, a resize for a few. Used on
// the thread that Tk runs on.
class KeptFaces {
public:
    KeptFaces() = default;
    KeptFaces(KeptFaces const&) = delete;
    KeptFaces& operator=(KeptFaces const&) = delete;
    ~KeptFaces();

    // A font opened from a kept face, and whether every glyph of the face advances by the same
    // width (a monospaced face, neither vertical nor transformed): then a text's width needs
    // no glyph rendered and sent to the X server, as Xft does to learn an advance.
    struct OpenedFont {
        XftFont* font;
        bool fixed_advance;
    };

    // A font of the face, opened through Xft from what is kept of it (Xft gives a font of the
    // same face and options that is open or was closed of late, else opens it), or a null font
    // when fontconfig has no face or Xft opens none. `display` is open. The caller closes it
    // (XftFontClose). Throws std::bad_alloc; then it keeps what it kept before, and no font is
    // left open.
    OpenedFont open(Display* display, int screen, std::string const& family, int size);

    // Forgets every face found for `display`, whose Xft defaults changed or which closes, and
    // lets go of the font files that only they held.
    void forget_display(Display* display);

    // Whether a file that a face was found in changed since a face was first found in it (cut
    // short, written over in place, removed, replaced): a flag, where the kernel watches it.
    bool files_changed() const { return m_files.changed(); }
    // Watches the files of the faces found from now on only.
    void forget_files() { m_files.forget(); }

private:
    struct Description {
        Display* display;
        int screen;
        std::string family;
        int size;
    };

    // A face and what Xft opens a font of it from (null where Xft could not say).
    struct Kept {
        FcPattern* face;
        XftFontInfo* font_info;
        bool fixed_advance;
    };

    FcPattern* match(Description const& description) const;
    void keep(Description description, Kept kept);
    static void release(Display* display, Kept const& kept);
    void follow_the_configuration();
    void follow_closing_of(Display* display);
    void forget();
    void watch_file_of(FcPattern* face);

    FcConfig* m_config = nullptr;
    std::vector<std::pair<Description, Kept>> m_faces;
    // The displays whose closing forgets their faces.
    std::vector<Display*> m_displays_followed;
    WatchedFiles m_files;
};

// The one of the process: the configuration is the process's too.
KeptFaces& kept_faces();

}
