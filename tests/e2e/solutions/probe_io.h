// What the probe solution asks of the system: its input and output as
// plain bytes (the standard streams, or a pair of FIFOs where there are
// FIFOs), a wait for its output's reader to go, and a short pause. Each
// system has a file of its own.
#ifndef TESTS_E2E_SOLUTIONS_PROBE_IO_H_
#define TESTS_E2E_SOLUTIONS_PROBE_IO_H_

#include <cstddef>
#include <string_view>

namespace probe {

// Starts on the standard streams; false if they cannot be had.
bool useStandardStreams();
// Reads from the FIFO `from` and writes to the FIFO `to`, opened in that
// order, as CMS's stubs open them; false where there are none or the
// opens fail.
bool useFifos(const char* from, const char* to);

// Waits for the next bytes and takes as many as have come (up to `room`);
// 0 at the end of the input or on an error.
std::size_t readSome(char* into, std::size_t room);
// All of `bytes`; false once the output's reader has gone (where a broken
// pipe does not end the process first).
bool writeAll(std::string_view bytes);
// Returns once the reader of the output has closed it, reading and writing
// nothing meanwhile.
void waitForReaderToGo();
// About a millisecond.
void pause();

}  // namespace probe

#endif  // TESTS_E2E_SOLUTIONS_PROBE_IO_H_
