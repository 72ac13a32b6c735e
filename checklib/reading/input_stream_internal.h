// What the library's other parts and its tests may do to a stream beyond the
// public calls: open it on a pipe, close its file, drop a long word, put it
// back as it was before it was first opened.
#ifndef CHECKLIB_INPUT_STREAM_INTERNAL_H_
#define CHECKLIB_INPUT_STREAM_INTERNAL_H_

#include <cstdint>
#include <cstdlib>

#include "checklib/checklib.h"

namespace checklib {

using detail::isBlankByte;

class StreamInternals {
 public:
  // Opens a stream on a name that lives as long as the process (an
  // argument), which is then never copied; its data ends as `dataEnd` says.
  static void openArgument(InputStream& stream, std::string_view fileName, StreamRole role,
                           std::string_view shownName, reading::DataEnd dataEnd) {
    stream.bindOpened(stream.file_.open(fileName, dataEnd), role, shownName);
  }

  // The same for the standard input, the name messages quote being `shownName`.
  static void openStandardInput(InputStream& stream, StreamRole role, std::string_view shownName,
                                reading::DataEnd dataEnd) {
    stream.bindOpened(stream.file_.openStandardInput(dataEnd), role, shownName);
  }

  // Binds the stream to `handle`, the reading end of a pipe opened by the
  // platform (an interactor's view of the contestant's output), in pipe
  // mode: a token is complete once its delimiter has arrived, and no call
  // waits for a byte past what it consumes.
  //   - Opening reads nothing.
  //   - readInt, readInts, readReal, readWord and expectWord return as soon
  //     as the blank after the word has come, which stays the look-ahead.
  //   - readLine, readLongLine and skipLine return once the line end has
  //     come, nextChar() and skipBytes() once their bytes have: the byte
  //     after is read only when a call asks for it. A CR that ends what has
  //     come so far ends the line; a LF that follows it is taken with it.
  //   - seekEnd(), skipChars() and every read load that byte first, and so
  //     wait for it (or for the end of data) as a file's reads never need to.
  //   - Until then currentChar() is a blank that stands for it, atEnd() is
  //     false and window() is empty. line() and lastLine() are as a file's,
  //     but that a CR taken by nextChar() or skipBytes() whose next byte has
  //     not come counts as a line end until a LF after it is loaded.
  // Each read of the pipe takes what it holds, never waiting to fill the
  // buffer; the quick integer scan's reads past the data are of memory only.
  // The data ends as runSettings.dataEnd says; close the stream with
  // closeFile().
  static void openPipe(InputStream& stream, std::intptr_t handle, StreamRole role,
                       std::string_view shownName) {
    stream.openPipe(handle, role, shownName);
  }

  // A pipe's later chunks read through `reader` (see reading::ChunkReader).
  static void readPipeThrough(InputStream& stream, reading::ChunkReader* reader) { stream.file_.readThrough(reader); }

  // Through the platform installed now: the one that opened the file.
  static void closeFile(InputStream& stream) { stream.file_.close(); }

  // The bytes held beyond the read buffer for a long word.
  static std::size_t longWordCapacity(const InputStream& stream) { return stream.longWordCapacity_; }

  static void releaseLongWord(InputStream& stream) {
    std::free(stream.longWord_);
    stream.longWord_ = nullptr;
    stream.longWordCapacity_ = 0;
  }

  static void releaseInts(InputStream& stream) {
    std::free(stream.ints_);
    stream.ints_ = nullptr;
    stream.intsCapacity_ = 0;
  }

  // As the stream is when the process starts, for tests that run several
  // checker runs in one process; the file is closed first.
  static void reset(InputStream& stream) {
    closeFile(stream);
    releaseLongWord(stream);
    releaseInts(stream);
    stream.current_ = EndMarker;
    stream.unloaded_ = true;
    stream.pipe_ = false;
    stream.lfAfterCr_ = false;
    stream.opened_ = false;
    stream.name_ = {};
    stream.nameCopy_ = {};
    stream.role_ = StreamRole::Input;
    stream.countedTo_ = nullptr;
    stream.lineEnds_ = 0;
    stream.crPending_ = false;
    stream.lastWordEnd_ = InputStream::NoWordEnd;
    stream.lastWordLine_ = 0;
  }

  // Whether the stream was ever opened, by start-up or by open().
  static bool neverOpened(const InputStream& stream) { return stream.neverOpened(); }
};

}  // namespace checklib

#endif  // CHECKLIB_INPUT_STREAM_INTERNAL_H_
