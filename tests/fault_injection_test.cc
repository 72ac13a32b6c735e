// Every I/O status point of a whole run, failing through the fake: the open
// and the end-of-data tests of each of the three streams, and the create, the
// write and the close of the result file, once and always, in both result
// forms, for each verdict. Each row gives the console (verdict and message),
// the result-file bytes and the exit code.
//
// A stream's read and its end-of-data test are one platform call here: the
// buffered reader finds the end by reading the next chunk, and taking a byte
// out of the buffer cannot fail. So a read fault is placed by its offset: 0
// fails the test made at open, an offset inside the data or at its end fails
// a later test, and chunks of one byte make every byte a read of its own.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "checker/yes_no.h"
#include "checklib/checklib.h"
#include "tests/support/fake_platform.h"
#include "tests/support/run_to_exit.h"

namespace {

using checklib::ResultCode;
using checklib::platform::OpenStatus;

enum class Point { None, Open, ReadAt, Create, Write, Close };

struct Fault {
  // A constructor rather than an aggregate: g++ 12 warns falsely about the
  // string of aggregate rows in the tables below.
  Fault(Point where = Point::None, std::string name = {}, std::size_t at = 0, int count = fake::Always,
        OpenStatus why = OpenStatus::Unusable)
      : point(where), file(std::move(name)), offset(at), times(count), cause(why) {}

  Point point;
  std::string file;
  std::size_t offset;  // ReadAt: the first byte that cannot be read
  int times;           // Create, Write, Close
  OpenStatus cause;    // Open
};

Fault openFault(std::string name, OpenStatus cause) { return {Point::Open, std::move(name), 0, 0, cause}; }

struct RunFiles {
  std::string output = "YES\r\n";
  std::string answer = "YES\r\n";
  std::vector<std::string> extra;  // arguments after the three files
  std::size_t chunk = 4096;
  bool finishOkDirectly = false;  // finish(Ok) right after start-up, data left or not
};

RunFiles files(std::string output = "YES\r\n", std::string answer = "YES\r\n", std::size_t chunk = 4096,
               std::vector<std::string> extra = {}) {
  return {std::move(output), std::move(answer), std::move(extra), chunk, false};
}

RunFiles finishingOkDirectly() {
  RunFiles r;
  r.finishOkDirectly = true;
  return r;
}

fake::Outcome run(const RunFiles& r, const Fault& fault) {
  fake::FakePlatform fake;
  fake.addFile("in.txt", "2\r\n");
  fake.addFile("out.txt", r.output);
  fake.addFile("ans.txt", r.answer);
  fake.setChunkSize(r.chunk);
  std::vector<std::string> arguments = {"in.txt", "out.txt", "ans.txt"};
  arguments.insert(arguments.end(), r.extra.begin(), r.extra.end());
  fake.setArguments(arguments);
  switch (fault.point) {
    case Point::None: break;
    case Point::Open: fake.failOpen(fault.file, fault.cause); break;
    case Point::ReadAt: fake.failReadAt(fault.file, fault.offset); break;
    case Point::Create: fake.failCreate(fault.file, fault.times); break;
    case Point::Write: fake.failWrite(fault.file, fault.times); break;
    case Point::Close: fake.failClose(fault.file, fault.times); break;
  }
  if (r.finishOkDirectly) {
    return fake::runToExit(fake, [] {
      checklib::startUp();
      checklib::finish(ResultCode::Ok, "Ok");
    });
  }
  return fake::runToExit(fake, [] {
    checklib::startUp();
    checker::checkYesNoAnswers();
  });
}

TEST(FaultInjectionTest, StreamOpenAndReadFaultsByRole) {
  struct Case {
    const char* name;
    RunFiles setup;
    Fault fault;
    std::string console;
    std::string file;  // res.txt, "<none>" when not written
    int exitCode;
  };
  const std::string accepted = "<10>ok <7><7>Ok <7>\n<7>";
  const Case cases[] = {
      // Opening, by cause: only an absent jury file reads as empty, and only
      // the system's own failure is not charged to the contestant.
      {"test input absent: read as empty", {}, openFault("in.txt", OpenStatus::Absent), accepted, "<none>", 0},
      {"test input unusable", {}, openFault("in.txt", OpenStatus::Unusable),
       "<tone><12>FAIL <7><7>Read errorin.txt (in.txt) <7>\n", "<none>", 3},
      {"test input, system fault", {}, openFault("in.txt", OpenStatus::SystemFault),
       "<tone><12>FAIL <7><7>Read errorin.txt (in.txt) <7>\n", "<none>", 3},
      {"contestant output absent", {}, openFault("out.txt", OpenStatus::Absent),
       "<12>wrong output format <7><7>File not found out.txt <7>\n<7>", "<none>", 2},
      {"contestant output unusable", {}, openFault("out.txt", OpenStatus::Unusable),
       "<12>wrong output format <7><7>File not found out.txt <7>\n<7>", "<none>", 2},
      {"contestant output, system fault", {}, openFault("out.txt", OpenStatus::SystemFault),
       "<tone><12>FAIL <7><7>Read errorout.txt <7>\n", "<none>", 3},
      {"jury answer absent: read as empty", {}, openFault("ans.txt", OpenStatus::Absent),
       "<12>wrong output format <7><7>Extra data in file <7>\n<7>", "<none>", 2},
      {"jury answer unusable", {}, openFault("ans.txt", OpenStatus::Unusable),
       "<tone><12>FAIL <7><7>Read errorans.txt (ans.txt) <7>\n", "<none>", 3},
      {"jury answer, system fault", {}, openFault("ans.txt", OpenStatus::SystemFault),
       "<tone><12>FAIL <7><7>Read errorans.txt (ans.txt) <7>\n", "<none>", 3},
      {"contestant output, system fault, plain result file", files("YES\r\n", "YES\r\n", 4096, {"res.txt"}),
       openFault("out.txt", OpenStatus::SystemFault), "<tone>\n",
       ".Quivrel Result Number = 3\r\n.Result name (optional) = FAIL \r\n.Check Comments = Read errorout.txt\r\n", 3},
      // The end-of-data test at open.
      {"test input, first test", {}, {Point::ReadAt, "in.txt", 0},
       "<tone><12>FAIL <7><7>Read errorin.txt (in.txt) <7>\n", "<none>", 3},
      {"contestant output, first test", {}, {Point::ReadAt, "out.txt", 0},
       "<tone><12>FAIL <7><7>Read errorout.txt <7>\n", "<none>", 3},
      {"empty contestant output, first test", files(""), {Point::ReadAt, "out.txt", 0},
       "<tone><12>FAIL <7><7>Read errorout.txt <7>\n", "<none>", 3},
      {"jury answer, first test", {}, {Point::ReadAt, "ans.txt", 0},
       "<tone><12>FAIL <7><7>Read errorans.txt (ans.txt) <7>\n", "<none>", 3},
      // Later tests: inside a line, at a line end, at the end of the data.
      {"test input is never read past its first byte", files("YES\r\n", "YES\r\n", 1), {Point::ReadAt, "in.txt", 1}, accepted,
       "<none>", 0},
      {"contestant output, inside a line, byte reads", files("YES\r\n", "YES\r\n", 1), {Point::ReadAt, "out.txt", 2},
       "<tone><12>FAIL <7><7>Read errorout.txt <7>\n", "<none>", 3},
      {"contestant output, at the line feed", {}, {Point::ReadAt, "out.txt", 4},
       "<tone><12>FAIL <7><7>Read errorout.txt <7>\n", "<none>", 3},
      {"contestant output, at its end", {}, {Point::ReadAt, "out.txt", 5},
       "<tone><12>FAIL <7><7>Read errorout.txt <7>\n", "<none>", 3},
      {"jury answer, second line, byte reads", files("YES\r\nNO\r\n", "YES\r\nNO\r\n", 1),
       {Point::ReadAt, "ans.txt", 5}, "<tone><12>FAIL <7><7>Read errorans.txt (ans.txt) <7>\n", "<none>", 3},
      {"jury answer, at its end", {}, {Point::ReadAt, "ans.txt", 5},
       "<tone><12>FAIL <7><7>Read errorans.txt (ans.txt) <7>\n", "<none>", 3},
      // A fault past a 0x1A byte is never met: nothing after it is read.
      {"contestant output, behind the end marker", files("YES\r\n\x1A  "), {Point::ReadAt, "out.txt", 6},
       accepted, "<none>", 0},
      // Into the result file instead of the console.
      {"contestant output, plain result file", files("YES\r\n", "YES\r\n", 4096, {"res.txt"}), {Point::ReadAt, "out.txt", 4}, "<tone>\n",
       ".Quivrel Result Number = 3\r\n.Result name (optional) = FAIL \r\n"
       ".Check Comments = Read errorout.txt\r\n",
       3},
      {"jury answer, XML result file", files("YES\r\n", "YES\r\n", 4096, {"res.txt", "-kvaro"}), {Point::ReadAt, "ans.txt", 0},
       "<tone>\n", "<result outcome = \"fail\">Read errorans.txt (ans.txt)</result>\r\n", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fake::Outcome outcome = run(c.setup, c.fault);
    EXPECT_EQ(c.console, outcome.console);
    EXPECT_EQ(c.file, outcome.file("res.txt"));
    EXPECT_EQ(c.exitCode, outcome.exitCode);
    EXPECT_EQ("", outcome.protocolErrors);
  }
}

TEST(FaultInjectionTest, ResultFileFaultsForEveryVerdictAndForm) {
  struct Verdict {
    const char* name;
    RunFiles setup;
    bool fail;          // a Fail sounds its own tone before the one for the file
    std::string plain;  // the result file when nothing fails
    std::string xml;
  };
  const Verdict verdicts[] = {
      {"accepted", {}, false,
       ".Quivrel Result Number = 0\r\n.Result name (optional) = ok \r\n.Check Comments = Ok\r\n",
       "<result outcome = \"accepted\">Ok</result>\r\n"},
      {"wrong answer", files("NO\r\n"), false,
       ".Quivrel Result Number = 1\r\n.Result name (optional) = wrong answer \r\n"
       ".Check Comments = Wrong response: NO <> YES\r\n",
       "<result outcome = \"wrong-answer\">Wrong response: NO &lt;> YES</result>\r\n"},
      {"presentation error", files("MAYBE\r\n"), false,
       ".Quivrel Result Number = 2\r\n.Result name (optional) = wrong output format \r\n"
       ".Check Comments = Unknown response: MAYBE\r\n",
       "<result outcome = \"presentation-error\">Unknown response: MAYBE</result>\r\n"},
      {"extra output", finishingOkDirectly(), false,
       ".Quivrel Result Number = 2\r\n.Result name (optional) = wrong output format \r\n"
       ".Check Comments = Extra information in output file\r\n",
       "<result outcome = \"presentation-error\">Extra information in output file</result>\r\n"},
      {"fail", files("YES\r\n", std::string(256, 'Y')), true,
       ".Quivrel Result Number = 3\r\n.Result name (optional) = FAIL \r\n"
       ".Check Comments = Line too long (ans.txt)\r\n",
       "<result outcome = \"fail\">Line too long (ans.txt)</result>\r\n"},
  };
  const std::string plainFail =
      ".Quivrel Result Number = 3\r\n.Result name (optional) = FAIL \r\n"
      ".Check Comments = Can not write to Result file\r\n";
  const std::string xmlFail = "<result outcome = \"fail\">Can not write to Result file</result>\r\n";

  enum class Left { Verdict, FailReport, Nothing, Empty };
  struct FileFault {
    const char* name;
    Point point;
    int times;
    Left left;
  };
  const FileFault faults[] = {
      {"nothing fails", Point::None, 0, Left::Verdict},
      {"create fails once", Point::Create, 1, Left::FailReport},
      {"create fails always", Point::Create, fake::Always, Left::Nothing},
      {"write fails once", Point::Write, 1, Left::FailReport},
      {"write fails always", Point::Write, fake::Always, Left::Empty},
      {"close fails once", Point::Close, 1, Left::FailReport},
      // The second attempt's bytes stay; its failing close is not tried again.
      {"close fails always", Point::Close, fake::Always, Left::FailReport},
  };

  for (const Verdict& v : verdicts) {
    for (const bool xml : {false, true}) {
      for (const FileFault& f : faults) {
        SCOPED_TRACE(std::string(v.name) + ", " + (xml ? "XML" : "plain") + ", " + f.name);
        RunFiles r = v.setup;
        r.extra = xml ? std::vector<std::string>{"res.txt", "-kvaro"} : std::vector<std::string>{"res.txt"};
        const fake::Outcome outcome = run(r, {f.point, "res.txt", 0, f.times});
        std::string file;
        switch (f.left) {
          case Left::Verdict: file = xml ? v.xml : v.plain; break;
          case Left::FailReport: file = xml ? xmlFail : plainFail; break;
          case Left::Nothing: file = "<none>"; break;
          case Left::Empty: file = ""; break;
        }
        const bool faulted = f.point != Point::None;
        std::string console;
        if (v.fail) console += "<tone>";
        if (faulted) console += "<tone>";
        console += faulted || v.fail ? "\n" : "\n<7>";
        EXPECT_EQ(file, outcome.file("res.txt"));
        EXPECT_EQ(console, outcome.console);
        EXPECT_EQ(faulted || v.fail ? 3 : 0, outcome.exitCode);
        EXPECT_EQ(faulted ? 2 : 1, outcome.written.at("res.txt").creates);
        EXPECT_EQ("", outcome.protocolErrors);
      }
    }
  }
}

}  // namespace
