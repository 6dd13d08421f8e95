#include "data/ReadMostlyLock.h"

#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <vector>

using Dravnel::Core::ReadMostlyLock;

namespace
{

// Readers on more threads than there are slots read while writers change two values that
// must stay equal: a reader that saw them differ read during a write.
TEST(ReadMostlyLock, ReadersNeverSeeAHalfDoneWrite)
{
    ReadMostlyLock lock;
    long first = 0, second = 0;
    std::atomic<long> torn{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 70; ++i)
        readers.emplace_back(
            [&]
            {
                for (int read = 0; read < 500; ++read)
                {
                    {
                        std::shared_lock<ReadMostlyLock> shared(lock);
                        if (first != second)
                            ++torn;
                    }
                    std::this_thread::yield();
                }
            });
    std::vector<std::thread> writers;
    for (int i = 0; i < 2; ++i)
        writers.emplace_back(
            [&]
            {
                for (int write = 0; write < 2000; ++write)
                {
                    std::unique_lock<ReadMostlyLock> exclusive(lock);
                    ++first;
                    std::this_thread::yield();
                    ++second;
                }
            });
    for (std::thread& writer : writers)
        writer.join();
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(0, torn.load());
    EXPECT_EQ(4000, first);
    EXPECT_EQ(4000, second);
}

} // namespace
