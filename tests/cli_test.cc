// The program `urldb` as its users see it: output, messages, exit status.
// Building and looking into databases have tests of their own.

#include <gtest/gtest.h>

#include <cstddef>
#include <sstream>
#include <string>

#include "tests/cli_fixture.h"
#include "tests/run_program.h"
#include "tests/tiny_database.h"
#include "tools/escape.h"

namespace urldb {
namespace {

class Cli : public CliFixture {};

// The lines that do not fit a terminal of 80 columns.
std::string longLines(const std::string& text) {
  std::istringstream lines(text);
  std::string found;
  for (std::string line; std::getline(lines, line);)
    if (line.size() > 80) found += line + "\n";
  return found;
}

TEST_F(Cli, HelpTeachesWithExamplesOnStdout) {
  const ProgramResult all = urldb({"--help"});
  EXPECT_EQ(0, all.status);
  EXPECT_EQ("", all.err);
  for (const char* name :
       {"build", "lookup", "key", "info", "check", "dump", "categories"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(contains(all.out, "\n  " + std::string(name) + " "));
    const ProgramResult help = urldb({name, "--help"});
    EXPECT_EQ(0, help.status);
    EXPECT_EQ("", help.err);
    EXPECT_EQ("", longLines(help.out));
    EXPECT_TRUE(contains(help.out, "Example"));
    EXPECT_TRUE(contains(help.out, "urldb " + std::string(name) + " "));
  }
}

TEST_F(Cli, HelpShowsArgumentsAsTheyAreWritten) {
  for (const char* name : {"lookup", "key"}) {
    const std::string help = urldb({name, "--help"}).out;
    EXPECT_TRUE(contains(help, " [OPTIONS] [URL...]\n")) << help;
    EXPECT_TRUE(contains(help, "\n  URL ...   ")) << help;
  }
  const std::string lookup = urldb({"lookup", "--help"}).out;
  EXPECT_TRUE(contains(lookup, "\n  --mode N   ")) << lookup;
  EXPECT_TRUE(contains(lookup, "a block instead of one line")) << lookup;
}

TEST_F(Cli, VersionIsOneLine) {
  const ProgramResult result = urldb({"--version"});
  EXPECT_EQ(0, result.status);
  EXPECT_EQ(0U, result.out.find("urldb "));
  EXPECT_EQ(result.out.size() - 1, result.out.find('\n'));
  EXPECT_EQ("", result.err);
}

TEST_F(Cli, WrongUsageEndsWithTwoAndAMessage) {
  const Arguments cases[] = {
      {},
      {"nonsense"},
      {"--nonsense"},
      {"lookup", "h.example"},
      {"lookup", "-d", database(), "--mode", "0", "h.example"},
      {"lookup", "-d", database(), "--mode", "5", "h.example"},
      {"lookup", "-d", database(), "--mode", "x", "h.example"},
      {"lookup", "-d", database(), "--mode", "0x3", "h.example"},
      {"lookup", "-d", database(), "--mode", " 3", "h.example"},
      {"lookup", "-d", database(), "--mode", "+3", "h.example"},
      {"lookup", "-d", database(), "--mode", "", "h.example"},
      {"lookup", "-d", database(), "-d", database(), "h.example"},
      {"lookup", "-d", database(), "--nonsense", "h.example"},
      {"lookup", "-d", database(), "h.example", "++"},
      {"key", "-d", database(), "h.example"},
      {"info"},
      {"info", "-d", database(), "extra"},
      {"info", "-d"},
  };
  for (const Arguments& arguments : cases) {
    std::string line;
    for (const std::string& argument : arguments) line += argument + " ";
    SCOPED_TRACE(line);
    const ProgramResult result = urldb(arguments);
    EXPECT_EQ(2, result.status);
    EXPECT_EQ("", result.out);
    EXPECT_EQ(0U, result.err.find("urldb: ")) << result.err;
    EXPECT_EQ(result.err.size() - 1, result.err.find('\n')) << result.err;
  }
}

TEST_F(Cli, FilesThatCannotBeUsedEndWithTwo) {
  folder_.write("foreign", "this is no database at all");
  folder_.write("cut", folder_.read("test.db").substr(0, 300));
  const struct {
    const char *file, *message;
  } cases[] = {
      {"missing", "No such file or directory"},
      {"foreign", "Invalid File"},
      {"cut", "Can't Read File"},
  };
  for (const auto& c : cases) {
    for (const char* name : {"lookup", "info", "dump", "categories"}) {
      SCOPED_TRACE(std::string(name) + " " + c.file);
      const ProgramResult result =
          urldb({name, "-d", folder_.path(c.file)}, "h.example\n");
      EXPECT_EQ(2, result.status);
      EXPECT_EQ("", result.out);
      EXPECT_EQ(0U, result.err.find("urldb: " + folder_.path(c.file) + ": "))
          << result.err;
      EXPECT_TRUE(contains(result.err, c.message)) << result.err;
    }
  }
}

TEST_F(Cli, WhatIsNoFileIsNotTakenForADamagedDatabase) {
  const std::string folder = folder_.path();
  const struct {
    std::string path, message;
  } cases[] = {
      {folder, folder + ": is a folder"},
      {"/dev/null", "/dev/null: is a device"},
      {"/dev/zero", "/dev/zero: is a device"},
      {"", "the name of a file is empty"},
  };
  for (const auto& c : cases) {
    for (const char* name : {"lookup", "info", "check", "dump", "categories"}) {
      SCOPED_TRACE(std::string(name) + " " + c.path);
      const ProgramResult result = urldb({name, "-d", c.path}, "h.example\n");
      EXPECT_EQ(2, result.status);
      EXPECT_EQ("", result.out);
      EXPECT_EQ("urldb: " + c.message + "\n", result.err);
    }
  }
}

TEST_F(Cli, ADatabaseMayComeThroughAPipe) {
  EXPECT_EQ(command("dump").out,
            runShell("cat '" + database() +
                     "' | '" URLDB_PROGRAM "' dump -d /dev/stdin")
                .out);
}

TEST_F(Cli, AnyFormatVersionIsPrintedAsItStands) {
  constexpr std::size_t kVersion = 14;  // where the file has it
  for (const int version : {-1, -2, 0, 7}) {
    SCOPED_TRACE(version);
    std::string bytes = folder_.read("test.db");
    bytes.replace(kVersion, 4, word(version));
    folder_.write("test.db", bytes);
    const ProgramResult result = command("info");
    EXPECT_EQ(0, result.status);
    EXPECT_EQ("", result.err);
    EXPECT_TRUE(contains(
        result.out, "format version:       " + std::to_string(version) + "\n"))
        << result.out;
    EXPECT_EQ(0, command("check").status);
  }
}

TEST_F(Cli, LookupPrintsUrlTabCategories) {
  const struct {
    const char *url, *categories;
  } cases[] = {
      {"http://example.com/", "news"},
      {"example.com", "news"},
      {"https://user:pw@a.b.Example.COM:8443/x/y.html?q#f", "news"},
      {"example.com:8080", "news"},
      {"notexample.com", "-"},
      {"http://www.example.com/dir", "news,sport/ball"},
      {"http://www.example.com/dir/x", "news,sport/ball"},
      {"http://www.example.com/dir?q", "news,sport/ball"},
      {"http://www.example.com/dirty", "news"},  // not an edge
      {"http://test.jp/\xA5\xC6", kTest},
      {"http://odd.org/50%", "50%25 a%2Cb%2Fc"},
      {"http://nothing.example/", "-"},
      {"http://example.com/a\x7F", "-"},  // no stored key has this byte
      {"check", "-"},                     // a URL, not a command
      {"[a,b]", "-"},                     // one URL, not a list
  };
  Arguments arguments;
  std::string expected;
  for (const auto& c : cases) {
    arguments.emplace_back(c.url);
    expected += escapeText(c.url) + "\t" + c.categories + "\n";
  }
  const ProgramResult result = command("lookup", arguments);
  EXPECT_EQ(0, result.status);
  EXPECT_EQ(expected, result.out);
  EXPECT_EQ("", result.err);
}

TEST_F(Cli, LookupModesChooseWhichKeyAnswers) {
  const struct {
    const char *mode, *url, *categories;
  } cases[] = {
      {"1", "www.example.com/dir", "news,sport/ball"},
      {"1", "www.example.com/dir/x", "-"},
      {"2", "www.example.com/dir/x", "news,sport/ball"},
      {"2", "www.example.com/dirty", "news"},
      {"3", "www.example.com/dir/x", "news,sport/ball"},
      {"3", "www.example.com/dirty", "news"},
      {"4", "www.example.com/dirty", "news,sport/ball"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    EXPECT_EQ(std::string(c.url) + "\t" + c.categories + "\n",
              command("lookup", {"--mode", c.mode, c.url}).out);
  }
}

TEST_F(Cli, OneLineOutForEveryLineIn) {
  std::string input = "example.com\r\n\n";
  input += "http://h.example:80x/\n";
  input += std::string("example.com/a\0b\n", 16);
  input += "example.com/tab\there\x01\n";
  input += "example.com/last";  // without a line end
  for (const Arguments& arguments : {Arguments{}, Arguments{"-"}}) {
    const ProgramResult result = command("lookup", arguments, input);
    EXPECT_EQ(1, result.status);
    EXPECT_EQ("", result.err);
    EXPECT_EQ(
        "example.com\tnews\n"
        "\t![ERROR(8)] Invalid Data: failed Host()\n"
        "http://h.example:80x/\t![ERROR(8)] Invalid Data: failed Port(80x)\n"
        "example.com/a%00b\t![ERROR(0)] Invalid Data: NUL byte\n"
        "example.com/tab%09here%01\tnews\n"
        "example.com/last\tnews\n",
        result.out);
  }
}

TEST_F(Cli, ArgumentsAndStandardInputMix) {
  const ProgramResult result = command(
      "lookup", {"example.com", "-", "--", "-x.example", "-", ""}, "h.org\n");
  EXPECT_EQ(1, result.status);
  EXPECT_EQ(
      "example.com\tnews\n"
      "h.org\t-\n"
      "-x.example\t-\n"
      "\t![ERROR(8)] Invalid Data: failed Host()\n",
      result.out);
}

TEST_F(Cli, LinesHaveNoLengthLimit) {
  const std::string url = "http://example.com/" + std::string(10U << 20, 'x');
  const ProgramResult result = command("lookup", {}, url + "\nh.org\n");
  EXPECT_EQ(0, result.status);
  EXPECT_TRUE(url + "\tnews\nh.org\t-\n" == result.out);
  // The same where it is refused: the message is cut, the URL is not.
  const std::string refused = "http://h:" + std::string(10U << 20, 'x');
  const ProgramResult wrong = command("lookup", {}, refused + "\nh.org\n");
  EXPECT_EQ(1, wrong.status);
  EXPECT_EQ(0U, wrong.out.find(refused + "\t![ERROR(8)] Invalid Data: failed"));
  EXPECT_TRUE(contains(wrong.out, "\nh.org\t-\n"));
}

TEST_F(Cli, AnInteractiveUserGetsEachAnswerAtOnce) {
  // The second question is asked only after the first answer has come.
  const std::string in = "'" + folder_.path("in") + "'";
  const std::string out = "'" + folder_.path("out") + "'";
  const std::string script =
      "mkfifo " + in + " " + out + "\n" + shellLookup() + " <" + in + " >" +
      out + " &\nexec 3>" + in + " 4<" + out +
      "\n"
      "echo example.com >&3; read answer <&4; echo \"got $answer\"\n"
      "echo h.org >&3; read answer <&4; echo \"got $answer\"\n";
  const ProgramResult result =
      runProgram({"timeout", "60", "sh", "-c", script});
  EXPECT_EQ("got example.com\tnews\ngot h.org\t-\n", result.out);
}

TEST_F(Cli, JsonIsOneObjectALine) {
  const ProgramResult result = command(
      "lookup", {"--json"},
      "example.com/\"\\\t\nh.org:x\xFF\ntest.jp/\xA5\xC6\nodd.org/50%\n");
  EXPECT_EQ(1, result.status);
  EXPECT_EQ(
      "{\"url\":\"example.com/\\\"\\\\%09\","
      "\"key\":\"moc.elpmaxe/\\\"\\\\%09\",\"categories\":[\"news\"]}\n"
      "{\"url\":\"h.org:x%FF\","
      "\"error\":\"[ERROR(8)] Invalid Data: failed Port(x%FF)\"}\n"
      "{\"url\":\"test.jp/%A5%C6\",\"key\":\"pj.tset/%A5%C6\","
      "\"categories\":[\"" +
          std::string(kTest) +
          "\"]}\n"
          "{\"url\":\"odd.org/50%\",\"key\":\"gro.ddo/50%25\","
          "\"categories\":[\"50%25 a%2Cb%2Fc\"]}\n",
      result.out);
}

TEST_F(Cli, ExplainShowsHowTheAnswerWasFound) {
  const ProgramResult result = command(
      "lookup", {"--explain",
                 "http://me:secret@www.Example.com:8080/dir/a.html?q=1#top"});
  EXPECT_EQ(0, result.status);
  EXPECT_EQ("", result.err);
  const std::size_t end = result.out.find('\n');
  EXPECT_EQ("http://me:secret@www.Example.com:8080/dir/a.html?q=1#top\tnews",
            result.out.substr(0, end));
  const std::string block = result.out.substr(end + 1);
  EXPECT_FALSE(contains(block, "secret"));
  for (const char* line :
       {"  scheme      http\n", "  user        given\n",
        "  host        www.Example.com\n", "  port        8080\n",
        "  path        dir\n", "  file        a.html\n",
        "  extension   .html\n", "  query       q=1\n", "  fragment    top\n",
        "  key         moc.elpmaxE.www:8080/dir/a.html?q=1#top\n",
        "  mode        3, the longest prefix that ends at an edge\n",
        "  stored key  MOC.ELPMAXE.\n", "  category    news (ID 1/1)\n",
        "  fresh       until "}) {
    EXPECT_TRUE(contains(block, line)) << line << block;
  }
  std::istringstream lines(block);
  for (std::string line; std::getline(lines, line);)
    EXPECT_EQ(0U, line.find("  ")) << line;
}

TEST_F(Cli, ExplainTellsNumericAndPrivateHostsAndMisses) {
  const struct {
    const char *url, *host;
  } cases[] = {
      {"http://192.168.1.1/", "  host        192.168.1.1 (numeric, private"},
      {"http://3232235521/", "  host        192.168.0.1 (numeric, private"},
      {"http://8.8.8.8/", "  host        8.8.8.8 (numeric address)\n"},
      {"http://localhost/", "  host        localhost\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    const std::string out = command("lookup", {"--explain", c.url}).out;
    EXPECT_TRUE(contains(out, c.host)) << out;
    EXPECT_TRUE(contains(out, "  stored key  -\n")) << out;
    EXPECT_TRUE(contains(out, "  port        -\n")) << out;
  }
}

TEST_F(Cli, ExplainInJsonAddsFields) {
  const std::string out =
      command("lookup", {"--json", "--explain", "example.com/a", "h.org", ""})
          .out;
  std::istringstream lines(out);
  std::string line;
  const std::string end = ",\"mode\":3,\"database\":{\"file\":\"" + database() +
                          "\",\"written\":\"";
  const auto endsWithDatabase = [&end](const std::string& text) {
    return contains(text, end) && contains(text, "\",\"fresh_until\":\"") &&
           text.ends_with("\",\"fresh\":true}}");
  };
  ASSERT_TRUE(std::getline(lines, line));
  EXPECT_TRUE(contains(line, ",\"stored_key\":\"MOC.ELPMAXE/\",")) << line;
  EXPECT_TRUE(endsWithDatabase(line)) << line;
  ASSERT_TRUE(std::getline(lines, line));
  EXPECT_TRUE(contains(line, "\"categories\":[],\"stored_key\":null,")) << line;
  EXPECT_TRUE(endsWithDatabase(line)) << line;
  ASSERT_TRUE(std::getline(lines, line));
  EXPECT_TRUE(contains(line, "\"error\":")) << line;
  EXPECT_TRUE(endsWithDatabase(line)) << line;
  EXPECT_FALSE(std::getline(lines, line));
}

TEST_F(Cli, KeyPrintsTheKeyAlone) {
  const ProgramResult result = urldb(
      {"key"}, "http://u:p@www.Example.com:8080/a/../b?q=%41 x\n\n\xA5\n");
  EXPECT_EQ(1, result.status);
  EXPECT_EQ(
      "moc.elpmaxE.www:8080/b?q=%2541%20x\n"
      "\t![ERROR(8)] Invalid Data: failed Host()\n"
      "\xA5/\n",
      result.out);
  EXPECT_EQ("", result.err);
}

TEST_F(Cli, KeyInHexIsExact) {
  const ProgramResult result = urldb({"key", "--hex", "ab.c", "h.o:x"});
  EXPECT_EQ(1, result.status);
  EXPECT_EQ("632e62612f\nh.o:x\t![ERROR(8)] Invalid Data: failed Port(x)\n",
            result.out);
}

TEST_F(Cli, OutputThatCannotBeWrittenIsNotLostInSilence) {
  for (const char* arguments :
       {"--help", "--version", "lookup --help", "key h.org", "dump", "info",
        "check", "categories", "lookup h.org"}) {
    SCOPED_TRACE(arguments);
    std::string line = std::string("'" URLDB_PROGRAM "' ") + arguments;
    if (!contains(line, "--") && !contains(line, "key"))
      line += " -d '" + database() + "'";
    const ProgramResult result = runShell(line + " >/dev/full");
    EXPECT_EQ(2, result.status);
    EXPECT_EQ("urldb: standard output: No space left on device\n", result.err);
  }
}

TEST_F(Cli, AReaderThatGoesAwayEndsTheRunQuietly) {
  const ProgramResult result = runShell("(yes example.com | " + shellLookup() +
                                        "; echo status $? >&2) | head -n 1");
  EXPECT_EQ("example.com\tnews\n", result.out);
  EXPECT_EQ("status 2\n", result.err);
}

TEST_F(Cli, StandardInputThatCannotBeReadIsTwo) {
  const ProgramResult result =
      runShell(shellLookup() + " <'" + folder_.path() + "'");
  EXPECT_EQ(2, result.status);
  EXPECT_EQ("", result.out);
  EXPECT_EQ("urldb: standard input: Can't Read File: Is a directory\n",
            result.err);
}

}  // namespace
}  // namespace urldb
