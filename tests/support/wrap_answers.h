// A main window whose only part is the two-line question of the searches ("Reached the end of
// the program. Go on from the start?"): answered from a script, counted.
#pragma once

#include <vector>

#include "core/interfaces/main_window_services.h"

namespace tamrie::test {

struct WrapAnswers : TNoMainWindow {
    std::vector<int> answers;
    int asked = 0;
    // The answer once the script is used up.
    int whenEmpty = SaveChangesCancel;
    int RunSaveChangesForm(const ShortString &, const ShortString &, bool, bool) override
    {
        ++asked;
        if (answers.empty())
            return whenEmpty;
        const int a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
};

} // namespace tamrie::test
