/*
 * Each Obj that holds a value owns one reference to it: the constructors take it, a move hands it
 * on and the destructor gives it back.
 */
#include "toolkit/obj.h"

#include <utility>

namespace tk {

Obj::Obj(Tcl_Obj* obj)
    : m_obj(obj)
{
    // A value fresh from Tcl has a count of zero, so this makes the Obj its first owner.
    Tcl_IncrRefCount(m_obj);
}

Obj::Obj(char const* text)
    : Obj(std::string_view(text))
{ }

Obj::Obj(std::string_view text)
    : Obj(Tcl_NewStringObj(text.data(), static_cast<Tcl_Size>(text.size())))
{ }

Obj::Obj(std::string const& text)
    : Obj(std::string_view(text))
{ }

Obj::Obj(int value)
    : Obj(Tcl_NewIntObj(value))
{ }

Obj::Obj(double value)
    : Obj(Tcl_NewDoubleObj(value))
{ }

Obj Obj::share(Tcl_Obj* obj)
{
    return Obj(obj);
}

Obj Obj::bytes(std::string_view bytes)
{
    return Obj(Tcl_NewByteArrayObj(
        reinterpret_cast<unsigned char const*>(bytes.data()), static_cast<Tcl_Size>(bytes.size())));
}

Obj Obj::list(std::initializer_list<Obj> elements)
{
    Obj list(Tcl_NewListObj(0, nullptr));
    for (Obj const& element : elements)
        Tcl_ListObjAppendElement(nullptr, list.m_obj, element.m_obj);
    return list;
}

Obj::Obj(Obj const& other)
    : Obj(other.m_obj)
{ }

// The source is left null: it may be destroyed or assigned to, but not copied or read.
Obj::Obj(Obj&& other) noexcept
    : m_obj(std::exchange(other.m_obj, nullptr))
{ }

// The parameter leaves with the old value and releases it, which also covers self-assignment.
Obj& Obj::operator=(Obj other) noexcept
{
    std::swap(m_obj, other.m_obj);
    return *this;
}

Obj::~Obj()
{
    if (m_obj)
        Tcl_DecrRefCount(m_obj);
}

std::string_view Obj::text() const
{
    Tcl_Size length = 0;
    // The view points into the value's own string, so it must not outlive the value or a change to
    // it.
    char const* bytes = Tcl_GetStringFromObj(m_obj, &length);
    return { bytes, static_cast<size_t>(length) };
}

}
