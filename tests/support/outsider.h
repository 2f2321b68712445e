#pragma once

// Another client of the display, with a Tk of its own, as it sees the clock: whether the clock
// is on the display's list of interpreters, and what it answers to scripts sent to it through
// Tk's `send`.

#include "toolkit/interp.h"

#include <string>

struct Outsider {
    bool lists_the_clock()
    {
        for (auto const& name : interp.to_list(interp.eval({ "winfo", "interps" }))) {
            if (name.text().starts_with("taktische-zeit"))
                return true;
        }
        return false;
    }

    // The result of a script sent to the clock, or the error that sending it gave.
    std::string send(char const* script)
    {
        try {
            return std::string(interp.eval({ "send", "taktische-zeit", script }).text());
        } catch (tk::Error const& error) {
            return std::string("error: ") + error.what();
        }
    }

    // The line the clock's face shows, as the clock itself tells it.
    std::string face_line()
    {
        return send("join [lmap i [.canvas find all] "
                    "{if {[.canvas type $i] ne {text}} continue; "
                    ".canvas itemcget $i -text}] {}");
    }

    tk::Interp interp { "outsider" };
};
