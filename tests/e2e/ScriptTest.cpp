// The script format: what each line means, what a malformed line reports, and that a recorded
// session reads back as the commands that were recorded.
#include <gtest/gtest.h>

#include <cmath>

#include "BuiltInTour.h"
#include "Script.h"
#include "SessionRecorder.h"

using velmora::CommandKind;
using velmora::Script;

namespace {

// Renders the parsed commands in script order through formatCommand, so a test can compare a whole
// script as one list of strings. The text leaves out the source and line, and finger 1 too ("up 9
// 10 1" comes back as "up 9 10"), so tests check those fields on the commands themselves.
std::vector<std::string> formatted(const Script& s) {
  std::vector<std::string> out;
  for (const auto& c : s.commands()) out.push_back(velmora::formatCommand(c));
  return out;
}

}  // namespace

TEST(Script, ReadsEveryCommandAndSkipsCommentsAndBlankLines) {
  Script s;
  // The text mixes the accepted oddities: a byte-order mark, a blank line, a trailing comment, a
  // leading tab, a CRLF ending and a last line without a newline.
  auto error = s.append(
      "\xEF\xBB\xBF# a journey, saved with a byte-order mark\n"
      "\n"
      "wait 1.5\n"
      "tap 384 512   # the middle\n"
      "\tdown 10.25 -20\r\n"
      "move 11 21\n"
      "up 12 22\n"
      "down 5 6 2\n"
      "move 7 8 10\n"
      "up 9 10 1\n"
      "drag 100 200 300 400 0.5\n"
      "shot title-1.a\n"
      "background\n"
      "foreground",
      "j.txt");
  ASSERT_FALSE(error) << error->describe();
  EXPECT_EQ(formatted(s),
            (std::vector<std::string>{"wait 1.5", "tap 384 512", "down 10.25 -20", "move 11 21", "up 12 22",
                                      "down 5 6 2", "move 7 8 10", "up 9 10", "drag 100 200 300 400 0.5",
                                      "shot title-1.a", "background", "foreground"}));
  // One finger is the default; a second finger carries its number.
  EXPECT_EQ(s.commands()[2].finger, 1);
  EXPECT_EQ(s.commands()[5].finger, 2);
  EXPECT_EQ(s.commands()[6].finger, 10);
  // Here finger 1 was written out, and it gives the same command as leaving it off.
  EXPECT_EQ(s.commands()[7].finger, 1);
  const auto& drag = s.commands()[8];
  EXPECT_EQ(drag.kind, CommandKind::Drag);
  EXPECT_EQ(drag.x2, 300.f);
  EXPECT_EQ(drag.seconds, 0.5f);
  EXPECT_EQ(drag.line, 11);
  EXPECT_EQ(drag.file(), "j.txt");
  // One copy of the path serves every command of the file, however long the script.
  EXPECT_EQ(drag.source.get(), s.commands()[0].source.get());
}

TEST(Script, MalformedLineNamesFileLineAndProblem) {
  struct Case {
    const char* text;
    int line;
    const char* says;
  };
  const Case cases[] = {
      {"wait 1\njump 3 4\n", 2, "unknown command \"jump\""},
      {"Tap 1 2", 1, "unknown command \"Tap\""},
      {"tap\x1b[2J 1 2", 1, "unknown command \"tap?[2J\""},
      {"tap 1", 1, "expected \"tap X Y\" (2 numbers), got 1"},
      {"tap 1 2 3", 1, "got 3"},
      {"down 1 2 3 4", 1, "expected \"down X Y [FINGER]\" (2 numbers and maybe a finger), got 4"},
      {"move 1 2 0", 1, "the finger \"0\" is not a whole number from 1 to 10"},
      {"up 1 2 11", 1, "the finger \"11\" is not"},
      {"up 1 2 1.5", 1, "the finger \"1.5\" is not"},
      {"up 1 2 02", 1, "the finger \"02\" is not"},
      {"down 1 2 -1", 1, "the finger \"-1\" is not"},
      {"drag 1 2 3 4", 1, "expected \"drag X1 Y1 X2 Y2 S\""},
      {"wait", 1, "expected \"wait S\" (1 number), got 0"},
      {"background now", 1, "got 1"},
      {"tap 1 two", 1, "\"two\" is not a number"},
      {"tap 1 2x", 1, "\"2x\" is not a number"},
      {"wait nan", 1, "\"nan\" is not a number"},
      {"wait inf", 1, "\"inf\" is not a number"},
      {"\n\nwait -1", 3, "negative"},
      {"wait 1e9", 1, "longer than 3600 seconds"},
      {"drag 0 0 1 1 -0.5", 1, "negative"},
      {"tap 1e7 0", 1, "far off the screen"},
      {"shot", 1, "expected \"shot NAME\""},
      {"shot a b", 1, "expected \"shot NAME\""},
      {"shot ../../etc/x", 1, "may hold only letters"},
      {"shot a/b", 1, "may hold only letters"},
      {"shot .hidden", 1, "not start with '.'"},
      {"shot a\nshot a", 2, "shot \"a\" is already taken at bad.txt:1"},
  };
  for (const auto& c : cases) {
    // A new Script for each row keeps the emptiness check below about this text alone.
    Script s;
    auto error = s.append(c.text, "bad.txt");
    // The checks below dereference the error, so a text that parses must end the test here.
    ASSERT_TRUE(error) << c.text;
    EXPECT_EQ(error->line, c.line) << c.text;
    EXPECT_NE(error->describe().find("bad.txt:" + std::to_string(c.line) + ": "), std::string::npos)
        << c.text;
    EXPECT_NE(error->message.find(c.says), std::string::npos) << c.text << " -> " << error->message;
    // This matters most for the last row, whose first "shot a" is valid and still must not be
    // kept.
    EXPECT_TRUE(s.commands().empty()) << "nothing of a bad file may play: " << c.text;
  }
}

TEST(Script, FilesAddUpAndShotNamesStayUniqueAcrossThem) {
  Script s;
  ASSERT_FALSE(s.append("shot one\nwait 1\n", "a.txt"));
  auto error = s.append("tap 1 1\nshot one\n", "b.txt");
  ASSERT_TRUE(error);
  EXPECT_EQ(error->describe(), "b.txt:2: shot \"one\" is already taken at a.txt:1");
  EXPECT_EQ(s.commands().size(), 2u) << "the first file stays, the bad one adds nothing";
}

TEST(Script, BuiltInTourParses) {
  ASSERT_FALSE(velmora::builtInTour().empty());
  Script s;
  // All parts go into one Script, so a shot name used in two parts fails here as well.
  for (const auto& part : velmora::builtInTour()) {
    auto error = s.append(part.text, std::string(part.name));
    ASSERT_FALSE(error) << error->describe();
  }
  EXPECT_FALSE(s.commands().empty());
}

TEST(SessionRecorder, WaitsLandOnWholeStepsAndReadBack) {
  const double dt = 1.0 / 60.0;
  velmora::SessionRecorder rec(dt);
  rec.record(CommandKind::Down, 100.5f, 200.f, 0.0);
  rec.record(CommandKind::Move, 110.f, 210.f, 0.0);  // same frame: no wait between
  // Uneven real frame times; each wait is counted from the step grid, not from the last wait.
  double t = 0.0;
  // The frames add up to 0.080 s, which is 4.8 steps of 1/60 s. The recorder puts the Up on step
  // 5, hence "wait 0.083".
  for (double frame : {0.021, 0.013, 0.017, 0.029}) t += frame;
  rec.record(CommandKind::Up, 120.f, 220.f, t);
  // 0.58 s is 34.8 steps and lands on step 35. Less the 5 already spent, that leaves 30 steps,
  // exactly 0.5 s.
  rec.record(CommandKind::Background, 0, 0, t + 0.5);
  rec.record(CommandKind::Foreground, 0, 0, t + 0.5);
  rec.finish(t + 1.0);  // the time until the player left, so the last touches get their step
  // The script format refuses a wait above 3600 seconds, so this gap of 7210 s has to come out as
  // 3600, 3600 and 10.
  rec.record(CommandKind::Down, 1, 2, t + 1.0 + 2 * 3600 + 10);  // back after two hours and more

  Script back;
  auto error = back.append(rec.script(), "rec.txt");
  ASSERT_FALSE(error) << error->describe();
  EXPECT_EQ(formatted(back),
            (std::vector<std::string>{"down 100.5 200", "move 110 210", "wait 0.083", "up 120 220",
                                      "wait 0.5", "background", "foreground", "wait 0.5", "wait 3600",
                                      "wait 3600", "wait 10", "down 1 2"}));
  // Replayed on the fixed clock, the waits add up to the steps the session had: 5 then 30.
  EXPECT_EQ(std::llround(back.commands()[2].seconds / dt), 5);
  EXPECT_EQ(std::llround(back.commands()[4].seconds / dt), 30);
}
