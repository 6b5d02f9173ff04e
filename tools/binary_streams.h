// The standard streams as plain bytes, set once at start-up: the tool reads and writes
// exactly the bytes of its lines on every platform.
#pragma once

namespace trigroups::calc {

// Where the C runtime translates line ends (Windows: LF to CR LF on output, CR LF to LF and
// byte 26 to the end on input), turns the translation off for standard input, output and
// error; elsewhere does nothing. Call before any other use of the streams.
void useBinaryStandardStreams() noexcept;

}  // namespace trigroups::calc
