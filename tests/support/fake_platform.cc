/*
 * Serves the platform's file, console and argument calls from maps in memory, with faults switched
 * on per file. Opens and look-ups resolve links to an entry in files_; a successful open adds an
 * entry to handles_, and handle() checks the number on later calls. Writing goes through
 * systemOpenForWriting, systemStartWriting, writeBytes and closeWritten in that order, and the old
 * bytes go only at the second step. Misuse is noted in protocolErrors_ without stopping the run,
 * and serialise() flattens the final state for parse() in run_to_exit.cc.
 */
#include "tests/support/fake_platform.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace fake {

using checklib::platform::FileHandle;
using checklib::platform::FileIdentity;
using checklib::platform::IoStatus;
using checklib::platform::OpenStatus;

// Follows a single link: with a linked to b and b to c, a leads to b, not to c.
std::string FakePlatform::resolve(std::string_view name) const {
  auto it = aliases_.find(std::string(name));
  return it == aliases_.end() ? std::string(name) : it->second;
}

std::string FakePlatform::contents(const std::string& name) const {
  auto it = files_.find(name);
  return it == files_.end() ? std::string() : it->second.bytes;
}

int FakePlatform::createCount(const std::string& name) const {
  auto it = files_.find(name);
  return it == files_.end() ? 0 : it->second.creates;
}

// Handle numbers only grow, so the map's order is the order of opening. A file opened through a
// link is listed under its target's name.
std::string FakePlatform::openForReading() const {
  std::string names;
  for (const auto& [number, h] : handles_) {
    if (!h.forWriting) names += h.name + "\n";
  }
  return names;
}

void FakePlatform::setConsoleColor(checklib::platform::ConsoleColor color) {
  // Appended piece by piece: g++ 12 warns falsely on "<" + std::string.
  console_ += '<';
  console_ += std::to_string(static_cast<int>(color));
  console_ += '>';
}

// A handle open in the other direction counts as not open. The pointer lasts until a close erases
// the entry.
FakePlatform::Handle* FakePlatform::handle(FileHandle file, bool forWriting) {
  auto it = handles_.find(file);
  if (it == handles_.end() || it->second.forWriting != forWriting) {
    protocolError("handle " + std::to_string(file) + " is not open for " +
                  (forWriting ? "writing" : "reading"));
    return nullptr;
  }
  return &it->second;
}

// Numbers start at 1, which leaves 0 to mean not yet identified.
FileIdentity FakePlatform::identityOf(File& file) {
  if (file.number == 0) file.number = ++lastFileNumber_;
  return {1, file.number};
}

OpenStatus FakePlatform::systemOpenForReading(std::string_view name, FileHandle& file,
                                              std::optional<FileIdentity>& identity) {
  const std::string target = resolve(name);
  auto it = files_.find(target);
  // Tested before existence: failOpen on a name that was not added makes an entry with exists
  // false, which must report its cause and not Absent.
  if (it != files_.end() && it->second.openFailure != OpenStatus::Ok) return it->second.openFailure;
  if (it == files_.end() || !it->second.exists) return OpenStatus::Absent;
  identity = identityOf(it->second);
  file = nextHandle_++;
  handles_[file] = Handle{target, false, 0, false, false};
  return OpenStatus::Ok;
}

IoStatus FakePlatform::readChunk(FileHandle file, std::span<std::uint8_t> into, std::size_t& got) {
  Handle* h = handle(file, false);
  if (h == nullptr) return IoStatus::Error;
  if (h->ended) protocolError("read from " + h->name + " after its end or an error");
  const File& f = files_[h->name];
  // With 10 bytes, failReadAt 6 and chunks of 4, the reads give 4 bytes, then 2, then the error.
  // An offset past the file's end is not reached, so that file ends normally.
  if (h->position >= f.failReadAt) {
    h->ended = true;
    return IoStatus::Error;
  }
  const std::size_t limit = std::min(f.bytes.size(), f.failReadAt);
  // The inner min keeps the subtraction from wrapping when systemStartWriting has emptied the file
  // under an open reader, leaving position past limit.
  got = std::min({into.size(), chunkSize_, limit - std::min(limit, h->position)});
  std::memcpy(into.data(), f.bytes.data() + h->position, got);
  h->position += got;
  if (got == 0) h->ended = true;
  return IoStatus::Ok;
}

void FakePlatform::closeForReading(FileHandle file) {
  if (handle(file, false) != nullptr) handles_.erase(file);
}

checklib::platform::FoundFile FakePlatform::systemLookUp(std::string_view name,
                                                         checklib::platform::LookUp /*purpose*/) {
  auto it = files_.find(resolve(name));
  if (it == files_.end()) return {OpenStatus::Absent};
  File& f = it->second;
  if (f.lookUpFailure != OpenStatus::Ok) return {f.lookUpFailure};
  if (!f.exists) return {OpenStatus::Absent};
  return {OpenStatus::Ok, identityOf(f), f.bytes.empty()};
}

IoStatus FakePlatform::systemOpenForWriting(std::string_view name, checklib::platform::CreateRule rule,
                                            FileHandle& file, checklib::platform::OpenedForWriting& opened) {
  const bool link = aliases_.count(std::string(name)) != 0;
  if (link && rule == checklib::platform::CreateRule::RegularEntryOnly) {
    // The refused attempt counts under the link's own name; the target's count does not change.
    ++files_[std::string(name)].creates;
    return IoStatus::Error;
  }
  const std::string target = resolve(name);
  File& f = files_[target];
  ++f.creates;
  // As on every system, an empty name names no file.
  if (target.empty()) return IoStatus::Error;
  if (f.failCreates > 0) {
    // A count of 2 fails two creates and lets the third through; Always is not counted down.
    if (f.failCreates != Always) --f.failCreates;
    return IoStatus::Error;
  }
  // Created if absent, its bytes kept until systemStartWriting.
  f.exists = true;
  f.created = true;
  opened = {identityOf(f), true};
  file = nextHandle_++;
  handles_[file] = Handle{target, true, 0, false, false};
  return IoStatus::Ok;
}

IoStatus FakePlatform::systemStartWriting(FileHandle file,
                                          const checklib::platform::OpenedForWriting& /*opened*/) {
  Handle* h = handle(file, true);
  if (h == nullptr) return IoStatus::Error;
  files_[h->name].bytes.clear();
  return IoStatus::Ok;
}

IoStatus FakePlatform::writeBytes(FileHandle file, std::string_view bytes) {
  Handle* h = handle(file, true);
  if (h == nullptr) return IoStatus::Error;
  File& f = files_[h->name];
  if (f.failWrites > 0) {
    if (f.failWrites != Always) --f.failWrites;
    return IoStatus::Error;
  }
  f.bytes.append(bytes);
  return IoStatus::Ok;
}

IoStatus FakePlatform::closeWritten(FileHandle file) {
  Handle* h = handle(file, true);
  if (h == nullptr) return IoStatus::Error;
  File& f = files_[h->name];
  // Erased before the fault is tried, so a failed close still uses up the handle. f has to be
  // found first, because h dangles from here on.
  handles_.erase(file);
  if (f.failCloses > 0) {
    if (f.failCloses != Always) --f.failCloses;
    return IoStatus::Error;
  }
  return IoStatus::Ok;
}

IoStatus FakePlatform::keepStandardStreams(checklib::platform::StrayWrites strays) {
  if (keepStandardStreamsFails_) return IoStatus::Error;
  keptStandardStreams_ = strays == checklib::platform::StrayWrites::Nowhere ? "nowhere" : "to standard error";
  if (!standardOutput_.empty()) keptStandardStreams_ += " after output";
  return IoStatus::Ok;
}

IoStatus FakePlatform::writeStandardOutput(std::string_view bytes) {
  if (standardOutputFails_) return IoStatus::Error;
  standardOutput_.append(bytes);
  return IoStatus::Ok;
}

std::string_view FakePlatform::argument(int n) {
  if (n < 1 || n > argumentCount()) {
    protocolError("argument " + std::to_string(n) + " asked for");
    return {};
  }
  // The view points into arguments_, so it lasts only until setArguments replaces them.
  return arguments_[static_cast<std::size_t>(n - 1)];
}

namespace {

// The length in front lets a field hold any bytes: "a:b" becomes "3:a:b".
void putField(std::string& out, std::string_view field) {
  out += std::to_string(field.size());
  out += ':';
  out.append(field);
}

}  // namespace

std::string FakePlatform::serialise(int exitCode) const {
  std::string out;
  putField(out, std::to_string(exitCode));
  putField(out, console_);
  putField(out, protocolErrors_);
  putField(out, openForReading());
  // Each file with a create attempt gives four fields, in the order parse() reads them; files that
  // were only added or given faults are left out.
  for (const auto& [name, file] : files_) {
    if (file.creates == 0) continue;
    putField(out, name);
    putField(out, std::to_string(file.creates));
    putField(out, file.exists ? "1" : "0");
    putField(out, file.bytes);
  }
  return out;
}

void FakePlatform::exitProcess(int code) {
  if (exitHook_ != nullptr) exitHook_(code);
  std::_Exit(code);  // only without a hook, or if the hook broke its promise
}

}  // namespace fake
