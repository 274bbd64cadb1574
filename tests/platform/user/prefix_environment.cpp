// Every test of this folder runs in a fresh temporary prefix: directory
// listings name its drives and dialogs look their fonts up in its WIN.INI.
#include "platform/testing/temp_prefix.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

class PrefixEnvironment : public ::testing::Environment {
public:
    void SetUp() override { prefix_ = std::make_unique<plat::testing::TempPrefix>(); }
    void TearDown() override { prefix_.reset(); }

private:
    std::unique_ptr<plat::testing::TempPrefix> prefix_;
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new PrefixEnvironment);

}  // namespace
