#pragma once

namespace tk {

// What the process does at the signals that the files and pipes it writes to, and the files it
// reads through memory, can send it. Tcl ignores SIGPIPE as it starts (Tcl_FindExecutable):
// a write to a pipe that no one reads fails with EPIPE. SIGXFSZ is ignored alike: a write
// beyond the limit of a file's size (`ulimit -f`) fails with EFBIG. And SIGBUS, which the
// system sends when a file that a library reads through memory (FreeType a font, fontconfig
// its cache) became shorter under it, ends the process with one line headed by
// `program_name` and status 1, where it would end by the signal without a word. Once for the
// process, at the first call.
void handle_process_signals(char const* program_name);

}
