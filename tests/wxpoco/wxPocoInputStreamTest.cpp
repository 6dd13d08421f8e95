/*
 * Checks the wxWidgets input stream that adapts a std::istream: reading up to the end, seeking,
 * and the state in which the source is left. Each test wraps a short in-memory string, so every
 * expected position and count follows from its length.
 */
#include "wxpoco/wxPocoInputStream.h"

#include <gtest/gtest.h>
#include <sstream>

namespace
{

TEST(wxPocoInputStream, ReadsStraightFromTheWrappedStreamAndReportsTheEnd)
{
    std::istringstream source("abcdef");
    wxPocoInputStream stream(source);
    char buffer[4] = {};

    EXPECT_EQ('a', stream.Peek());
    stream.Read(buffer, 4);
    EXPECT_EQ(4u, stream.LastRead());
    EXPECT_EQ("abcd", std::string(buffer, 4));
    EXPECT_TRUE(stream.CanRead());
    EXPECT_EQ(4, stream.TellI());

    stream.Read(buffer, 4);
    EXPECT_EQ(2u, stream.LastRead());
    EXPECT_EQ("ef", std::string(buffer, 2));
    EXPECT_TRUE(stream.Eof());
    EXPECT_FALSE(stream.CanRead());
    EXPECT_EQ(wxSTREAM_EOF, stream.GetLastError());
}

TEST(wxPocoInputStream, SeeksTheWrappedStream)
{
    std::istringstream source("0123456789");
    wxPocoInputStream stream(source);
    // Three back from the end of 10 bytes is offset 7; later 2 + 3 gives 5.
    EXPECT_EQ(7, stream.SeekI(-3, wxFromEnd));
    EXPECT_EQ('7', stream.Peek());
    EXPECT_EQ(2, stream.SeekI(2, wxFromStart));
    EXPECT_EQ(5, stream.SeekI(3, wxFromCurrent));
}

TEST(wxPocoInputStream, DeletingTheAdapterLeavesTheStreamReadableAgain)
{
    std::istringstream source("xy");
    {
        // Asking for 8 bytes of a 2-byte source sets its eof bit. The inner scope destroys the
        // adapter before `source` is used again.
        wxPocoInputStream stream(source);
        char buffer[8];
        stream.Read(buffer, sizeof buffer);
        ASSERT_TRUE(source.eof());
    }
    EXPECT_TRUE(source.good());
    source.seekg(0);
    EXPECT_EQ('x', source.get());
}

} // namespace
