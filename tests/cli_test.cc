// The program `urldb` as its users see it: output, messages, exit status.
// Building has tests of its own.

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/run_program.h"
#include "tests/temporary_folder.h"
#include "tools/escape.h"
#include "urldb/category_names.h"
#include "urldb/database_freshness.h"
#include "urldb/urldb.h"

namespace urldb {
namespace {

using Arguments = std::vector<std::string>;

constexpr const char* kTest = "\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88";  // UTF-8

int pairOf(int level1, int level2) { return level1 << 16 | level2; }

// A small database in a folder of its own.
class Cli : public testing::Test {
 protected:
  void SetUp() override {
    const int news = names_.addCateogry("news");
    const int sport = names_.addCateogry("sport");
    const int ball = names_.addCateogry("ball");
    const int test = names_.addCateogry("\xA5\xC6\xA5\xB9\xA5\xC8");
    const int odd = names_.addCateogry("50% a,b/c");
    db_.openFile(database().c_str(), &names_, 100, false);
    add("moc.elpmaxe/", {pairOf(news, news)});
    add("moc.elpmaxe.", {pairOf(news, news)});
    add("moc.elpmaxe:", {pairOf(news, news)});
    add("pj.tset/\xA5\xC6", {pairOf(test, test)});
    add("gro.ddo/50%", {pairOf(odd, odd)});
    // The last list of the file; its first place becomes a free position.
    add("moc.elpmaxe.www/dir", {pairOf(news, news), pairOf(sport, ball)});
    db_.writeFile(nullptr);
  }

  void add(const char* key, const std::vector<int>& values) {
    for (const int value : values) {
      db_.add(key, value);
      names_.setHierarchical(value);
    }
  }

  std::string database() const { return folder_.path("test.db"); }

  static ProgramResult urldb(Arguments arguments, std::string_view input = {}) {
    arguments.insert(arguments.begin(), URLDB_PROGRAM);
    return runProgram(arguments, input);
  }

  // `urldb COMMAND -d DATABASE ARGUMENT...`
  ProgramResult command(const char* name, const Arguments& arguments = {},
                        std::string_view input = {}) const {
    Arguments all = {name, "-d", database()};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return urldb(all, input);
  }

  // The program and the database as words of a shell line.
  std::string shellLookup() const {
    return std::string("'" URLDB_PROGRAM "' lookup -d '") + database() + "'";
  }

  // Changes the last byte but `fromEnd` of the database.
  void damage(std::size_t fromEnd, char value) const {
    std::string bytes = folder_.read("test.db");
    bytes.at(bytes.size() - 1 - fromEnd) = value;
    folder_.write("test.db", bytes);
  }

  // Its last byte stands before one free position of 4 bytes.
  static constexpr std::size_t kLastValue = 4;

  // Makes the last value of the last list a free position.
  void clearLastValue() const {
    for (std::size_t i = 0; i < 4; ++i) damage(kLastValue + i, '\xFF');
  }

  static bool contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
  }

  TemporaryFolder folder_;
  CategoryNames names_;
  URLDB db_;
};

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
    EXPECT_TRUE(contains(help.out, "Example"));
    EXPECT_TRUE(contains(help.out, "urldb " + std::string(name) + " "));
  }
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
      {"", "Can't Read File"},  // the folder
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

TEST_F(Cli, InfoShowsHeaderCountersAndFreshness) {
  const ProgramResult result = command("info");
  EXPECT_EQ(0, result.status);
  EXPECT_EQ("", result.err);
  for (const char* line :
       {"format version:       2\n", "keys:                 6\n",
        "category values:      7\n", "longest list:         2\n",
        "category names:       5\n", "level-1 categories:   4\n",
        "category pairs:       4\n", "repository entries:   9\n",
        "free positions:       1\n", "fresh:                until "}) {
    EXPECT_TRUE(contains(result.out, line)) << line << result.out;
  }
}

TEST_F(Cli, InfoTellsHowLongADatabaseIsExpired) {
  setFreshDays(db_, -3);
  db_.writeFile(nullptr);
  const ProgramResult result = command("info");
  EXPECT_EQ(0, result.status);
  EXPECT_TRUE(contains(result.out, "fresh:                expired since "));
  EXPECT_TRUE(contains(result.out, " (3 days)\n")) << result.out;
}

TEST_F(Cli, CheckSaysSound) {
  const ProgramResult result = command("check");
  EXPECT_EQ(0, result.status);
  EXPECT_EQ(0U, result.out.find("sound: 6 keys, 7 category values, "))
      << result.out;
  EXPECT_EQ("", result.err);
}

TEST_F(Cli, CheckNamesFaultsAndEndsWithOne) {
  damage(kLastValue, '\x99');  // an unknown ID
  const ProgramResult result = command("check");
  EXPECT_EQ(1, result.status);
  EXPECT_EQ(0U, result.out.find("not sound: ")) << result.out;
  EXPECT_EQ("", result.err);
}

TEST_F(Cli, CheckOfWhatTheReaderRefusesIsNotSound) {
  const std::string bytes = folder_.read("test.db");
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"Invalid File", "this is no database at all"},
      {"Can't Read File", ""},
      {"Can't Read File", bytes.substr(0, bytes.size() - 20)},
  };
  for (const auto& c : cases) {
    folder_.write("test.db", c.bytes);
    const ProgramResult result = command("check");
    EXPECT_EQ(1, result.status);
    EXPECT_EQ(0U, result.out.find("not sound: " + std::string(c.what)))
        << result.out;
  }
}

TEST_F(Cli, CheckOfAFileThatCannotBeOpenedIsTwo) {
  const ProgramResult result =
      urldb({"check", "-d", folder_.path("missing.db")});
  EXPECT_EQ(2, result.status);
  EXPECT_EQ("", result.out);
  EXPECT_TRUE(contains(result.err, "No such file or directory"));
}

TEST_F(Cli, DumpIsInKeyOrder) {
  const ProgramResult result = command("dump");
  EXPECT_EQ(0, result.status);
  EXPECT_EQ("", result.err);
  EXPECT_EQ(
      "#key\n"
      "GRO.DDO/50%25\t50%25%20a%2Cb%2Fc\n"
      "MOC.ELPMAXE.\tnews\n"
      "MOC.ELPMAXE.WWW/DIR\tnews,sport/ball\n"
      "MOC.ELPMAXE/\tnews\n"
      "MOC.ELPMAXE:\tnews\n"
      "PJ.TSET/%A5%C6\t%E3%83%86%E3%82%B9%E3%83%88\n",
      result.out);
}

TEST_F(Cli, DumpOfADamagedDatabaseSaysSo) {
  clearLastValue();
  const ProgramResult result = command("dump");
  EXPECT_EQ(1, result.status);
  EXPECT_TRUE(contains(result.err, "not sound: ")) << result.err;
  EXPECT_TRUE(contains(result.out, "MOC.ELPMAXE/\tnews\n"));
  EXPECT_FALSE(contains(result.out, "WWW/DIR"));
}

TEST_F(Cli, DumpOfListsThatOverlapStaysSmall) {
  // Behind the index of 8 entries follow 9 repository entries and one free
  // position. All 6 keys get the list of two values at position 7.
  for (std::size_t id = 1; id <= 6; ++id) damage(4 * (7 - id + 10), '\x07');
  const ProgramResult result = command("dump");
  EXPECT_EQ(1, result.status);
  EXPECT_TRUE(contains(result.err, "not sound: ")) << result.err;
  // Four lists of two values are as much as nine entries can hold.
  EXPECT_EQ(
      "#key\n"
      "GRO.DDO/50%25\tnews,sport/ball\n"
      "MOC.ELPMAXE.\tnews,sport/ball\n"
      "MOC.ELPMAXE.WWW/DIR\tnews,sport/ball\n"
      "MOC.ELPMAXE/\tnews,sport/ball\n",
      result.out);
}

TEST_F(Cli, LookupGoesOnBehindADamagedList) {
  clearLastValue();
  const ProgramResult result =
      command("lookup", {}, "www.example.com/dir\nexample.com\n");
  EXPECT_EQ(1, result.status);
  EXPECT_EQ(0U, result.out.find(
                    "www.example.com/dir\t![ERROR(3004)] Invalid Status: "))
      << result.out;
  EXPECT_TRUE(contains(result.out, "\nexample.com\tnews\n"));
}

TEST_F(Cli, CategoriesPrintsNamesAndPairs) {
  const ProgramResult result = command("categories");
  EXPECT_EQ(0, result.status);
  EXPECT_EQ("", result.err);
  EXPECT_EQ("# names: ID<TAB>NAME\n1\tnews\n2\tsport\n3\tball\n4\t" +
                std::string(kTest) +
                "\n5\t50% a,b/c\n# hierarchy: LEVEL1<TAB>LEVEL2\n"
                "sport\tball\n",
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

TEST_F(Cli, BuildingFromADumpGivesTheSameAnswers) {
  const std::string dump = command("dump").out;
  const std::string source = folder_.write("dump.txt", dump);
  const std::string copy = folder_.path("copy.db");
  const ProgramResult built = urldb({"build", "-o", copy, source});
  ASSERT_EQ(0, built.status) << built.err;
  EXPECT_EQ(dump, urldb({"dump", "-d", copy}).out);
  EXPECT_EQ(0, urldb({"check", "-d", copy}).status);
  const std::string urls =
      "example.com\nwww.example.com/dir/x\nwww.example.com/dirty\nh.org\n"
      "test.jp/\xA5\xC6\nodd.org/50%\n";
  EXPECT_EQ(command("lookup", {}, urls).out,
            urldb({"lookup", "-d", copy}, urls).out);
}

}  // namespace
}  // namespace urldb
