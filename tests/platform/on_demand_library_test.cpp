/*
 * Checks that a library can be opened by name at run time and its functions looked up. zlib serves
 * as the known library, since the test can also call it directly and compare the answers.
 */
#include "platform/on_demand_library.h"

#include <cstring>
#include <gtest/gtest.h>
#include <zlib.h>

namespace tamrie {
namespace {

TEST(OnDemandLibrary, AnInstalledLibrarysFunctionIsTheLibrarysOwn)
{
    TOnDemandLibrary z("libz.so.1");
    const char *(*version)() = nullptr;
    ASSERT_TRUE(z.Bind(version, "zlibVersion"));
    EXPECT_STREQ(version(), zlibVersion());
    // Asked again, the same library answers.
    EXPECT_EQ(z.Function("zlibVersion"), reinterpret_cast<void *>(version));
}

TEST(OnDemandLibrary, AMissingLibraryOrFunctionGivesNothing)
{
    TOnDemandLibrary missing("libtamrie-not-installed.so.7");
    EXPECT_FALSE(missing.Open());
    // Starts as a non-null value that must not be called, so the check below proves that a failed
    // Bind clears the pointer.
    int (*function)() = reinterpret_cast<int (*)()>(1);
    EXPECT_FALSE(missing.Bind(function, "anything"));
    EXPECT_EQ(function, nullptr);

    TOnDemandLibrary z("libz.so.1");
    EXPECT_TRUE(z.Open());
    EXPECT_EQ(z.Function("tamrie_no_such_function"), nullptr);
}

} // namespace
} // namespace tamrie
