/*
 * Checks the parser for form descriptions, the splitter for list entries and the session that
 * trades forms for a result. The parser tests work on plain strings, while most session tests talk
 * to a scripted local HTTP server. There, Exchange asks for a form and parses the answer: controls
 * give NewForm, and the caller passes their values to the next Exchange; an empty form leads to
 * the result request and Done. Anything else ends in Failed, with an error number and sometimes a
 * message from the server.
 */
#include "mainwindow/server_form.h"

#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "support/local_http_server.h"
#include "support/temp_dir.h"

namespace tamrie {
namespace {

TEST(ServerFormParseTest, DescriptionsGiveTheirItems)
{
    // One description object serves all four parses, so each parse must replace what the one
    // before it left.
    TFormDescription f;
    ASSERT_EQ(ParseFormDescription("{ label(caption=\"Hi\") edit(name=\"a\", caption=\"A\", default=\"x\") } next", f),
              TFormParse::Items);
    ASSERT_EQ(f.Items.size(), 2u);
    EXPECT_EQ(f.Items[0].Kind, TFormItemKind::Label);
    EXPECT_EQ(f.Items[0].Caption, "Hi");
    EXPECT_EQ(f.Items[1].Kind, TFormItemKind::Edit);
    EXPECT_EQ(f.Items[1].Name, "a");
    EXPECT_EQ(f.Items[1].Default, "x");
    EXPECT_EQ(f.Action, "next");

    // Blanks, tabs and line breaks around and inside the braces are skipped. Action must lose the
    // "next" of the first parse.
    ASSERT_EQ(ParseFormDescription("\r\n{\t}\n", f), TFormParse::NoItems);
    EXPECT_EQ(f.Action, "");

    // The unknown attribute colour is ignored, controls may follow each other without a separator,
    // a combolist needs no name, and a quoted list may hold raw line breaks.
    ASSERT_EQ(ParseFormDescription("{memo(name=\"m\",maxlen=\"200\",lines=\"5\",wordwrap=\"1\",colour=\"red\")"
                                   "password(name=\"p\")combolist(list=\"One|1\r\nTwo|2\",default=\"Two\")"
                                   "comboedit(name=\"Country\")}",
                                   f),
              TFormParse::Items);
    ASSERT_EQ(f.Items.size(), 4u);
    EXPECT_EQ(f.Items[0].MaxLen, 200);
    EXPECT_EQ(f.Items[0].Lines, 5);
    EXPECT_TRUE(f.Items[0].WordWrap);
    EXPECT_EQ(f.Items[1].Kind, TFormItemKind::Password);
    // The comboedit named Country gives no default in its text, so this value is supplied by the
    // parser.
    EXPECT_EQ(f.Items[3].Default, "Poland");

    ASSERT_EQ(ParseFormDescription(R"({label(caption="a \"quoted\" \\ word")})", f), TFormParse::Items);
    EXPECT_EQ(f.Items[0].Caption, "a \"quoted\" \\ word");
}

TEST(ServerFormParseTest, BrokenAndHostileDescriptionsAreRefused)
{
    // The row built from this text tests the item limit only while MaxFormItems stays below 100.
    const std::string manyItems = [] {
        std::string s = "{";
        for (int i = 0; i < 100; ++i)
            s += "label(caption=\"x\")";
        return s + "}";
    }();
    const std::string manyEntries = "{combolist(name=\"c\",list=\"" + [] {
        std::string s;
        for (int i = 0; i < 1000; ++i)
            s += "a\r\n";
        return s;
    }() + "\")}";
    struct Case {
        const char *name;
        std::string text;
        // Controls completed before the error stay in Items, so callers have to go by the returned
        // state and not by the item count. An unclosed form with one good label, for example, is a
        // syntax error that keeps 1 item.
        size_t itemsKept;
    };
    // The "too long" row is a valid empty form apart from its size, which is two bytes over the
    // limit because of the braces. The "binary" row passes its length of 4, since the string would
    // otherwise end at the zero byte.
    const Case cases[] = {
        {"no brace", "label(caption=\"x\")", 0},
        {"empty answer", "", 0},
        {"server message", "#:Konto zablokowane", 0},
        {"unterminated string", "{label(caption=\"Hi)}", 0},
        {"no closing brace", "{label(caption=\"Hi\")", 1},
        {"item without (", "{label caption=\"x\"}", 0},
        {"missing comma", "{edit(name=\"a\" caption=\"b\")}", 0},
        {"bad attribute", "{edit(name=a)}", 0},
        {"attribute without value", "{edit(name)}", 0},
        {"unknown control", "{label(caption=\"x\") button(name=\"run\", caption=\"go\")}", 1},
        {"kind as a prefix only", "{labels(caption=\"x\")}", 0},
        {"huge item count", manyItems, MaxFormItems},
        {"huge list", manyEntries, 0},
        {"huge string", "{label(caption=\"" + std::string(100000, 'x') + "\")}", 0},
        {"too long", "{" + std::string(MaxFormDescriptionBytes, ' ') + "}", 0},
        {"binary", std::string("{\0\xff(", 4), 0},
    };
    for (const auto &c : cases) {
        TFormDescription f;
        std::string why;
        EXPECT_EQ(ParseFormDescription(c.text, f, &why), TFormParse::SyntaxError) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
        EXPECT_EQ(f.Items.size(), c.itemsKept) << c.name;
    }
}

TEST(ServerFormParseTest, NumbersOutOfRangeFallBackOrAreBounded)
{
    struct Case {
        const char *maxlen, *lines;
        int expectedMaxLen, expectedLines;
    };
    // Text that is negative, empty, not wholly a number or too big for an int falls back to 0 for
    // maxlen and 3 for lines, so "7x" gives 3 and not 7. A readable number above the limit is cut
    // down to it: 1000000 becomes MaxFormMaxLen, yet 99999999999 gives 0.
    const Case cases[] = {{"10", "4", 10, 4},       {"-5", "-1", 0, 3},
                          {"abc", "", 0, 3},        {"99999999999", "1000", 0, MaxFormLines},
                          {"1000000", "7x", MaxFormMaxLen, 3}};
    for (const auto &c : cases) {
        TFormDescription f;
        const std::string text = std::string("{memo(maxlen=\"") + c.maxlen + "\",lines=\"" + c.lines + "\")}";
        ASSERT_EQ(ParseFormDescription(text, f), TFormParse::Items) << text;
        EXPECT_EQ(f.Items[0].MaxLen, c.expectedMaxLen) << text;
        EXPECT_EQ(f.Items[0].Lines, c.expectedLines) << text;
    }
}

TEST(ServerFormParseTest, ListEntriesSplitIntoDisplayAndValue)
{
    // With true each entry is split at the bar. "Three" has none, so its display text serves as
    // its value too.
    const auto entries = SplitFormList("One|1\r\nTwo|2\r\nThree", true);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[1].Display, "Two");
    EXPECT_EQ(entries[1].Value, "2");
    EXPECT_EQ(entries[2].Value, "Three");
    EXPECT_EQ(SplitFormList("a|b", false).at(0).Display, "a|b");
    EXPECT_TRUE(SplitFormList("", true).empty());
}

// Qt's address class writes escapes with capital hex digits, which mean the same to a server.
std::string LowerEscapes(std::string q)
{
    // The bound i + 2 < size leaves a cut-off escape at the end untouched. Only the two digits
    // after a percent sign change, so %F3 becomes %f3 while other capitals in the query stay.
    for (size_t i = 0; i + 2 < q.size(); ++i)
        if (q[i] == '%') {
            q[i + 1] = static_cast<char>(std::tolower(static_cast<unsigned char>(q[i + 1])));
            q[i + 2] = static_cast<char>(std::tolower(static_cast<unsigned char>(q[i + 2])));
        }
    return q;
}

// A service that answers the form requests and the result requests from scripts.
struct ScriptedService {
    // When a script runs out the server answers 500, so a request that a test did not plan for
    // turns up as a failure.
    std::vector<test::THttpAnswer> forms, results;
    size_t nextForm = 0, nextResult = 0;
    std::vector<std::string> formQueries, resultQueries;
    // The handler uses this and the members above, so the struct must stay where it was built and
    // the server must stay declared after them.
    test::TLocalHttpServer server{[this](const std::string &target) {
        if (target.rfind("/dir", 0) == 0) {
            const bool result = target.find("result") != std::string::npos;
            return test::THttpAnswer{200, server.url(result ? "/result" : "/form")};
        }
        const std::string query = LowerEscapes(target.substr(target.find('?') + 1));
        if (target.rfind("/form", 0) == 0) {
            formQueries.push_back(query);
            return nextForm < forms.size() ? forms[nextForm++] : test::THttpAnswer{500, ""};
        }
        resultQueries.push_back(query);
        return nextResult < results.size() ? results[nextResult++] : test::THttpAnswer{500, ""};
    }};
    test::TempDir dir;
    // Each call makes a new session, but all sessions of one ScriptedService share its scripts,
    // counters and recorded queries.
    TOnlineFormSession session(int mode)
    {
        return TOnlineFormSession(mode, TClientParams{"T-315", "3.1.5.0 U", "L08"},
                                  [] { return std::unique_ptr<IHttpGet>(new THttpGetClient(500)); },
                                  TServiceDirectory{dir.file("none"), server.url("/dir")});
    }
};

TEST(ServerFormSessionTest, FormThenResultWithTheActionAsSender)
{
    ScriptedService s;
    s.forms = {{200, "{label(caption=\"Hi\") edit(name=\"a\", caption=\"A\", default=\"x\")} next"}, {200, "{}"}};
    s.results = {{200, "  user:pw:host:21:file.tzap \r\n"}};
    auto session = s.session(2);
    // The session takes parameter bytes as they are: in code page 1250 the two accented letters
    // are F3 and B3, which appear as %f3%b3 in the queries below.
    session.SetParam("ProgramName", Utf8ToCp1250("Gra kółko"));
    ASSERT_EQ(session.Exchange({}), TOnlineFormSession::Outcome::NewForm);
    EXPECT_EQ(s.formQueries.at(0), "CID=T-315&Version=3.1.5.0+U&Charset=windows-1250&ProgramName=Gra+k%f3%b3ko");
    ASSERT_EQ(session.Form().Items.size(), 2u);
    // The values answer the first form. The second form is empty, so this same call also fetches
    // the result.
    ASSERT_EQ(session.Exchange({{"a", "typed", "typed"}}), TOnlineFormSession::Outcome::Done);
    EXPECT_EQ(s.formQueries.at(1),
              "CID=T-315&Version=3.1.5.0+U&Charset=windows-1250&sender=next&ProgramName=Gra+k%f3%b3ko&a=typed");
    // The action "next" goes out as sender with the form request only; the result request carries
    // the same parameters without it.
    EXPECT_EQ(s.resultQueries.at(0), "CID=T-315&Version=3.1.5.0+U&Charset=windows-1250&ProgramName=Gra+k%f3%b3ko&a=typed");
    EXPECT_EQ(session.Result(), "user:pw:host:21:file.tzap");
}

TEST(ServerFormSessionTest, ErrorsMapToTheirTexts)
{
    struct Case {
        const char *name;
        test::THttpAnswer form;
        test::THttpAnswer result;
        int error;
        std::string memo;
    };
    // The #: prefix is handled at both stages and its text reaches the memo, but the error
    // differs: UiNotAForm when it replaces a form, UiServerError when it replaces a result. The
    // "ok" row shows that an answer without the expected fields is not taken as a result.
    const Case cases[] = {
        {"not a form", {200, "<html>"}, {}, UiNotAForm, ""},
        {"server message instead of a form", {200, "#:Brak miejsca"}, {}, UiNotAForm, "Brak miejsca"},
        {"server error result", {200, "{}"}, {200, "#:Konto zablokowane"}, UiServerError, "Konto zablokowane"},
        {"short result", {200, "{}"}, {200, "ok"}, UiUnknownError, ""},
        {"result request fails", {200, "{}"}, {404, ""}, UiServerNotReachable, ""},
        {"form request fails", {503, ""}, {}, UiServerNotReachable, ""},
        {"server never answers", {200, "", true}, {}, UiServerNotReachable, ""},
        {"unknown control", {200, "{button(name=\"x\")}"}, {}, UiNotAForm, ""},
    };
    for (const auto &c : cases) {
        // A new service for each case starts the scripts at their first answer again.
        ScriptedService s;
        s.forms = {c.form};
        s.results = {c.result};
        auto session = s.session(1);
        EXPECT_EQ(session.Exchange({}), TOnlineFormSession::Outcome::Failed) << c.name;
        EXPECT_EQ(session.ErrorText(), c.error) << c.name;
        EXPECT_EQ(session.MemoText(), c.memo) << c.name;
    }
}

TEST(ServerFormSessionTest, TargetsFollowTheMode)
{
    // Both result names contain "result" and neither form name does, which is the word the
    // scripted directory looks for when it picks an address.
    ScriptedService s;
    EXPECT_EQ(s.session(1).FormTarget(), "uploadfuncform");
    EXPECT_EQ(s.session(1).ResultTarget(), "uploadfuncresult");
    EXPECT_EQ(s.session(2).FormTarget(), "uploadform");
    EXPECT_EQ(s.session(2).ResultTarget(), "uploadformresult");
}

TEST(ServerFormSessionTest, InfoTextListsDisplayedValuesOnly)
{
    ScriptedService s;
    auto session = s.session(1);
    session.SetParam("ProgramName", "Gra");
    // The third argument gives a parameter its text for the privacy list. ProgramName is set
    // without one and is left out of that list.
    session.SetParam("Shown", "v", "shown");
    const std::vector<TControlValue> values = {{"login", "ala", "ala"}, {"pass", "secret", "******"}};
    EXPECT_EQ(session.InfoText(values), "\rshown\rala\r******");
}

} // namespace
} // namespace tamrie
