// The rule that keeps the files a run reads, run by the shared platform code
// over the identities the fake reports: past the table of files read, and
// while a file to protect cannot be identified.
#include "platform/write_guard.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/fake_platform.h"

namespace checklib::platform {
namespace {

constexpr std::size_t TableSize = WriteGuard::ReadTableSize;

// Creates `name`, writes `bytes` and closes it, as a report is written.
IoStatus writeFile(Platform& system, const std::string& name, std::string_view bytes) {
  FileHandle file = 0;
  if (system.createForWriting(name, CreateRule::FollowLinks, file) != IoStatus::Ok) return IoStatus::Error;
  const bool written = system.writeBytes(file, bytes) == IoStatus::Ok;
  return system.closeWritten(file) == IoStatus::Ok && written ? IoStatus::Ok : IoStatus::Error;
}

std::string numbered(const char* stem, std::size_t n) { return stem + std::to_string(n); }

TEST(WriteGuardTest, PastTheTableOfFilesReadEveryFileCountsAsRead) {
  // Each open and each protection takes a row of the table, whichever file
  // it names; once more rows are wanted than it holds, no file may be
  // truncated, not even one the run has never read.
  struct Case {
    const char* name;
    std::size_t opened;
    std::size_t protectedFiles;
    std::optional<std::string> resultBefore;  // none: no such file
    bool resultIsLastOpened;                  // else "res"
    IoStatus status;
    std::string resultAfter;
  };
  const Case cases[] = {
      {"a full table of files opened", TableSize, 0, "old report\r\n", false, IoStatus::Ok, "new\r\n"},
      {"the last file it holds", TableSize, 0, std::nullopt, true, IoStatus::Error, "1\r\n"},
      {"one file opened past it", TableSize + 1, 0, "old report\r\n", false, IoStatus::Error,
       "old report\r\n"},
      {"protected files fill it too", TableSize - 1, 1, "old report\r\n", false, IoStatus::Ok, "new\r\n"},
      {"one file protected past it", TableSize, 1, "old report\r\n", false, IoStatus::Error,
       "old report\r\n"},
      // The create opens before the guard sees the file: a new one is left
      // there, empty.
      {"a new file past it", TableSize + 1, 0, std::nullopt, false, IoStatus::Error, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake::FakePlatform fake;
    if (c.resultBefore) fake.addFile("res", *c.resultBefore);
    for (std::size_t n = 0; n < c.opened; ++n) {
      fake.addFile(numbered("in", n), "1\r\n");
      FileHandle file = 0;
      ASSERT_EQ(OpenStatus::Ok, fake.openForReading(numbered("in", n), file));
    }
    for (std::size_t n = 0; n < c.protectedFiles; ++n) {
      fake.addFile(numbered("kept", n), "2\r\n");
      fake.protectFromWriting(numbered("kept", n));
    }
    const std::string result = c.resultIsLastOpened ? numbered("in", c.opened - 1) : "res";
    EXPECT_EQ(c.status, writeFile(fake, result, "new\r\n"));
    EXPECT_EQ(c.resultAfter, fake.contents(result));
    for (std::size_t n = 0; n < c.opened; ++n) EXPECT_EQ("1\r\n", fake.contents(numbered("in", n)));
    for (std::size_t n = 0; n < c.protectedFiles; ++n) EXPECT_EQ("2\r\n", fake.contents(numbered("kept", n)));
  }
}

TEST(WriteGuardTest, WhileAFileToProtectIsUnidentifiedOnlyFilesThatLoseNothingAreOpened) {
  // The file to protect may be the one to write: an existing file that
  // holds bytes is not even opened, unless this run created it. A file that
  // is absent needs no keeping and changes nothing.
  struct Case {
    const char* name;
    OpenStatus protectedLookUp;  // how the look-up of the file to protect ends
    const char* resultBefore;    // null: no such file
    OpenStatus resultLookUp;     // how the result file's own look-up ends
    std::size_t createdFirst;    // other files the run creates before it
    bool firstAttempt;           // the run created the result file before
    IoStatus status;
    const char* resultAfter;
    int opens;  // of the result file, a first attempt included
  };
  constexpr OpenStatus Found = OpenStatus::Ok;
  constexpr std::size_t Created = WriteGuard::CreatedTableSize;
  const Case cases[] = {
      {"a file that holds bytes", OpenStatus::Unusable, "old\r\n", Found, 0, false, IoStatus::Error,
       "old\r\n", 0},
      {"the same, the system failing", OpenStatus::SystemFault, "old\r\n", Found, 0, false, IoStatus::Error,
       "old\r\n", 0},
      {"a new file", OpenStatus::Unusable, nullptr, Found, 0, false, IoStatus::Ok, "new\r\n", 1},
      {"an empty file", OpenStatus::Unusable, "", Found, 0, false, IoStatus::Ok, "new\r\n", 1},
      {"a result file that cannot be identified either", OpenStatus::Unusable, nullptr, OpenStatus::Unusable,
       0, false, IoStatus::Error, "", 0},
      {"a second attempt at the run's own file", OpenStatus::Unusable, nullptr, Found, 0, true, IoStatus::Ok,
       "new\r\n", 2},
      {"its own file, created past the table of created files", OpenStatus::Unusable, nullptr, Found, Created,
       true, IoStatus::Error, "first\r\n", 1},
      {"its own file, the last the table holds", OpenStatus::Unusable, nullptr, Found, Created - 1, true,
       IoStatus::Ok, "new\r\n", 2},
      {"an absent file to protect", OpenStatus::Absent, "old\r\n", Found, 0, false, IoStatus::Ok, "new\r\n",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake::FakePlatform fake;
    if (c.protectedLookUp != OpenStatus::Absent) {
      fake.addFile("ans", "YES\r\n");
      fake.failLookUp("ans", c.protectedLookUp);
    }
    if (c.resultBefore != nullptr) fake.addFile("res", c.resultBefore);
    if (c.resultLookUp != Found) fake.failLookUp("res", c.resultLookUp);
    fake.protectFromWriting("ans");
    for (std::size_t n = 0; n < c.createdFirst; ++n) {
      ASSERT_EQ(IoStatus::Ok, writeFile(fake, numbered("other", n), "other\r\n"));
    }
    if (c.firstAttempt) {
      ASSERT_EQ(IoStatus::Ok, writeFile(fake, "res", "first\r\n"));
    }
    EXPECT_EQ(c.status, writeFile(fake, "res", "new\r\n"));
    EXPECT_EQ(c.resultAfter, fake.contents("res"));
    EXPECT_EQ(c.opens, fake.createCount("res"));
    if (c.protectedLookUp != OpenStatus::Absent) {
      EXPECT_EQ("YES\r\n", fake.contents("ans"));
    }
  }
}

TEST(WriteGuardTest, AFileReadIsKeptByEveryNameThatLeadsToIt) {
  // The guard compares identities, so a link is the file it leads to; a
  // create through it opens the file, sees it, and closes it untouched.
  struct Case {
    const char* name;
    bool standardInput;  // read as the standard input, else by its name
    bool protectOnly;    // protected, not opened
  };
  const Case cases[] = {
      {"opened by name", false, false},
      {"protected by name", false, true},
      {"read as the standard input", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake::FakePlatform fake;
    const std::string target = c.standardInput ? std::string(fake::FakePlatform::StandardInputName) : "ans";
    fake.addFile(target, "YES\r\n");
    fake.linkFile("res", target);
    FileHandle file = 0;
    if (c.standardInput) {
      ASSERT_EQ(OpenStatus::Ok, fake.openStandardInput(file));
    } else if (c.protectOnly) {
      fake.protectFromWriting(target);
    } else {
      ASSERT_EQ(OpenStatus::Ok, fake.openForReading(target, file));
    }
    EXPECT_EQ(IoStatus::Error, writeFile(fake, "res", "new\r\n"));
    EXPECT_EQ(IoStatus::Error, writeFile(fake, target, "new\r\n"));
    EXPECT_EQ("YES\r\n", fake.contents(target));
    EXPECT_EQ("", fake.protocolErrors());
  }
}

}  // namespace
}  // namespace checklib::platform
