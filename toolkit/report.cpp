#include "toolkit/report.h"

#include <iostream>

namespace tk {

void Report::operator()(std::string_view message) const noexcept
{
    std::cerr << m_program_name << ": " << message << std::endl;
}

}
