/*
 * Parses the small form language of the online service and carries on the exchange that uses it. A
 * cursor walks the text once, and the parser checks every control before adding it to a
 * TFormDescription. TOnlineFormSession::Exchange merges the control values into the stored
 * parameters and asks for a form; a form with items is kept for the next round, while one without
 * items leads to a second request for the final reply. Parameters and form live in the session, so
 * a later round sends again what earlier ones collected.
 */
#include "mainwindow/server_form.h"

#include <algorithm>
#include <charconv>

#include "core/ui_text.h"
#include "platform/url_encode.h"

namespace tamrie {

namespace {

// A cursor over text it does not own: the bytes behind the string_view must outlive the reader. p_
// never passes the end, and the token readers skip blanks first, so spacing between tokens has no
// meaning.
class TFormReader {
public:
    explicit TFormReader(std::string_view text) : s_(text) {}

    void SkipBlanks()
    {
        while (p_ < s_.size() && (s_[p_] == ' ' || s_[p_] == '\t' || s_[p_] == '\r' || s_[p_] == '\n'))
            ++p_;
    }
    bool AtEnd() const { return p_ >= s_.size(); }
    // Blanks are consumed even when c is not found, so after a failed Take the cursor stands on
    // the next token or at the end. The AtEnd test in ParseFormDescription relies on this.
    bool Take(char c)
    {
        SkipBlanks();
        if (p_ < s_.size() && s_[p_] == c) {
            ++p_;
            return true;
        }
        return false;
    }
    // The end of the text reads as a zero byte, so a real zero byte in the text looks the same to
    // the caller.
    char Peek()
    {
        SkipBlanks();
        return p_ < s_.size() ? s_[p_] : '\0';
    }
    static bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    // An identifier, or empty when none stands here.
    std::string Identifier()
    {
        SkipBlanks();
        const size_t start = p_;
        if (p_ < s_.size() && IsLetter(s_[p_])) {
            ++p_;
            // A word stops after MaxFormStringBytes characters; the rest is left for the next
            // read, not skipped.
            while (p_ < s_.size() && (IsLetter(s_[p_]) || IsDigit(s_[p_])) && p_ - start < MaxFormStringBytes)
                ++p_;
        }
        return std::string(s_.substr(start, p_ - start));
    }
    // A quoted string; a backslash takes the next character as it is; a string without its
    // closing quote runs to the end of the text. False when no string stands here or it is too
    // long.
    bool Quoted(std::string &out)
    {
        if (!Take('"'))
            return false;
        out.clear();
        while (p_ < s_.size() && s_[p_] != '"') {
            // The escaped character is taken without translation: \" gives a quote and \n gives
            // the letter n. A backslash that is the last byte of the text stands for itself.
            if (s_[p_] == '\\' && p_ + 1 < s_.size())
                ++p_;
            out += s_[p_++];
            // Tested after the append, so 4096 bytes pass and the next one fails. The cursor is
            // then left inside the string, so the caller has to give up the parse.
            if (out.size() > MaxFormStringBytes)
                return false;
        }
        if (p_ < s_.size())
            ++p_;
        return true;
    }

private:
    std::string_view s_;
    size_t p_ = 0;
};

// The match is exact, including case; kind keeps its old value when the word is unknown.
bool KindOf(const std::string &word, TFormItemKind &kind)
{
    static const std::pair<const char *, TFormItemKind> Kinds[] = {
        {"label", TFormItemKind::Label},         {"edit", TFormItemKind::Edit},
        {"password", TFormItemKind::Password},   {"comboedit", TFormItemKind::ComboEdit},
        {"combolist", TFormItemKind::ComboList}, {"memo", TFormItemKind::Memo}};
    for (const auto &[name, k] : Kinds)
        if (word == name) {
            kind = k;
            return true;
        }
    return false;
}

// The whole text must be a non-negative number, otherwise fallback is returned. With fallback 3
// and highest 20, "7" gives 7, "99" gives 20, and "", "7x" and "-1" give 3. A number too big for
// int also gives the fallback, not highest.
int NumberOr(const std::string &text, int fallback, int highest)
{
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < 0)
        return fallback;
    return std::min(v, highest);
}

TFormParse Fail(std::string *error, const std::string &why)
{
    if (error)
        *error = why;
    return TFormParse::SyntaxError;
}

} // namespace

// Example: {edit(name="City",maxlen="10")}send gives one Edit item with MaxLen 10 and the Action
// "send". Text after that last word is ignored.
TFormParse ParseFormDescription(std::string_view text, TFormDescription &form, std::string *error)
{
    form = {};
    if (text.size() > MaxFormDescriptionBytes)
        return Fail(error, "the description is too long");
    TFormReader r(text);
    if (!r.Take('{'))
        return Fail(error, "the description does not begin with {");
    for (;;) {
        // The closing brace is looked for before a control, so {} is well formed and ends as
        // NoItems.
        if (r.Take('}'))
            break;
        if (r.AtEnd() || r.Peek() == '\0')
            return Fail(error, "the description ends before }");
        const std::string word = r.Identifier();
        if (word.empty())
            return Fail(error, "a control kind is missing");
        TFormItem item;
        if (!KindOf(word, item.Kind))
            return Fail(error, "unknown control " + word);
        if (form.Items.size() >= MaxFormItems)
            return Fail(error, "too many controls");
        if (!r.Take('('))
            return Fail(error, "( is missing after " + word);
        // Empty parentheses are accepted here because the loop below insists on at least one
        // attribute.
        if (!r.Take(')')) {
            for (int count = 0;; ++count) {
                if (count >= 32)
                    return Fail(error, "too many attributes");
                const std::string name = r.Identifier();
                std::string value;
                // A comma promises another attribute, so a trailing comma before the parenthesis
                // ends up here as an error.
                if (name.empty() || !r.Take('=') || !r.Quoted(value))
                    return Fail(error, "a bad attribute");
                // A name outside this list is read and dropped without an error; a repeated name
                // overwrites the earlier value.
                if (name == "name") item.Name = value;
                else if (name == "caption") item.Caption = value;
                else if (name == "list") item.List = value;
                else if (name == "default") item.Default = value;
                else if (name == "maxlen") item.MaxLen = NumberOr(value, 0, MaxFormMaxLen);
                else if (name == "lines") item.Lines = NumberOr(value, 3, MaxFormLines);
                else if (name == "wordwrap") item.WordWrap = NumberOr(value, 0, 1) != 0;
                if (r.Take(')'))
                    break;
                if (!r.Take(','))
                    return Fail(error, ", is missing between attributes");
            }
        }
        if (item.Kind == TFormItemKind::ComboEdit || item.Kind == TFormItemKind::ComboList) {
            // Only the count matters here, so the entries need not be divided at the bar.
            if (SplitFormList(item.List, false).size() > MaxFormListEntries)
                return Fail(error, "the list is too long");
        }
        // An input named Country that comes without a default is filled from the UI texts.
        if (item.Kind != TFormItemKind::Label && item.Name == "Country" && item.Default.empty())
            item.Default = GetUiText(8005).str();
        form.Items.push_back(std::move(item));
    }
    form.Action = r.Identifier();
    return form.Items.empty() ? TFormParse::NoItems : TFormParse::Items;
}

// With values, "Yes|1" and "No" on two lines give Yes with value 1 and No with value No. Only the
// first bar divides, so "a|b|c" has the value "b|c". An empty list has no entries, but a trailing
// CR LF adds an empty one.
std::vector<TListEntry> SplitFormList(const std::string &list, bool withValues)
{
    std::vector<TListEntry> entries;
    if (list.empty())
        return entries;
    size_t start = 0;
    for (;;) {
        size_t end = list.find("\r\n", start);
        std::string line = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
        TListEntry e;
        const size_t bar = withValues ? line.find('|') : std::string::npos;
        if (bar == std::string::npos) {
            e.Display = line;
            e.Value = line;
        } else {
            e.Display = line.substr(0, bar);
            e.Value = line.substr(bar + 1);
        }
        entries.push_back(std::move(e));
        // Stops one entry past the limit: 101 entries are enough for the parser to see that the
        // list is too long.
        if (end == std::string::npos || entries.size() > MaxFormListEntries)
            break;
        start = end + 2;
    }
    return entries;
}

TOnlineFormSession::TOnlineFormSession(int mode, TClientParams client, THttpClientFactory factory,
                                       TServiceDirectory directory)
    : mode_(mode), client_(std::move(client)), factory_(std::move(factory)), directory_(std::move(directory))
{
}

// Names stay unique and keep the place of their first use, which is also their order in the query.
void TOnlineFormSession::SetParam(const std::string &name, const std::string &value, const std::string &display)
{
    for (auto &p : params_)
        if (p.Name == name) {
            p.Value = value;
            p.Display = display;
            return;
        }
    // TFormParam has Display before Value, the reverse of this method's arguments.
    params_.push_back({name, display, value});
}

std::string TOnlineFormSession::FormTarget() const { return mode_ == 1 ? "uploadfuncform" : "uploadform"; }
std::string TOnlineFormSession::ResultTarget() const { return mode_ == 1 ? "uploadfuncresult" : "uploadformresult"; }

std::string TOnlineFormSession::BaseQuery() const
{
    std::string q;
    q = AddQueryParam(q, "CID", client_.Cid);
    q = AddQueryParam(q, "Version", client_.Version);
    q = AddQueryParam(q, "Charset", "windows-1250");
    return q;
}

TOnlineFormSession::Outcome TOnlineFormSession::Exchange(const std::vector<TControlValue> &values)
{
    // Set in advance for the path that assigns no error of its own: a final reply of two bytes or
    // fewer.
    errorText_ = UiUnknownError;
    memo_.clear();
    bool failed = true;
    try {
        auto http = factory_();
        http->Open(OnlineAgentName);
        // Merged only after Open succeeded. Controls without a name have nothing to be sent under.
        for (const auto &v : values)
            if (!v.Name.empty())
                SetParam(v.Name, v.Value, v.Display);
        // The sender is the Action of the form just filled in; in the first round form_ is still
        // empty, and so is the sender.
        std::string query = AddQueryParam(BaseQuery(), "sender", form_.Action);
        for (const auto &p : params_)
            query = AddQueryParam(query, p.Name, p.Value);
        const std::string answer =
            http->Get(AppendQuery(ResolveServiceUrl(*http, FormTarget(), client_, directory_), query));
        TFormDescription parsed;
        switch (ParseFormDescription(answer, parsed)) {
        case TFormParse::Items:
            form_ = std::move(parsed);
            errorText_ = 0;
            failed = false;
            break;
        case TFormParse::SyntaxError:
            form_ = std::move(parsed);
            errorText_ = UiNotAForm;
            // An answer starting with # carries a message from its third byte on: "#1Closed" gives
            // "Closed".
            if (answer.size() > 2 && answer[0] == '#')
                memo_ = answer.substr(2, MaxFormStringBytes);
            break;
        // No controls means the service needs no more input. The parameters go to the result
        // address without a sender, and form_ keeps the previous form.
        case TFormParse::NoItems: {
            std::string q = BaseQuery();
            for (const auto &p : params_)
                q = AddQueryParam(q, p.Name, p.Value);
            std::string reply =
                http->Get(AppendQuery(ResolveServiceUrl(*http, ResultTarget(), client_, directory_), q));
            // The cast matters: where char is signed, code page letters above 127 would be
            // negative and be trimmed as blanks.
            const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
            while (!reply.empty() && blank(reply.back()))
                reply.pop_back();
            reply.erase(0, std::find_if_not(reply.begin(), reply.end(), blank) - reply.begin());
            if (reply.size() > 2) {
                if (reply[0] == '#') {
                    memo_ = reply.substr(2, MaxFormStringBytes);
                    errorText_ = UiServerError;
                } else {
                    result_ = reply;
                    errorText_ = 0;
                    // This return bypasses the common Close below.
                    http->Close();
                    return Outcome::Done;
                }
            }
            break;
        }
        }
        http->Close();
    } catch (const EHttpUnavailable &) {
        // Handlers are tried in order, so the general std::exception one has to stay last.
        errorText_ = UiNoLibrary;
    } catch (const EHttpOpenError &) {
        errorText_ = UiNoConnection;
    } catch (const EHttpGetError &) {
        errorText_ = UiServerNotReachable;
    } catch (const std::exception &) {
        errorText_ = UiUnknownError;
    }
    return failed ? Outcome::Failed : Outcome::NewForm;
}

// A parameter bound to a control is left out because its stored text may be older than what the
// control holds now. With City "Brno" from an earlier form and a Street control holding "Main",
// the text is CR Brno CR Main.
std::string TOnlineFormSession::InfoText(const std::vector<TControlValue> &values) const
{
    std::string text;
    for (const auto &p : params_) {
        if (p.Name.empty() || p.Display.empty())
            continue;
        const bool bound = std::any_of(values.begin(), values.end(), [&](const TControlValue &v) { return v.Name == p.Name; });
        if (!bound)
            text += "\r" + p.Display;
    }
    for (const auto &v : values)
        if (!v.Name.empty())
            text += "\r" + v.Display;
    return text;
}

} // namespace tamrie
