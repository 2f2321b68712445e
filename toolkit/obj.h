#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <tcl.h>

// Tcl 9 counts lengths and words in Tcl_Size, Tcl 8.6 in int, without a name for it.
#ifndef TCL_SIZE_MAX
using Tcl_Size = int;
#endif

namespace tk {

// One counted reference to a Tcl value, released when the Obj goes.
class Obj {
public:
    Obj(char const* text);
    Obj(std::string_view text);
    Obj(std::string const& text);
    Obj(int value);
    Obj(double value);

    // Shares `obj`, taking a reference of its own.
    static Obj share(Tcl_Obj* obj);
    // A Tcl byte array of `bytes`, as binary data and not text.
    static Obj bytes(std::string_view bytes);
    // A Tcl list of the given elements.
    static Obj list(std::initializer_list<Obj> elements);

    Obj(Obj const& other);
    Obj(Obj&& other) noexcept;
    Obj& operator=(Obj other) noexcept;
    ~Obj();

    Tcl_Obj* get() const { return m_obj; }
    std::string_view text() const;

private:
    explicit Obj(Tcl_Obj* obj);

    Tcl_Obj* m_obj;
};

}
