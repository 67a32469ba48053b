// write_jasc_pal: the formatted text reaches the open file, and a failed
// write is reported.
#include "jasc_pal_output.h"
#include "jasc_pal_writer.h"
#include "temp_file.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

TEST(WriteJascPal, WritesTheFormattedText)
{
    const file_handle output(std::tmpfile());
    ASSERT_NE(output, nullptr);
    color_buffer buffer = starting_color_buffer();
    buffer.entries[4] = {10, 20, 30, 40};

    ASSERT_TRUE(write_jasc_pal(output.get(), buffer));

    std::array<char, JASC_PAL_MAX_BYTES> text{};
    EXPECT_EQ(contents_of(output.get()), std::string(text.data(), format_jasc_pal(buffer, text)));
}

TEST(WriteJascPal, ReportsAFailedWrite)
{
    const file_handle output(std::fopen("/dev/full", "wb"));
    if (output == nullptr) {
        GTEST_SKIP() << "no /dev/full on this system";
    }
    EXPECT_FALSE(write_jasc_pal(output.get(), starting_color_buffer()));
}

}  // namespace
