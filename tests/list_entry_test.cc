#include "tools/list_entry.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace urldb {
namespace {

using Keys = std::vector<std::string>;

struct Meaning {
  std::string entry;
  Keys keys;
};

struct Refused {
  std::string entry;
  const char* reason;
};

void expectKeys(std::initializer_list<Meaning> cases) {
  for (const Meaning& c : cases) {
    SCOPED_TRACE(c.entry);
    const ListEntry entry = parseListEntry(c.entry);
    EXPECT_EQ("", entry.refusal);
    EXPECT_EQ(c.keys, entry.keys);
  }
}

void expectRefused(std::initializer_list<Refused> cases) {
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.entry);
    const ListEntry entry = parseListEntry(c.entry);
    EXPECT_EQ(c.reason, entry.refusal);
    EXPECT_EQ(Keys{}, entry.keys);
  }
}

TEST(ListEntry, BareNameStandsForADomainInItsThreeForms) {
  const Keys example = {"moc.elpmaxe/", "moc.elpmaxe.", "moc.elpmaxe:"};
  expectKeys({
      {"example.com", example},
      {"example.com.", example},
      {".example.com", example},
      {"*.example.com", example},
      {"*.example.com.", example},
      {"||example.com^", example},
      {"www.example.com",
       {"moc.elpmaxe.www/", "moc.elpmaxe.www.", "moc.elpmaxe.www:"}},
      {"Example.COM", {"MOC.elpmaxE/", "MOC.elpmaxE.", "MOC.elpmaxE:"}},
      {"a_b.-c.de", {"ed.c-.b_a/", "ed.c-.b_a.", "ed.c-.b_a:"}},
      {"b\xC3\xBC.de",
       {"ed.\xBC\xC3"
        "b/",
        "ed.\xBC\xC3"
        "b.",
        "ed.\xBC\xC3"
        "b:"}},
  });
}

TEST(ListEntry, HostWithoutSubdomainsHasNoFormForThem) {
  expectKeys({
      {"10.1.2.3", {"10.1.2.3/", "10.1.2.3:"}},
      {"10.1.2.3.", {"10.1.2.3/", "10.1.2.3:"}},
      {".10.1.2.3", {"10.1.2.3/", "10.1.2.3:"}},
      {"localhost", {"localhost/", "localhost:"}},
      {"LocalHost.", {"LocalHost/", "LocalHost:"}},
  });
}

TEST(ListEntry, PlaceOnAHostIsStoredWithAndWithoutWww) {
  expectKeys({
      {"example.com/dir", {"moc.elpmaxe/dir", "moc.elpmaxe.www/dir"}},
      {"example.com/dir/", {"moc.elpmaxe/dir/", "moc.elpmaxe.www/dir/"}},
      {"example.com/", {"moc.elpmaxe/", "moc.elpmaxe.www/"}},
      {"http://example.com", {"moc.elpmaxe/", "moc.elpmaxe.www/"}},
      {"svn+ssh-2.0://example.com/x", {"moc.elpmaxe/x", "moc.elpmaxe.www/x"}},
      {"example.com./a/./b/../c?q=1#f",
       {"moc.elpmaxe/a/c?q=1#f", "moc.elpmaxe.www/a/c?q=1#f"}},
      {"example.com:8080", {"moc.elpmaxe:8080/", "moc.elpmaxe.www:8080/"}},
      {"example.com:443/x", {"moc.elpmaxe/x", "moc.elpmaxe.www/x"}},
      {"example.com?q", {"moc.elpmaxe/?q", "moc.elpmaxe.www/?q"}},
      {"example.com#f", {"moc.elpmaxe/#f", "moc.elpmaxe.www/#f"}},
      {"a.b/c#d", {"b.a/c#d", "b.a.www/c#d"}},
      {"www.example.com/dir", {"moc.elpmaxe.www/dir"}},
      {"WwW.example.com/dir", {"moc.elpmaxe.WwW/dir"}},
      {"wwwx.example.com/dir",
       {"moc.elpmaxe.xwww/dir", "moc.elpmaxe.xwww.www/dir"}},
      {"10.1.2.3/dir", {"10.1.2.3/dir"}},
      {"localhost:81/dir", {"localhost:81/dir"}},
  });
}

TEST(ListEntry, AnotherUrlInAPathDoesNotHideTheHost) {
  expectKeys({{"example.com/to?u=http://other.org/x",
               {"moc.elpmaxe/to?u=http://other.org/x",
                "moc.elpmaxe.www/to?u=http://other.org/x"}}});
}

TEST(ListEntry, EscapesInAPathStayAsTheyAreWritten) {
  expectKeys({{"example.com/%41%zz%",
               {"moc.elpmaxe/%41%zz%", "moc.elpmaxe.www/%41%zz%"}}});
}

TEST(ListEntry, SingleLabelNeedsItsDotOrItsScheme) {
  expectKeys({
      {".tld", {"dlt/", "dlt.", "dlt:"}},
      {"*.tld", {"dlt/", "dlt.", "dlt:"}},
      {"||tld^", {"dlt/", "dlt.", "dlt:"}},
      {"http://intranet", {"tenartni/", "tenartni.www/"}},
      {"http://intranet/a", {"tenartni/a", "tenartni.www/a"}},
  });
  constexpr const char* kReason =
      "single label, neither .tld nor http://label/";
  expectRefused({{"label", kReason},
                 {"label.", kReason},
                 {"label/path", kReason},
                 {"label:8080", kReason},
                 {"3232235521", kReason}});
}

TEST(ListEntry, OnlyANameStandsBehindTheMarksOfADomain) {
  constexpr const char* kReason =
      "more than a name in .name, *.name or ||name^";
  expectRefused({
      {".example.com/x", kReason},
      {"*.example.com:81", kReason},
      {"||example.com/x^", kReason},
      {"||example.com^$third-party", "text behind ||name^"},
      {"||example.com^/x", "text behind ||name^"},
      {"||example.com", "|| without a ^ behind the name"},
      {"||^", "no host name"},
  });
}

TEST(ListEntry, HostNamesThatCannotBe) {
  const std::string label63(63, 'a');
  const std::string host253 =
      label63 + "." + label63 + "." + label63 + "." + std::string(61, 'b');
  ASSERT_EQ(253U, host253.size());
  EXPECT_EQ("", parseListEntry(host253).refusal);
  EXPECT_EQ("", parseListEntry(host253 + ".").refusal);

  constexpr const char* kEmptyLabel = "empty label in the host name";
  expectRefused({
      {"", "no entry"},
      {".", "no host name"},
      {"*.", "no host name"},
      {"/path", "no host name"},
      {"http://", "no host name"},
      {"http:///x", "no host name"},
      {"://example.com", "no host name"},
      {"..", kEmptyLabel},
      {"a..b", kEmptyLabel},
      {"a.b..", kEmptyLabel},
      {"..a.b", kEmptyLabel},
      {"http://.a.b/", kEmptyLabel},
      {"*..a.b", kEmptyLabel},
      {label63 + "a.com", "label longer than 63 bytes in the host name"},
      {"com." + label63 + "a", "label longer than 63 bytes in the host name"},
      {host253 + "b", "host name longer than 253 bytes"},
  });
  for (const char bad : std::string("%<>[\\]^|\"'`*")) {
    const std::string host = std::string("a.") + bad + "b.com";
    SCOPED_TRACE(host);
    EXPECT_EQ(std::string("'") + bad + "' in the host name",
              parseListEntry(host).refusal);
    EXPECT_EQ("", parseListEntry(std::string("a.com/") + bad).refusal);
  }
}

TEST(ListEntry, UserInformationIsRefused) {
  constexpr const char* kReason = "user information before the host name";
  expectRefused({{"user@example.com", kReason},
                 {"http://user:word@example.com/x", kReason},
                 {"example.com:80@other.org", kReason},
                 {"@", kReason}});
  EXPECT_EQ("", parseListEntry("example.com/a@b").refusal);
}

TEST(ListEntry, BytesThatNoEntryHolds) {
  expectRefused({
      {"a.com b.com", "blank inside the entry"},
      {"a.com/x\ty", "blank inside the entry"},
      {"a.com/x\x7F", "control byte %7F"},
      {"a.com/x\x01", "control byte %01"},
      {std::string("a.com\0", 6), "control byte %00"},
      {"a.com\r", "control byte %0D"},
  });
}

TEST(ListEntry, WhatTheParserRefusesIsRefusedInItsWords) {
  expectRefused({
      {"example.com:80x/", "Invalid Data: failed Port(80x)"},
      {"::1", "no host name"},
      {"a.b:1:2", "Invalid Data: failed Port(1:2)"},
      {"256.1.1.1", "Invalid Data: failed Host(256.1.1.1)"},
      {"255.255.255.255", "Invalid Data: failed Host(255.255.255.255)"},
  });
}

TEST(ListEntry, StoredKeyIsTakenAsItIs) {
  const struct {
    std::string text;
    std::string key;
  } cases[] = {
      {"moc.elpmaxe/", "moc.elpmaxe/"},
      {"a b", "a b"},
      {"%41%20%ff%25", "A \xFF%"},
      {"#", "#"},
      {"%09", "\t"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const ListEntry entry = parseStoredKey(c.text);
    EXPECT_EQ("", entry.refusal);
    EXPECT_EQ(Keys{c.key}, entry.keys);
  }
}

TEST(ListEntry, StoredKeyThatATrieCannotHoldIsRefused) {
  const Refused cases[] = {
      {"", "empty key"},
      {"%", "broken escape in the key"},
      {"a%4", "broken escape in the key"},
      {"a%4g", "broken escape in the key"},
      {"a%7Fb", "byte %7F in the key"},
      {"a\x7F", "byte %7F in the key"},
      {"a%00b", "byte %00 in the key"},
      {std::string("a\0b", 3), "byte %00 in the key"},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.entry);
    const ListEntry entry = parseStoredKey(c.entry);
    EXPECT_EQ(c.reason, entry.refusal);
    EXPECT_EQ(Keys{}, entry.keys);
  }
}

TEST(ListEntry, HostsLineIsAnAddressAndNames) {
  using Names = std::vector<std::string_view>;
  EXPECT_EQ((Names{"a.b"}), hostsLineNames("0.0.0.0 a.b"));
  EXPECT_EQ((Names{"a.b", "c", "d.e"}),
            hostsLineNames("127.0.0.1 \t a.b c\td.e"));
  EXPECT_EQ((Names{"a.b"}), hostsLineNames("::1 a.b"));
  EXPECT_EQ((Names{"a.b"}), hostsLineNames("fe80::1%lo0\ta.b"));
  EXPECT_EQ((Names{"0.0.0.0"}), hostsLineNames("0.0.0.0 0.0.0.0"));
  for (const std::string_view text :
       {"0.0.0.0", "a.b c.d", "0.0.0 a.b", "1.2.3.4.5 a.b", "1:2 a.b",
        "1.2.3.4%lo0 a.b", ""}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(std::nullopt, hostsLineNames(text));
  }
  EXPECT_EQ(std::nullopt,
            hostsLineNames(std::string_view("0.0.0.0\0x a.b", 13)));
}

TEST(ListEntry, LocalhostInAHostsLineIsRefused) {
  for (const char* name :
       {"localhost", "LOCALHOST", "localhost.", "localhost.localdomain",
        "LocalHost.LocalDomain", "localhost.localdomain."}) {
    SCOPED_TRACE(name);
    EXPECT_EQ("localhost in a hosts line is that file's own business",
              parseHostsName(name).refusal);
  }
  for (const char* name :
       {"localhost.localdomains", "localhost.example", "localhostx.localdomain",
        "alocalhost.localdomain", "localhost-localdomain"}) {
    SCOPED_TRACE(name);
    EXPECT_NE("localhost in a hosts line is that file's own business",
              parseHostsName(name).refusal);
  }
  EXPECT_EQ("empty label in the host name",
            parseHostsName("localhost..").refusal);
}

TEST(ListEntry, LocalAddressesAreUnspecifiedOrLoopback) {
  for (const char* text :
       {"0.0.0.0", "127.0.0.1", "127.9.8.7", "::", "::1", "0:0:0:0:0:0:0:1"}) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(isLocalAddress(text));
  }
  for (const char* text : {"", "0.0.0.1", "128.0.0.1", "10.0.0.1", "127.0.0",
                           "127.0.0.1/x", "::2", "localhost", "1::"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(isLocalAddress(text));
  }
  EXPECT_FALSE(isLocalAddress(std::string_view("::1\0", 4)));
}

}  // namespace
}  // namespace urldb
