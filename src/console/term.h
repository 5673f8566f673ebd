// What a real console adds to plain streams: another character encoding,
// a way to clear the screen and a way to wait for one key. Used only by the
// console boundary (con.cpp).
#pragma once
#include <iosfwd>

// Set up the process's standard streams. in and out get the streams to use
// (converting to and from GBK where the console speaks another encoding);
// the result tells whether both ends are an interactive console, where
// clearing and key waits make sense.
bool termopen(std::istream*& in, std::ostream*& out);
void termclear();     // clear the console; its output is flushed first
void termkey();       // press-any-key line and one key, flushed first
void termeof();       // end of input typed at the console
void termclose();     // give the console back as it was
