// Stores many offers of one page in a database file for a start of the real program:
//   bench_fill_offers FILE COUNT PAGE GLOBAL_PAGE
// The file is made with the program's schema; each offer has a kilobyte of description, as
// the engine stores.

#include "StoredOffers.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 5)
    {
        std::fprintf(stderr, "usage: %s FILE COUNT PAGE GLOBAL_PAGE\n", argv[0]);
        return 2;
    }
    const size_t count = std::strtoull(argv[2], nullptr, 10);
    const size_t page = std::strtoull(argv[3], nullptr, 10);
    const size_t globalPage = std::strtoull(argv[4], nullptr, 10);
    Dravnel::Bench::FillOffers(argv[1], count, 1000, page, globalPage, true);
    return 0;
}
