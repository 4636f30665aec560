// ArgumentsTest with a fresh number state, for readers of numbers.
#pragma once

#include "interpreter/numbers.h"
#include "support/arguments_fixture.h"

namespace tamrie::test {

class NumberArgumentsTest : public ArgumentsTest {
protected:
    TCurrent<TNumberState>::Scoped numbers;
};

} // namespace tamrie::test
