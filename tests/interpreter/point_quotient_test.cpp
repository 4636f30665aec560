// The point quotient's division by zero is a component of 0, not a product of the components
// that comes out 0: two tiny components whose product is below the smallest double still divide.
#include "interpreter/positions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "interpreter/run_errors.h"
#include "interpreter/run_state.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "support/program_builder.h"
#include "support/scene_fixture.h"

namespace tamrie {
namespace {

class PointQuotient : public ::testing::Test {
protected:
    void SetUp() override { EvaluationErrors().EffectsEnabled = 1; }

    // "0,000...01" with the 1 at the given decimal place.
    static void AddTiny(std::vector<TIconCode> &words, int place)
    {
        words.push_back(Digit(0));
        words.push_back(DecimalPointIcon);
        for (int i = 1; i < place; ++i)
            words.push_back(Digit(0));
        words.push_back(Digit(1));
    }
    void program(const std::vector<TIconCode> &words)
    {
        ProgramBuilder b;
        for (TIconCode w : words)
            b.add(w);
        b.install();
        RunPos() = 0;
        RunItemsLeft() = static_cast<int32_t>(words.size());
    }

    test::SceneFixture scene;
    TCurrent<TTokenReaderState>::Scoped reader;
    TCurrent<TTokenState>::Scoped tokens;
    TCurrent<TEvaluationErrors>::Scoped errors;
    TCurrent<TPositionState>::Scoped positions;
    TCurrent<TRunState>::Scoped runState;
};

TEST_F(PointQuotient, EachComponentIsTestedForZero)
{
    const struct { const char *what; int placeX, placeY; bool error; } cases[] = {
        // 1e-170 * 1e-170 is 0 in doubles; neither component is.
        {"two tiny components", 170, 170, false},
        {"a tiny and a zero component", 170, 0, true},
        {"a zero and a tiny component", 0, 170, true},
    };
    for (const auto &c : cases) {
        // X 8 Y 8 / X 0,0..1 Y 0,0..1 in pixels; a place of 0 is the component 0.
        std::vector<TIconCode> words = {PixelX, Digit(8), PixelY, Digit(8), DivideOp, PixelX};
        if (c.placeX)
            AddTiny(words, c.placeX);
        else
            words.push_back(Digit(0));
        words.push_back(PixelY);
        if (c.placeY)
            AddTiny(words, c.placeY);
        else
            words.push_back(Digit(0));
        program(words);
        EvaluationErrors().ProgramErrorCode = 0;
        double x = 0, y = 0;
        if (c.error) {
            EXPECT_THROW(EvaluatePointExpression(0, x, y, 0, 0), ESyntaxError) << c.what;
            EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 1) << c.what;
        } else {
            EXPECT_NO_THROW(EvaluatePointExpression(0, x, y, 0, 0)) << c.what;
            EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 0) << c.what;
            EXPECT_NEAR(x / 8e170, 1.0, 1e-9) << c.what;
            EXPECT_NEAR(y / 8e170, 1.0, 1e-9) << c.what;
        }
    }
}

} // namespace
} // namespace tamrie
