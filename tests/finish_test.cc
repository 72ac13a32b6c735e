/*
 * Checks how a checking run ends: which verdict a result code becomes, how it is shown on the
 * console or written to a result file, and which exit code follows. The first tests call the steps
 * directly: verdictFor, exitCodeFor, writeEscaped and formatResultFile. The FinishTest cases then
 * run finish as a whole through finishRun, which fills the shared runSettings and opens the three
 * streams inside the child before calling it. A fake platform holds the files, injects faults and
 * records what happened, so faults and older files must be put into it before finishRun is called.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "checklib/checklib.h"
#include "checklib/protocols/classic_internal.h"
#include "checklib/verdict/finish_internal.h"
#include "checklib/verdict/run_settings_internal.h"
#include "tests/support/fake_platform.h"
#include "tests/support/run_to_exit.h"

namespace checklib {
namespace {

// The view points into the local ResultText, so the bytes are copied into a string before that
// buffer goes out of scope.
std::string escaped(const Text255& text) {
  ResultText file;
  writeEscaped(file, text);
  return std::string(file.view());
}

std::string resultFile(const Verdict& verdict, bool xml) {
  ResultText file;
  formatResultFile(file, verdict, xml);
  return std::string(file.view());
}

TEST(FinishVerdictTest, TitlesColoursAndReportedCodes) {
  struct Case {
    ResultCode code;
    ResultCode reported;
    std::string_view title;
    int color;
    std::string_view comment;
  };
  // The first four codes keep their number and the given comment. ExtraOutput is the exception: it
  // is reported as PresentationError, its comment replaces "given", and its colour is 11 where an
  // ordinary presentation error has 12, so the two can still be told apart on the console.
  const Case cases[] = {
      {ResultCode::Ok, ResultCode::Ok, "ok ", 10, "given"},
      {ResultCode::WrongAnswer, ResultCode::WrongAnswer, "wrong answer ", 12, "given"},
      {ResultCode::PresentationError, ResultCode::PresentationError, "wrong output format ", 12, "given"},
      {ResultCode::Fail, ResultCode::Fail, "FAIL ", 12, "given"},
      {ResultCode::ExtraOutput, ResultCode::PresentationError, "wrong output format ", 11,
       "Extra information in output file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.code));
    const Text255 given("given");
    const std::optional<Verdict> verdict = verdictFor(c.code, given);
    // An ASSERT leaves the whole test, so the optional is not dereferenced when empty, but the
    // rows after a failing one are not run either.
    ASSERT_TRUE(verdict.has_value());
    EXPECT_EQ(c.reported, verdict->code);
    EXPECT_EQ(c.title, verdict->title);
    // Compared as a number because the console transcripts further down show colours that way: 10
    // here is the <10> in front of "ok ".
    EXPECT_EQ(c.color, static_cast<int>(verdict->color));
    EXPECT_EQ(c.comment, verdict->comment.view());
  }
}

TEST(FinishVerdictTest, CodesOutside0To4HaveNoVerdict) {
  // -1 and 5 lie directly outside the two ends of the range. For such codes verdictFor returns an
  // empty optional and invents no verdict; finish turns that case into a Fail with its own
  // message, as the "code 7" rows below show.
  for (int code : {-1, 5, 7, 255}) {
    const Text255 comment("x");
    EXPECT_FALSE(verdictFor(static_cast<ResultCode>(code), comment).has_value()) << code;
  }
}

TEST(FinishExitCodeTest, FailIsAlways3AndAResultFileMakesTheRest0) {
  struct Case {
    ResultCode code;
    bool resultFile;
    int exitCode;
  };
  // Without a result file the exit code carries the verdict, 0 to 3. With one, the verdict is in
  // the file and the exit code tells only a Fail from the rest. ExtraOutput needs no row, since
  // verdictFor has already reported it as PresentationError.
  const Case cases[] = {
      {ResultCode::Ok, false, 0},
      {ResultCode::WrongAnswer, false, 1},
      {ResultCode::PresentationError, false, 2},
      {ResultCode::Fail, false, 3},
      {ResultCode::Ok, true, 0},
      {ResultCode::WrongAnswer, true, 0},
      {ResultCode::PresentationError, true, 0},
      {ResultCode::Fail, true, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.exitCode, exitCodeFor(c.code, c.resultFile))
        << static_cast<int>(c.code) << (c.resultFile ? " with" : " without") << " result file";
  }
}

TEST(FinishWriteEscapedTest, EscapesAmpersandLessThanControlAndHighBytes) {
  struct Case {
    std::string_view in, out;
  };
  // Bytes below 0x20 become "." and bytes from 0x80 up become "?", while 0x7F passes unchanged. An
  // ampersand is escaped even where it already begins an entity, so "&amp;" grows to "&amp;amp;".
  // The row starting with a zero byte gives its length of 4, because a view built from the bare
  // literal would stop at that byte and be empty. In "a]]]>b]>]]x>" only the first ">" directly
  // follows two brackets, so it alone changes.
  const Case cases[] = {
      {"a<b & c>d", "a&lt;b &amp; c>d"},
      {"\xE0", "?"},
      {"\x80\xFF", "??"},
      {"\t", "."},
      {std::string_view("\0\x1F\r\n", 4), "...."},
      {"\x7F", "\x7F"},
      {"\"", "\""},
      {">", ">"},
      {" ~", " ~"},
      {"&amp;", "&amp;amp;"},
      {"", ""},
      // "]]>" may not stand in XML text: its ">" alone is escaped.
      {"]]>", "]]&gt;"},
      {"a]]]>b]>]]x>", "a]]]&gt;b]>]]x>"},
      {"]] >", "]] >"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.out, escaped(c.in)) << c.in;
}

TEST(FinishResultFileFormatTest, XmlFormIsOneLineWithTheOutcomeWord) {
  struct Case {
    ResultCode code;
    std::string_view title;
    std::string_view comment;
    std::string_view file;
  };
  // The outcome word comes from the code, and the title does not appear in this form at all. An
  // empty comment still gives both the opening and the closing tag.
  const Case cases[] = {
      {ResultCode::Ok, "ok ", "Ok", "<result outcome = \"accepted\">Ok</result>\r\n"},
      {ResultCode::WrongAnswer, "wrong answer ", "a<b & c>d",
       "<result outcome = \"wrong-answer\">a&lt;b &amp; c>d</result>\r\n"},
      {ResultCode::PresentationError, "wrong output format ", "\tX\xE0",
       "<result outcome = \"presentation-error\">.X?</result>\r\n"},
      {ResultCode::Fail, "FAIL ", "", "<result outcome = \"fail\"></result>\r\n"},
  };
  for (const Case& c : cases) {
    // The same colour serves every row, even Ok, because neither form of the result file contains
    // it.
    EXPECT_EQ(c.file, resultFile(Verdict{c.code, c.title, platform::ConsoleColor::LightRed, c.comment}, true)) << c.file;
  }
}

TEST(FinishResultFileFormatTest, PlainFormIsThreeLinesWithTheCommentUnescaped) {
  struct Case {
    ResultCode code;
    std::string_view title;
    std::string_view comment;
    std::string_view file;
  };
  // The number in the first line is the result code itself. Titles carry their own trailing space,
  // hence "ok " before the line end, and an empty comment leaves the space after the equals sign.
  // The 0xE0 byte must come through unchanged here, where the XML form would give "?".
  const Case cases[] = {
      {ResultCode::Ok, "ok ", "Ok",
       ".Quivrel Result Number = 0\r\n.Result name (optional) = ok \r\n.Check Comments = Ok\r\n"},
      {ResultCode::WrongAnswer, "wrong answer ", "a<b & c>d\xE0",
       ".Quivrel Result Number = 1\r\n.Result name (optional) = wrong answer \r\n"
       ".Check Comments = a<b & c>d\xE0\r\n"},
      {ResultCode::PresentationError, "wrong output format ", "",
       ".Quivrel Result Number = 2\r\n.Result name (optional) = wrong output format \r\n"
       ".Check Comments = \r\n"},
      {ResultCode::Fail, "FAIL ", "Can not write to Result file",
       ".Quivrel Result Number = 3\r\n.Result name (optional) = FAIL \r\n"
       ".Check Comments = Can not write to Result file\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.file, resultFile(Verdict{c.code, c.title, platform::ConsoleColor::LightRed, c.comment}, false)) << c.file;
  }
}

// The exiting paths: the run is set up inside the child, then finish decides.
struct RunSetup {
  std::string resultFile;  // empty: none named
  bool xml = false;
  std::string output;      // the contestant's output, opened as outputFile
  // When false, the file still exists in the fake but outputFile stays unopened, so finish has no
  // stream to search for data left over.
  bool openOutput = true;
};

// The fake comes from the caller so that faults, the chunk size or an older result file can be set
// first. The three input files are added here, so a test describes only the contestant's output.
fake::Outcome finishRun(fake::FakePlatform& fake, const RunSetup& setup, ResultCode code,
                        const Text255& comment) {
  fake.addFile("out", setup.output);
  fake.addFile("in", "");
  fake.addFile("ans", "YES\r\n");
  const fake::Outcome outcome = fake::runToExit(fake, [&] {
    // startUp is not called in these runs, so the settings it would otherwise have to supply are
    // assigned by hand. The flag and the name are separate fields and must agree: an empty name
    // means that no result file is wanted.
    runSettings.resultFileNamed = !setup.resultFile.empty();
    runSettings.resultFileName = setup.resultFile;
    runSettings.xmlResult = setup.xml;
    inputFile.open("in", StreamRole::Input);
    if (setup.openOutput) outputFile.open("out", StreamRole::Output);
    answerFile.open("ans", StreamRole::Answer);
    finish(code, comment);
  });
  // Checked here so that every finish run is covered. EXPECT does not stop the helper, so the
  // caller still gets the outcome to compare.
  EXPECT_EQ("", outcome.protocolErrors);
  return outcome;
}

// What the second attempt writes after the first could not be completed. It replaces the original
// verdict and comment entirely, whatever they were.
constexpr std::string_view PlainFail =
    ".Quivrel Result Number = 3\r\n.Result name (optional) = FAIL \r\n"
    ".Check Comments = Can not write to Result file\r\n";
constexpr std::string_view XmlFail = "<result outcome = \"fail\">Can not write to Result file</result>\r\n";

TEST(FinishTest, ConsoleLineAndExitCodeWithoutResultFile) {
  struct Case {
    const char* name;
    std::string output;
    ResultCode code;
    std::string comment;
    int exitCode;
    std::string console;
  };
  // Numbers in angle brackets are colour changes, and <tone> is the sound of a Fail. A space is
  // added after the comment: the unknown-code message already ends in one and so shows two, while
  // a comment of 255 bytes has no room and shows none. Only Ok searches the output for data left.
  // For "  \r\nYES\r\n" the blanks and the line end are skipped, the Y is found, and the verdict
  // becomes extra output with colour 11 and exit code 2.
  const Case cases[] = {
      {"ok", "", ResultCode::Ok, "Ok", 0, "<10>ok <7><7>Ok <7>\n<7>"},
      {"ok with only blanks left", " \t\r\n \n\r\t", ResultCode::Ok, "Ok", 0, "<10>ok <7><7>Ok <7>\n<7>"},
      {"ok with data left", "  \r\nYES\r\n", ResultCode::Ok, "Ok", 2,
       "<11>wrong output format <7><7>Extra information in output file <7>\n<7>"},
      {"ok with data left behind a marker", std::string("YES\x1A"), ResultCode::Ok, "Ok", 2,
       "<11>wrong output format <7><7>Extra information in output file <7>\n<7>"},
      {"extra output asked for directly", "", ResultCode::ExtraOutput, "ignored", 2,
       "<11>wrong output format <7><7>Extra information in output file <7>\n<7>"},
      {"wrong answer, data left is not looked at", "NO", ResultCode::WrongAnswer,
       "Wrong response: NO <> YES", 1, "<12>wrong answer <7><7>Wrong response: NO <> YES <7>\n<7>"},
      {"presentation error", "", ResultCode::PresentationError, "Unknown response: MAYBE", 2,
       "<12>wrong output format <7><7>Unknown response: MAYBE <7>\n<7>"},
      {"fail ends without setting the colour back", "YES", ResultCode::Fail, "Bad jury", 3,
       "<tone><12>FAIL <7><7>Bad jury <7>\n"},
      {"code 7", "", static_cast<ResultCode>(7), "x", 3, "<tone><12>FAIL <7><7>What is the code ???  <7>\n"},
      {"code -1", "", static_cast<ResultCode>(-1), "x", 3,
       "<tone><12>FAIL <7><7>What is the code ???  <7>\n"},
      {"code 5", "", static_cast<ResultCode>(5), "x", 3, "<tone><12>FAIL <7><7>What is the code ???  <7>\n"},
      {"255-byte comment loses the added space", "", ResultCode::WrongAnswer, std::string(255, 'c'), 1,
       "<12>wrong answer <7><7>" + std::string(255, 'c') + "<7>\n<7>"},
      {"comment bytes shown as they are", "", ResultCode::WrongAnswer, "a<b\t\xE0", 1,
       "<12>wrong answer <7><7>a<b\t\xE0 <7>\n<7>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake::FakePlatform fake;
    const fake::Outcome outcome = finishRun(fake, RunSetup{"", false, c.output}, c.code, Text255(c.comment));
    EXPECT_EQ(c.exitCode, outcome.exitCode);
    EXPECT_EQ(c.console, outcome.console);
    // With no result file named, finish must not create any file.
    EXPECT_TRUE(outcome.written.empty());
  }
}

TEST(FinishTest, OkWithoutAnOpenOutputIsAccepted) {
  fake::FakePlatform fake;
  // The output holds "YES", which would turn Ok into extra output if the stream were open.
  // Unopened, it leaves the verdict as it is.
  const fake::Outcome outcome = finishRun(fake, RunSetup{"", false, "YES", false}, ResultCode::Ok, "Ok");
  EXPECT_EQ(0, outcome.exitCode);
  EXPECT_EQ("<10>ok <7><7>Ok <7>\n<7>", outcome.console);
}

TEST(FinishTest, ReadErrorWhileCheckingForDataLeftIsAFail) {
  for (std::size_t chunk : {std::size_t{1}, std::size_t{4096}}) {
    SCOPED_TRACE(chunk);
    fake::FakePlatform fake;
    // Offsets 0 to 2 hold a blank and a line end, so opening succeeds and the fault is met only
    // when the search goes on to offset 3. A search that stopped at the line end would wrongly
    // accept.
    fake.failReadAt("out", 3);
    fake.setChunkSize(chunk);
    const fake::Outcome outcome = finishRun(fake, RunSetup{"", false, " \r\n    "}, ResultCode::Ok, "Ok");
    EXPECT_EQ(3, outcome.exitCode);
    EXPECT_EQ("<tone><12>FAIL <7><7>Read errorout <7>\n", outcome.console);
  }
}

TEST(FinishTest, ResultFileReceivesTheVerdictAndTheConsoleOnlyALineEnd) {
  struct Case {
    const char* name;
    bool xml;
    std::string output;
    ResultCode code;
    std::string comment;
    int exitCode;
    std::string console;
    std::string file;
  };
  // The comment goes into the file without the space the console adds. The verdict changes neither
  // the console nor the exit code unless it is a Fail, which adds the tone and gives 3. For "ok
  // with data left" the exit code is thus 0 although the file reports result 2.
  const Case cases[] = {
      {"ok", false, " \r\n", ResultCode::Ok, "Ok", 0, "\n<7>",
       ".Quivrel Result Number = 0\r\n.Result name (optional) = ok \r\n.Check Comments = Ok\r\n"},
      {"ok with data left", false, "x", ResultCode::Ok, "Ok", 0, "\n<7>",
       ".Quivrel Result Number = 2\r\n.Result name (optional) = wrong output format \r\n"
       ".Check Comments = Extra information in output file\r\n"},
      {"ok with data left, xml", true, "x", ResultCode::Ok, "Ok", 0, "\n<7>",
       "<result outcome = \"presentation-error\">Extra information in output file</result>\r\n"},
      {"wrong answer", false, "", ResultCode::WrongAnswer, "Wrong response: NO <> YES", 0, "\n<7>",
       ".Quivrel Result Number = 1\r\n.Result name (optional) = wrong answer \r\n"
       ".Check Comments = Wrong response: NO <> YES\r\n"},
      {"wrong answer, xml escaped", true, "", ResultCode::WrongAnswer, "a<b & c>d", 0, "\n<7>",
       "<result outcome = \"wrong-answer\">a&lt;b &amp; c>d</result>\r\n"},
      {"presentation error", false, "", ResultCode::PresentationError, "Unknown response: ", 0, "\n<7>",
       ".Quivrel Result Number = 2\r\n.Result name (optional) = wrong output format \r\n"
       ".Check Comments = Unknown response: \r\n"},
      {"fail", false, "", ResultCode::Fail, "Bad jury", 3, "<tone>\n",
       ".Quivrel Result Number = 3\r\n.Result name (optional) = FAIL \r\n.Check Comments = Bad jury\r\n"},
      {"fail, xml, empty comment", true, "", ResultCode::Fail, "", 3, "<tone>\n",
       "<result outcome = \"fail\"></result>\r\n"},
      {"unknown code", false, "", static_cast<ResultCode>(7), "x", 3, "<tone>\n",
       ".Quivrel Result Number = 3\r\n.Result name (optional) = FAIL \r\n"
       ".Check Comments = What is the code ??? \r\n"},
      {"unknown code, xml", true, "", static_cast<ResultCode>(7), "x", 3, "<tone>\n",
       "<result outcome = \"fail\">What is the code ??? </result>\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake::FakePlatform fake;
    // The older content is there so that any tail left behind by a shorter verdict would show up
    // in the comparison.
    fake.addFile("res", "an older, longer result file that must be truncated\r\n");
    const fake::Outcome outcome = finishRun(fake, RunSetup{"res", c.xml, c.output}, c.code, Text255(c.comment));
    EXPECT_EQ(c.exitCode, outcome.exitCode);
    EXPECT_EQ(c.console, outcome.console);
    EXPECT_EQ(c.file, outcome.file("res"));
    // One create means that the first attempt succeeded and no second report was made.
    EXPECT_EQ(1, outcome.written.at("res").creates);
  }
}

TEST(FinishTest, UnwritableResultFileIsAFailTriedOnceMore) {
  enum class Fault { Create, Write, Close };
  struct Case {
    const char* name;
    Fault fault;
    int times;
    bool xml;
    std::string output;
    ResultCode code;
    std::string console;
    std::string file;  // "<none>" when never created
  };
  // Case holds std::string, and a string_view does not convert to it implicitly.
  const std::string plain(PlainFail), xml(XmlFail);
  const Case cases[] = {
      {"create fails always", Fault::Create, fake::Always, false, "", ResultCode::WrongAnswer, "<tone>\n",
       "<none>"},
      {"create fails always, fail verdict", Fault::Create, fake::Always, false, "", ResultCode::Fail,
       "<tone><tone>\n", "<none>"},
      {"create fails always, xml", Fault::Create, fake::Always, true, "", ResultCode::Ok, "<tone>\n",
       "<none>"},
      {"create fails once", Fault::Create, 1, false, "", ResultCode::Ok, "<tone>\n", plain},
      {"write fails once", Fault::Write, 1, false, "", ResultCode::WrongAnswer, "<tone>\n", plain},
      {"write fails once, xml", Fault::Write, 1, true, "", ResultCode::WrongAnswer, "<tone>\n", xml},
      {"write fails once, fail verdict", Fault::Write, 1, false, "", ResultCode::Fail, "<tone><tone>\n",
       plain},
      {"write fails always", Fault::Write, fake::Always, false, "", ResultCode::Ok, "<tone>\n", ""},
      {"close fails once", Fault::Close, 1, false, "", ResultCode::PresentationError, "<tone>\n", plain},
      {"close fails once, xml", Fault::Close, 1, true, "", ResultCode::PresentationError, "<tone>\n", xml},
      {"close fails always", Fault::Close, fake::Always, true, "", ResultCode::Ok, "<tone>\n", xml},
      {"extra output meets a failing write", Fault::Write, 1, false, "x", ResultCode::Ok, "<tone>\n", plain},
      {"extra output meets a failing create", Fault::Create, fake::Always, true, "x", ResultCode::Ok,
       "<tone>\n", "<none>"},
      // The Fail that answers an unknown code is the first attempt, and still
      // gets its one further try.
      {"unknown code, create fails once", Fault::Create, 1, false, "", static_cast<ResultCode>(7),
       "<tone><tone>\n", plain},
      {"unknown code, write fails once, xml", Fault::Write, 1, true, "", static_cast<ResultCode>(7),
       "<tone><tone>\n", xml},
      {"unknown code, create fails always", Fault::Create, fake::Always, false, "",
       static_cast<ResultCode>(7), "<tone><tone>\n", "<none>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake::FakePlatform fake;
    switch (c.fault) {
      case Fault::Create: fake.failCreate("res", c.times); break;
      case Fault::Write: fake.failWrite("res", c.times); break;
      case Fault::Close: fake.failClose("res", c.times); break;
    }
    const fake::Outcome outcome = finishRun(fake, RunSetup{"res", c.xml, c.output}, c.code, "comment");
    // The exit code is 3 even when the second attempt succeeds, because the file then holds a
    // failure report and not the verdict asked for.
    EXPECT_EQ(3, outcome.exitCode);
    EXPECT_EQ(c.console, outcome.console);
    EXPECT_EQ(c.file, outcome.file("res"));
    // Failed creates are counted too. Exactly two shows that there is one further try and that a
    // lasting fault cannot make finish loop.
    EXPECT_EQ(2, outcome.written.at("res").creates);
  }
}

TEST(FinishTest, StreamsAreClosedOnTheWayOut) {
  struct Case {
    const char* name;
    ResultCode code;
    std::string output;
    std::string resultFile;
  };
  // The rows take different ways through finish: with and without the search for leftover data,
  // with unread output, and with a result file. None of them may leave a stream open.
  const Case cases[] = {
      {"ok", ResultCode::Ok, "", ""},
      {"ok with data left", ResultCode::Ok, "x", ""},
      {"wrong answer", ResultCode::WrongAnswer, "x", ""},
      {"presentation error", ResultCode::PresentationError, "", ""},
      {"wrong answer, result file", ResultCode::WrongAnswer, "x", "res"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake::FakePlatform fake;
    const fake::Outcome outcome = finishRun(fake, RunSetup{c.resultFile, false, c.output}, c.code, "c");
    EXPECT_EQ("", outcome.openForReading);
  }
}

}  // namespace
}  // namespace checklib
