/*
 * Answers the program's dialogs from a queue filled beforehand, in place of a user. Each question
 * is noted in asked_ before next takes the front answer, so even a question without a fitting
 * answer leaves its trace. Answers must therefore be queued in the order the questions come. Beeps
 * are only counted and use up no answer.
 */
#include "support/scripted_host.h"

#include <gtest/gtest.h>

namespace tamrie::test {

// The answer leaves the queue before its type is checked, so one that does not fit is used up and
// the next question meets the one behind it. ADD_FAILURE does not stop the test, hence the empty
// result, for which each caller has its own substitute.
template <class T>
std::optional<T> ScriptedHost::next(const char *what)
{
    if (script_.empty()) {
        ADD_FAILURE() << "unscripted " << what << " question";
        return std::nullopt;
    }
    Answer a = script_.front();
    script_.pop_front();
    if (auto *v = std::get_if<T>(&a))
        return *v;
    ADD_FAILURE() << "scripted answer does not fit the " << what << " question";
    return std::nullopt;
}

std::vector<QString> ScriptedHost::messageTexts() const
{
    std::vector<QString> out;
    for (const Asked &a : asked_)
        if (a.what == "message")
            out.push_back(a.message.Text);
    return out;
}

TMsgAnswer ScriptedHost::Message(const TMessageRequest &request)
{
    Asked a;
    a.what = "message";
    a.message = request;
    asked_.push_back(a);
    if (auto v = next<TMsgAnswer>("message"))
        return *v;
    return fallback_.Message(request);
}

TFileDialogResult ScriptedHost::FileDialog(const TFileDialogRequest &request)
{
    Asked a;
    a.what = "file";
    a.file = request;
    asked_.push_back(a);
    if (auto v = next<TFileDialogResult>("file"))
        return *v;
    return fallback_.FileDialog(request);
}

std::optional<int> ScriptedHost::ChooseColor(TColorDialogRequest &)
{
    // Only the kind of question is kept here; the request's contents are not.
    asked_.push_back({"color", {}, {}, {}, {}});
    if (auto v = next<ColorAnswer>("color"))
        return v->color;
    return std::nullopt;
}

bool ScriptedHost::ChooseFont(TFontDialogRequest &request)
{
    asked_.push_back({"font", {}, {}, {}, {}});
    if (auto v = next<FontAnswer>("font")) {
        // The caller's font stays as it was unless the scripted answer accepts.
        if (v->ok)
            request = v->font;
        return v->ok;
    }
    return false;
}

bool ScriptedHost::PrintDialog(TPrintDialogRequest &request)
{
    asked_.push_back({"print", {}, {}, {}, {}});
    if (auto v = next<PrintAnswer>("print")) {
        // The settings are handed back whenever the answer holds some, even if ok is false.
        if (v->chosen)
            request = *v->chosen;
        return v->ok;
    }
    return false;
}

int ScriptedHost::ChooseItem(const TItemChooserRequest &request)
{
    Asked a;
    a.what = "item";
    a.item = request;
    asked_.push_back(a);
    if (auto v = next<ItemAnswer>("item"))
        return v->code;
    return -1;
}

int ScriptedHost::ChooseSaveTarget(const QString &first, const QString &second)
{
    Asked a;
    a.what = "target";
    a.first = first;
    a.second = second;
    asked_.push_back(a);
    if (auto v = next<SaveTargetAnswer>("target"))
        return v->choice;
    return 2;
}

TValueBoxResult ScriptedHost::ValueBox(const TValueBoxRequest &request)
{
    Asked a;
    a.what = "value";
    a.value = request;
    asked_.push_back(a);
    if (auto v = next<TValueBoxResult>("value"))
        return *v;
    return {};
}

void ScriptedHost::Beep(int) { ++beeps_; }

} // namespace tamrie::test
