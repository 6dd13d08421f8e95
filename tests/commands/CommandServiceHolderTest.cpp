/*
 * Runs the same steps over three singleton holders: a holder keeps the service set on it, and
 * after its deletion GetInstance gives a new, empty one. Pointers to members let one template
 * serve setters and getters of different names.
 */
#include "commands/CommandsCounterHashProvider.h"
#include "commands/CommandsDataBaseProvider.h"
#include "commands/CommandsHashProvider.h"

#include <gtest/gtest.h>

namespace
{

using namespace Dravnel::Core;

template <class Holder, class Service>
void ExpectFreshHolderAfterDelete(void (Holder::*set)(Service*), Service* (Holder::*get)() const, Service* service)
{
    Holder* holder = Holder::GetInstance();
    EXPECT_EQ(holder, Holder::GetInstance());
    EXPECT_EQ(nullptr, (holder->*get)());
    (holder->*set)(service);
    EXPECT_EQ(service, (Holder::GetInstance()->*get)());
    delete holder;
    // A holder asked for after the model went is new and empty, never the deleted one.
    EXPECT_EQ(nullptr, (Holder::GetInstance()->*get)());
    // Deletes the instance that the check just above brought into being, so none is left behind
    // for a later test.
    delete Holder::GetInstance();
}

TEST(CommandServiceHolder, HoldsTheServiceUntilDeletedAndComesBackEmpty)
{
    // The addresses are made up: these steps only store and compare them, so no service has to be
    // built.
    ExpectFreshHolderAfterDelete(&CommandsDataBaseProvider::SetDataBaseProvider,
                                 &CommandsDataBaseProvider::GetDataBaseProvider,
                                 reinterpret_cast<const DataBaseProvider*>(0x10));
    ExpectFreshHolderAfterDelete(&CommandsHashProvider::SetHash, &CommandsHashProvider::GetHash,
                                 reinterpret_cast<ExistMessageHash*>(0x20));
    ExpectFreshHolderAfterDelete(&CommandsCounterHashProvider::SetHash, &CommandsCounterHashProvider::GetHash,
                                 reinterpret_cast<CounterHash*>(0x30));
}

} // namespace
