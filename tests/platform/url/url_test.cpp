#include "platform/url/url.h"

#include <gtest/gtest.h>

#include <cctype>
#include <thread>
#include <vector>

namespace {

using platform::QueryItem;
using platform::Url;
using platform::UrlComponents;

TEST(UrlParsing, StrictParsingRefusesWhatAUrlCannotHold) {
  for (const char* text :
       {"https://example.com/a b", "https://example.com/ü", "https://example.com/%zz", "https://example.com/%4",
        "https://example.com/<x>", "https://example.com/a\"b", "https://example.com/{x}", "https://example.com/a|b",
        "https://example.com/a\\b", "https://example.com/a^b", "https://example.com/a`b", "",
        "https://example.com:99999/", "https://example.com:8a/", "http://[::zz]/", "http://[::1/"}) {
    EXPECT_FALSE(Url::parseStrict(text).has_value()) << text;
  }
  EXPECT_TRUE(Url::parseStrict("https://example.com/a_(b)?q=[1]&x=%20#frag#more").has_value());
}

TEST(UrlParsing, LenientParsingEncodesInvalidCharactersAndAgreesWithStrictOnValidText) {
  EXPECT_EQ(Url::parse("https://example.com/a b/ü?q=50%&r=\"x\"")->absoluteString(),
            "https://example.com/a%20b/%C3%BC?q=50%25&r=%22x%22");
  for (const char* text : {"https://user:pw@example.com:8080/p/a/t/h?query=1#frag", "mailto:joe@example.com",
                           "www.example.com/?a=1", "urn:isbn:0451450523", "file:///tmp/x%20y"}) {
    ASSERT_TRUE(Url::parse(text).has_value()) << text;
    EXPECT_EQ(Url::parse(text)->absoluteString(), text);
    EXPECT_EQ(*Url::parse(text), *Url::parseStrict(text));
  }
  EXPECT_FALSE(Url::parse("").has_value());
  EXPECT_FALSE(Url::parse("http://example.com:port/").has_value());
}

TEST(UrlParsing, EveryByteAUrlCannotHoldIsFoundWhereverItFalls) {
  for (std::size_t offset = 0; offset <= 40; ++offset) {
    const std::string head = "https://example.com/" + std::string(offset, 'a');
    for (const std::string_view bad :
         {" ", "\x01", "\x7F", "<", ">", "\"", "{", "}", "|", "\\", "^", "`", "\xC3\xA9", "%4", "%zz"}) {
      const std::string text = head + std::string(bad) + "/tail-of-the-path";
      EXPECT_FALSE(Url::parseStrict(text).has_value()) << offset << bad;
      // A "%" that starts no escape is encoded alone.
      std::string encoded = bad.starts_with('%') ? "%25" + std::string(bad.substr(1)) : "";
      for (const unsigned char c : bad.starts_with('%') ? std::string_view() : bad) {
        static constexpr char hex[] = "0123456789ABCDEF";
        encoded += {'%', hex[c >> 4], hex[c & 0x0F]};
      }
      const auto lenient = Url::parse(text);
      ASSERT_TRUE(lenient.has_value()) << offset << bad;
      EXPECT_EQ(lenient->absoluteString(), head + encoded + "/tail-of-the-path") << offset << bad;
    }
    const std::string escaped = head + "%41/tail-of-the-path";
    EXPECT_TRUE(Url::parseStrict(escaped).has_value()) << offset;
    EXPECT_EQ(Url::parse(escaped)->absoluteString(), escaped);
  }
}

TEST(UrlParsing, ComponentsKeepTheirEncodedTextAndDecodeOnRequest) {
  const auto url = *Url::parseStrict("HTTPS://us%20er:p%40ss@Www.Ex%41mple.com:8080/a%2Fb/c%20d?x=%2B+y#f%20g");
  EXPECT_EQ(url.scheme(), "HTTPS");
  EXPECT_TRUE(url.hasScheme("https"));
  EXPECT_FALSE(url.hasScheme("http"));
  EXPECT_EQ(url.user(), "us er");
  EXPECT_EQ(url.password(), "p@ss");
  EXPECT_EQ(url.host(), "Www.ExAmple.com");
  EXPECT_EQ(url.port(), 8080);
  EXPECT_EQ(url.path(), "/a/b/c d");
  EXPECT_EQ(url.query(), "x=%2B+y");
  EXPECT_EQ(url.fragment(), "f%20g");
  EXPECT_EQ(UrlComponents(url).percentEncodedPath(), "/a%2Fb/c%20d");

  const auto ipv6 = *Url::parseStrict("http://[fe80::1%25eth0]:80/");
  EXPECT_EQ(ipv6.host(), "fe80::1%25eth0");

  const auto relative = *Url::parseStrict("www.example.com/?a=1");
  EXPECT_EQ(relative.scheme(), std::nullopt);
  EXPECT_FALSE(relative.hasScheme(""));
  EXPECT_EQ(relative.host(), std::nullopt);
  EXPECT_EQ(relative.path(), "www.example.com/");
  EXPECT_EQ(relative.query(), "a=1");

  EXPECT_EQ(Url::parseStrict("mailto:joe@example.com")->path(), "joe@example.com");
  EXPECT_EQ(Url::parseStrict("file:///tmp")->host(), std::nullopt);
}

// A URL tells its scheme from its text without splitting it; what it tells agrees with its components.
TEST(UrlParsing, TheSchemeAskedForAgreesWithTheComponents) {
  std::vector<Url> urls;
  for (const char* text :
       {"HTTPS://x.example/", "mailto:a@b.example", "a/b:c", "a?b:c", "a#b:c", "1a:b", "x+y.z-w:rest", ":nothing",
        "//host:80/p", "JavaScript:alert(1)", "data:,x", "é:x", "http:"}) {
    if (auto url = Url::parse(text)) urls.push_back(*url);
  }
  urls.push_back(*Url::fromParts({.scheme = "Data", .path = "text/plain,x"}));
  urls.push_back(*Url::fromParts({.host = "h.example", .port = "80", .path = "/p:q"}));
  for (const Url& url : urls) {
    for (const char* scheme : {"https", "mailto", "a", "x+y.z-w", "javascript", "data", "http", ""}) {
      std::string lowered = url.scheme().value_or("");
      for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      EXPECT_EQ(url.hasScheme(scheme), url.scheme() && lowered == scheme) << url.absoluteString() << " " << scheme;
    }
  }
}

TEST(UrlQueryItems, SplitOnAmpersandAtTheFirstEqualsSignWithoutDecodingPlus) {
  const auto items =
      UrlComponents(*Url::parseStrict("https://x.com/?a=1&b&c=&&d=x=y&e=1+2&f=%41%2B&g=%FF&%7A=z")).queryItems();
  const std::vector<QueryItem> expected = {{"a", "1"},         {"b", std::nullopt}, {"c", ""},
                                           {"", std::nullopt}, {"d", "x=y"},        {"e", "1+2"},
                                           {"f", "A+"},        {"g", std::nullopt}, {"z", "z"}};
  EXPECT_EQ(items, expected);
  EXPECT_EQ(UrlComponents(*Url::parseStrict("https://x.com/?")).queryItems(), std::vector<QueryItem>{});
  EXPECT_EQ(UrlComponents(*Url::parseStrict("https://x.com/")).queryItems(), std::nullopt);
}

TEST(UrlQueryItems, SettingItemsEncodesOnlyWhatAQueryItemCannotHold) {
  UrlComponents components(*Url::parseStrict("https://x.com/p"));
  components.setQueryItems(std::vector<QueryItem>{{"a b", "c&d=e+f/g?h:i@j#k%l"}, {"flag", std::nullopt}, {"é", ""}});
  EXPECT_EQ(components.url()->absoluteString(), "https://x.com/p?a%20b=c%26d%3De+f/g?h:i@j%23k%25l&flag&%C3%A9=");
  components.setQueryItems(std::vector<QueryItem>{});
  EXPECT_EQ(components.url()->absoluteString(), "https://x.com/p?");
  components.setQueryItems(std::nullopt);
  EXPECT_EQ(components.url()->absoluteString(), "https://x.com/p");

  EXPECT_FALSE(components.setPercentEncodedQueryItems(std::vector<QueryItem>{{"a", "b&c"}}));
  EXPECT_FALSE(components.setPercentEncodedQueryItems(std::vector<QueryItem>{{"a", "b c"}}));
  EXPECT_FALSE(components.setPercentEncodedQueryItems(std::vector<QueryItem>{{"a", "%zz"}}));
  EXPECT_EQ(components.url()->absoluteString(), "https://x.com/p");
  EXPECT_TRUE(components.setPercentEncodedQueryItems(std::vector<QueryItem>{{"a", "%2B"}}));
  EXPECT_EQ(components.url()->absoluteString(), "https://x.com/p?a=%2B");
}

TEST(UrlPaths, ComponentsFollowTheFileSystemRules) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Url::parseStrict("https://x.com/a//b%20c/")->pathComponents(), (V{"/", "a", "b c"}));
  EXPECT_EQ(Url::parseStrict("https://x.com")->pathComponents(), V{});
  EXPECT_EQ(Url::parseStrict("a/b")->pathComponents(), (V{"a", "b"}));
  EXPECT_EQ(Url::parseStrict("https://x.com/dp/B01/ref=sr_1")->lastPathComponent(), "ref=sr_1");
  for (const char* text :
       {"https://x.com", "https://x.com/", "https://x.com///", "https://x.com/a//b%20c//", "a/b", "a"}) {
    const auto url = *Url::parseStrict(text);
    const auto all = url.pathComponents();
    EXPECT_EQ(url.lastPathComponent(), all.empty() ? "" : all.back()) << text;
  }

  EXPECT_EQ(Url::parseStrict("https://x.com/a/b?q=1")->deletingLastPathComponent().absoluteString(),
            "https://x.com/a/?q=1");
  EXPECT_EQ(Url::parseStrict("https://x.com/a/b/")->deletingLastPathComponent().absoluteString(), "https://x.com/a/");
  EXPECT_EQ(Url::parseStrict("https://x.com/")->deletingLastPathComponent().absoluteString(), "https://x.com/");

  const auto file = Url::fileUrl("/tmp/my notes/ü.txt");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->absoluteString(), "file:///tmp/my%20notes/%C3%BC.txt");
  EXPECT_TRUE(file->isFileUrl());
  EXPECT_EQ(file->path(), "/tmp/my notes/ü.txt");
}

// The examples of RFC 3986 section 5.4, normal and abnormal, and references of our own.
TEST(UrlResolution, ReferencesResolveAgainstABase) {
  const auto base = *Url::parseStrict("http://a/b/c/d;p?q");
  const std::vector<std::pair<std::string, std::string>> cases = {{"g:h", "g:h"},
                                                                  {"g", "http://a/b/c/g"},
                                                                  {"./g", "http://a/b/c/g"},
                                                                  {"g/", "http://a/b/c/g/"},
                                                                  {"/g", "http://a/g"},
                                                                  {"//g", "http://g"},
                                                                  {"?y", "http://a/b/c/d;p?y"},
                                                                  {"g?y", "http://a/b/c/g?y"},
                                                                  {"#s", "http://a/b/c/d;p?q#s"},
                                                                  {"g#s", "http://a/b/c/g#s"},
                                                                  {"g?y#s", "http://a/b/c/g?y#s"},
                                                                  {";x", "http://a/b/c/;x"},
                                                                  {"g;x?y#s", "http://a/b/c/g;x?y#s"},
                                                                  {"", "http://a/b/c/d;p?q"},
                                                                  {".", "http://a/b/c/"},
                                                                  {"./", "http://a/b/c/"},
                                                                  {"..", "http://a/b/"},
                                                                  {"../", "http://a/b/"},
                                                                  {"../g", "http://a/b/g"},
                                                                  {"../..", "http://a/"},
                                                                  {"../../", "http://a/"},
                                                                  {"../../g", "http://a/g"},
                                                                  {"../../../g", "http://a/g"},
                                                                  {"../../../../g", "http://a/g"},
                                                                  {"/./g", "http://a/g"},
                                                                  {"/../g", "http://a/g"},
                                                                  {"g.", "http://a/b/c/g."},
                                                                  {".g", "http://a/b/c/.g"},
                                                                  {"g..", "http://a/b/c/g.."},
                                                                  {"..g", "http://a/b/c/..g"},
                                                                  {"./../g", "http://a/b/g"},
                                                                  {"./g/.", "http://a/b/c/g/"},
                                                                  {"g/./h", "http://a/b/c/g/h"},
                                                                  {"g/../h", "http://a/b/c/h"},
                                                                  {"g;x=1/./y", "http://a/b/c/g;x=1/y"},
                                                                  {"g;x=1/../y", "http://a/b/c/y"},
                                                                  {"g?y/./x", "http://a/b/c/g?y/./x"},
                                                                  {"g?y/../x", "http://a/b/c/g?y/../x"},
                                                                  {"g#s/./x", "http://a/b/c/g#s/./x"},
                                                                  {"g#s/../x", "http://a/b/c/g#s/../x"},
                                                                  {"http:g", "http:g"},
                                                                  {"https://z/x/../y/./", "https://z/y/"},
                                                                  {"g//..//./h", "http://a/b/c/g//h"},
                                                                  {"a b", "http://a/b/c/a%20b"}};
  for (const auto& [reference, expected] : cases) {
    const auto resolved = Url::resolve(reference, base);
    ASSERT_TRUE(resolved.has_value()) << reference;
    EXPECT_EQ(resolved->absoluteString(), expected) << reference;
  }
}

TEST(UrlComponentsEditing, UnchangedComponentsRebuildTheSameTextAndAmbiguousOnesNone) {
  const char* text = "https://u@x.com:1/a?b=c#d";
  UrlComponents components(*Url::parseStrict(text));
  EXPECT_EQ(components.url()->absoluteString(), text);
  EXPECT_EQ(components, *UrlComponents::parse(text));

  UrlComponents relative(*Url::parseStrict("a/b"));
  relative.setPath("a:b");
  EXPECT_FALSE(relative.url().has_value());
  UrlComponents noHost(*Url::parseStrict("mailto:x"));
  ASSERT_TRUE(noHost.setPercentEncodedPath("//x"));
  EXPECT_FALSE(noHost.url().has_value());

  UrlComponents built;
  built.setScheme("https");
  built.setHost("example.com");
  built.setPath("/a b");
  EXPECT_EQ(built.url()->absoluteString(), "https://example.com/a%20b");
  EXPECT_FALSE(built.setScheme("1http"));

  // A port the parser would refuse builds no URL (whose port could not be read back).
  built.setPort(65535);
  EXPECT_EQ(built.url()->port(), 65535);
  built.setPort(65536);
  EXPECT_FALSE(built.url().has_value());
  for (const char* port : {"", "8o", "-1", "123456"}) {
    EXPECT_FALSE(Url::fromParts({.scheme = "https", .host = "example.com", .port = port})) << port;
  }
}

// Copies of a URL share its state; its components are split out on first request, from any thread.
TEST(UrlParsing, CopiesOnSeveralThreadsAgreeOnTheComponents) {
  for (int round = 0; round < 20; ++round) {
    const Url url = *Url::parse("https://user@www.example.com:8080/a/b?q=1&r=%2B#frag");
    std::vector<std::thread> threads;
    std::vector<std::optional<std::string>> hosts(4);
    for (std::size_t i = 0; i < hosts.size(); ++i) {
      threads.emplace_back([copy = url, &hosts, i] { hosts[i] = copy.host(); });
    }
    for (auto& thread : threads) thread.join();
    for (const auto& host : hosts) EXPECT_EQ(host, "www.example.com");
    EXPECT_EQ(url.parts().query, "q=1&r=%2B");
    EXPECT_EQ(url.port(), 8080);
  }
}

TEST(IpAddresses, DottedQuadsAndIpv6LiteralsAreRecognised) {
  EXPECT_TRUE(platform::isIpAddress("192.168.0.1"));
  EXPECT_TRUE(platform::isIpAddress("::1"));
  EXPECT_TRUE(platform::isIpAddress("[2001:db8::1]"));
  EXPECT_TRUE(platform::isIpAddress("fe80::1%eth0"));
  EXPECT_FALSE(platform::isIpAddress("256.1.1.1"));
  EXPECT_FALSE(platform::isIpAddress("example.com"));
  EXPECT_FALSE(platform::isIpAddress("fe80::1%"));
}

}  // namespace
