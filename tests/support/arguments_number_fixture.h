// ArgumentsTest with a fresh number state, for readers of numbers. The interpreter's operand
// reader is installed, as a run installs it, so that expressions the fast path declines reach
// the numeric tree.
#pragma once

#include "interpreter/numbers.h"
#include "interpreter/operand_reader_impl.h"
#include "language/operand_reader.h"
#include "support/arguments_fixture.h"

namespace tamrie::test {

class NumberArgumentsTest : public ArgumentsTest {
protected:
    void SetUp() override
    {
        ArgumentsTest::SetUp();
        InstallInterpreterOperandReader();
    }

    TCurrent<TNumberState>::Scoped numbers;
    OperandReaderSlot::Scoped operandReader{nullptr};
};

} // namespace tamrie::test
