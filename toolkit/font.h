#pragma once

#include "toolkit/interp.h"

#include <string_view>

namespace tk {

// A named Tk font of one family and size in points, deleted again with this object.
class Font {
public:
    Font(Interp& interp, std::string_view family, int size);
    ~Font();
    Font(Font const&) = delete;
    Font& operator=(Font const&) = delete;

    int measure(std::string_view text) const;
    int linespace() const;

private:
    Interp& m_interp;
    Obj m_name;
};

}
