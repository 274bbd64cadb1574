#pragma once
// A fresh temporary prefix around a whole test executable, for the folders
// whose tests all need one (register it once per executable).
#include "platform/testing/temp_prefix.h"

#include <gtest/gtest.h>
#include <memory>

namespace platformtest {

class PrefixEnvironment : public ::testing::Environment {
public:
    void SetUp() override { prefix_ = std::make_unique<plat::testing::TempPrefix>(); }
    void TearDown() override { prefix_.reset(); }

private:
    std::unique_ptr<plat::testing::TempPrefix> prefix_;
};

} // namespace platformtest
