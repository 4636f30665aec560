// The forms the online service describes in its own small language: the description parsed
// into items, and one exchange of values with the service. Everything here comes from the
// network, so every length and count is bounded and an unknown control refuses the form.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "mainwindow/http_client.h"
#include "mainwindow/online_service.h"

namespace tamrie {

enum class TFormItemKind { Label, Edit, Password, ComboEdit, ComboList, Memo };

struct TFormItem {
    TFormItemKind Kind = TFormItemKind::Label;
    // Texts as the service sent them (code page 1250 bytes).
    std::string Name, Caption, List, Default;
    int MaxLen = 0;
    int Lines = 3;
    bool WordWrap = false;
};

struct TFormDescription {
    std::vector<TFormItem> Items;
    std::string Action; // the word after "}", sent back as "sender"
};

enum class TFormParse { NoItems = 0, Items = 1, SyntaxError = 2 };

// Limits of a description: a form of the service is far smaller.
inline constexpr size_t MaxFormDescriptionBytes = 64 * 1024;
inline constexpr size_t MaxFormItems = 64;
inline constexpr size_t MaxFormStringBytes = 4096;
inline constexpr size_t MaxFormListEntries = 100;
inline constexpr int MaxFormMaxLen = 32767;
inline constexpr int MaxFormLines = 20;

// Parses a description. The items read before an error stay in form; error says what was wrong
// (for the developer's eye, never shown as the service's text).
TFormParse ParseFormDescription(std::string_view text, TFormDescription &form, std::string *error = nullptr);

// A combo list entry "display|value"; an entry without "|" is its own value.
struct TListEntry {
    std::string Display, Value;
};
std::vector<TListEntry> SplitFormList(const std::string &list, bool withValues);

// What a built control holds when the values are collected.
struct TControlValue {
    std::string Name;
    std::string Value;   // sent
    std::string Display; // shown in the privacy box (stars for a password)
};

struct TFormParam {
    std::string Name, Display, Value;
};

// One dialog's conversation with the service: mode 1 is the upload query form, mode 2 the
// upload form.
class TOnlineFormSession {
public:
    enum class Outcome { NewForm = 0, Done = 1, Failed = 2 };

    TOnlineFormSession(int mode, TClientParams client, THttpClientFactory factory, TServiceDirectory directory);

    // A parameter of the caller (no display text); a later value of a name replaces the earlier.
    void SetParam(const std::string &name, const std::string &value, const std::string &display = {});
    const std::vector<TFormParam> &Params() const { return params_; }

    // Sends the values (the controls of the form shown) and reads the answer.
    Outcome Exchange(const std::vector<TControlValue> &values);

    // After NewForm: the form to show. After Done: the service's answer.
    const TFormDescription &Form() const { return form_; }
    const std::string &Result() const { return result_; }

    // After Failed: the UI text of the error and the service's own message (may be empty).
    int ErrorText() const { return errorText_; }
    const std::string &MemoText() const { return memo_; }

    std::string FormTarget() const;
    std::string ResultTarget() const;

    // The privacy box's list: the named parameters not bound to a control that have a display
    // text, then every control; each line begins with CR.
    std::string InfoText(const std::vector<TControlValue> &values) const;

private:
    std::string BaseQuery() const;

    int mode_;
    TClientParams client_;
    THttpClientFactory factory_;
    TServiceDirectory directory_;
    std::vector<TFormParam> params_;
    TFormDescription form_;
    std::string result_;
    int errorText_ = 0;
    std::string memo_;
};

// UI texts of the online form (UI numbers).
inline constexpr int UiUploadCaption = 5401;
inline constexpr int UiNoLibrary = 5402;
inline constexpr int UiNoConnection = 5403;
inline constexpr int UiServerNotReachable = 5404;
inline constexpr int UiServerError = 5405;
inline constexpr int UiFtpReceived = 5406;
inline constexpr int UiUnknownError = 5407;
inline constexpr int UiConnecting = 5408;
inline constexpr int UiNotAForm = 5409;
inline constexpr int UiFormCaption = 5410;

} // namespace tamrie
