// Tk on macOS draws by itself, with no connection to lose.
#include "toolkit/lost_connection.h"

namespace tk {

void report_lost_connection(Interp&)
{ }

ConnectionDeadline::ConnectionDeadline(Report)
{ }

ConnectionDeadline::~ConnectionDeadline() = default;

}
