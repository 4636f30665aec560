// A host whose answers a test scripts in order and which records every question asked. An
// answer of the wrong kind for the question, or a question with no answer left, fails the test
// and is answered as the unattended host would.
#pragma once

#include <QString>
#include <deque>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/host.h"

namespace tamrie::test {

class ScriptedHost : public THost {
public:
    // One recorded interaction.
    struct Asked {
        std::string what; // "message", "file", "color", "font", "print", "item", "value", "target"
        QString first, second; // the save target's files
        TMessageRequest message;
        TFileDialogRequest file;
        TItemChooserRequest item;
        TValueBoxRequest value;
    };

    ScriptedHost &answer(TMsgAnswer a) { script_.push_back(a); return *this; }
    ScriptedHost &answerFile(const QString &name, int filterIndex = 1)
    {
        script_.push_back(TFileDialogResult{true, name, filterIndex});
        return *this;
    }
    ScriptedHost &cancelFile() { script_.push_back(TFileDialogResult{}); return *this; }
    ScriptedHost &answerColor(std::optional<int> c) { script_.push_back(ColorAnswer{c}); return *this; }
    ScriptedHost &answerFont(bool ok, const TFontDialogRequest &f = {})
    {
        script_.push_back(FontAnswer{ok, f});
        return *this;
    }
    ScriptedHost &answerPrint(bool ok) { script_.push_back(PrintAnswer{ok, std::nullopt}); return *this; }
    // Confirms the print dialog with the printer, paper and copies the person chose there.
    ScriptedHost &answerPrint(const TPrintDialogRequest &chosen)
    {
        script_.push_back(PrintAnswer{true, chosen});
        return *this;
    }
    ScriptedHost &answerItem(int code) { script_.push_back(ItemAnswer{code}); return *this; }
    ScriptedHost &answerValue(bool ok, const QString &text)
    {
        script_.push_back(TValueBoxResult{ok, text});
        return *this;
    }

    ScriptedHost &answerSaveTarget(int choice) { script_.push_back(SaveTargetAnswer{choice}); return *this; }

    const std::vector<Asked> &asked() const { return asked_; }
    // The texts of the messages asked, in order.
    std::vector<QString> messageTexts() const;
    int beeps() const { return beeps_; }
    bool scriptDone() const { return script_.empty(); }

    bool Interactive() const override { return true; }
    TMsgAnswer Message(const TMessageRequest &request) override;
    TFileDialogResult FileDialog(const TFileDialogRequest &request) override;
    std::optional<int> ChooseColor(TColorDialogRequest &request) override;
    bool ChooseFont(TFontDialogRequest &request) override;
    bool PrintDialog(TPrintDialogRequest &request) override;
    int ChooseItem(const TItemChooserRequest &request) override;
    TValueBoxResult ValueBox(const TValueBoxRequest &request) override;
    void Beep(int type) override;
    int ChooseSaveTarget(const QString &first, const QString &second) override;

private:
    struct SaveTargetAnswer { int choice; };
    struct ColorAnswer { std::optional<int> color; };
    struct FontAnswer { bool ok; TFontDialogRequest font; };
    struct PrintAnswer { bool ok; std::optional<TPrintDialogRequest> chosen; };
    struct ItemAnswer { int code; };
    using Answer = std::variant<TMsgAnswer, TFileDialogResult, ColorAnswer, FontAnswer,
                                PrintAnswer, ItemAnswer, TValueBoxResult, SaveTargetAnswer>;

    template <class T>
    std::optional<T> next(const char *what);

    std::deque<Answer> script_;
    std::vector<Asked> asked_;
    TUnattendedHost fallback_;
    int beeps_ = 0;
};

} // namespace tamrie::test
