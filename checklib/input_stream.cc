#include "checklib/checklib.h"

#include <algorithm>

namespace checklib {

// Set up before the program runs: no start-up cost, whatever the buffer size.
constinit InputStream inputFile;
constinit InputStream outputFile;
constinit InputStream answerFile;

void InputStream::open(std::string_view fileName, StreamRole streamRole) { open(fileName, streamRole, fileName); }

void InputStream::open(std::string_view fileName, StreamRole streamRole, std::string_view shownName) {
  name.assign(shownName);
  role = streamRole;
  current = EndMarker;
  const platform::OpenStatus status = file.open(fileName);
  if (status != platform::OpenStatus::Ok) {
    // Only what the contestant's program made is the contestant's fault; a
    // jury file that is absent reads as empty (its answer may be optional),
    // one that is there but unreadable stops the judging, and so does a
    // system that fails.
    if (status == platform::OpenStatus::SystemFault) streamFail(ResultCode::Fail, "Read error" + name);
    if (role == StreamRole::Output) streamFail(ResultCode::PresentationError, "File not found " + name);
    if (status != platform::OpenStatus::Absent) streamFail(ResultCode::Fail, "Read error" + name);
    return;
  }
  current = ' ';  // anything but EndMarker, so that advance() loads the first byte
  advance();
}

void InputStream::advance() {
  if (file.atEnd()) {
    if (file.failed()) streamFail(ResultCode::Fail, "Read error" + name);
    current = EndMarker;
    return;
  }
  current = file.takeByte();
}

void InputStream::streamFail(ResultCode code, const Text255& message) const {
  if (role == StreamRole::Output) finish(code, message);
  finish(ResultCode::Fail, message + " (" + name + ")");
}

Text255 InputStream::readUntil(const CharSet& skip, const CharSet& stop) {
  while (current != EndMarker && skip.contains(current)) advance();
  if (current == EndMarker && !stop.contains(EndMarker)) {
    streamFail(ResultCode::PresentationError, "Unexpected end-of-file");
  }
  Text255 text;
  while (current != EndMarker && !stop.contains(current)) {
    if (text.full()) streamFail(ResultCode::PresentationError, "Line too long");
    text.push(current);
    // The bytes after the look-ahead that are already buffered are taken in
    // one run, without an end-of-data test for each.
    const std::uint8_t* run = file.buffered();
    const std::size_t room = std::min(file.bufferedSize(), Text255::MaxLength - text.size());
    std::size_t taken = 0;
    while (taken < room && !stop.contains(run[taken])) text.push(run[taken++]);
    file.consume(taken);
    advance();
  }
  return text;
}

void InputStream::skipChars(const CharSet& set) {
  while (current != EndMarker && set.contains(current)) {
    const std::uint8_t* run = file.buffered();
    const std::size_t size = file.bufferedSize();
    std::size_t skipped = 0;
    while (skipped < size && set.contains(run[skipped])) ++skipped;
    file.consume(skipped);
    advance();
  }
}

bool InputStream::seekEnd() {
  skipChars(Blanks);
  return atEnd();
}

void InputStream::skipLine() {
  while (current != EndMarker && current != '\n' && current != '\r') advance();
  if (current == '\r') advance();
  if (current == '\n') advance();
}

Text255 InputStream::readLine() {
  Text255 text = readUntil(CharSet{}, LineEnds);
  skipLine();
  return text;
}

}  // namespace checklib
